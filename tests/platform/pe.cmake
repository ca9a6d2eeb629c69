list(APPEND VG_PLATFORM_TESTS
  platform/dib_test.cpp
  platform/pe/pe_icons_test.cpp
)
