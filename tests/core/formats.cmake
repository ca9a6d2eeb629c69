list(APPEND VG_CORE_TESTS
  core/test_pictures.h
  core/icon_files.h
  core/formats/writers_test.cpp
  core/formats/reader_test.cpp
  core/formats/outside_readers_test.cpp
)
