list(APPEND VG_CORE_TESTS
  core/test_pictures.h
  core/icon_files.h
  core/formats/writers_test.cpp
  core/formats/reader_test.cpp
  core/formats/picture_reader_test.cpp
  core/formats/outside_readers_test.cpp
)
# The reader's refusals are tested with files the failing-disk library
# keeps us out of.
set(VG_CORE_TEST_ENVIRONMENT ${VG_FAIL_IO_PRELOAD})

# A short run of the libFuzzer targets (built with clang by the script).
find_program(VG_CLANGXX clang++)
if(VG_CLANGXX)
  add_test(NAME fuzz_formats_short
           COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run_short.sh ${PROJECT_BINARY_DIR}/fuzz 20)
  set_tests_properties(fuzz_formats_short PROPERTIES TIMEOUT 600)
endif()
list(APPEND VG_CORE_TESTS
  core/formats/ani_writer_test.cpp
)
