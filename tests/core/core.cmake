list(APPEND VG_CORE_TESTS
  core/palette_test.cpp
  core/blits_test.cpp
)
list(APPEND VG_CORE_TESTS
  core/recent_files_test.cpp
)
list(APPEND VG_CORE_TESTS
  core/transforms_test.cpp
  core/rotation_test.cpp
)
