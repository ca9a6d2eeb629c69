list(APPEND VG_PLATFORM_TESTS
  platform/dib_test.cpp
)
