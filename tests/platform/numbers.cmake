list(APPEND VG_PLATFORM_TESTS
  platform/numbers_test.cpp
  platform/file_read_test.cpp
)
