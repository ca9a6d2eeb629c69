list(APPEND VG_PLATFORM_TESTS
  platform/ini/ini_file_test.cpp
  platform/ini/settings_store_test.cpp
)
