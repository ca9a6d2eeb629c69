list(APPEND VG_PLATFORM_TESTS
  platform/ini/ini_file_test.cpp
  platform/ini/settings_ini_test.cpp
  platform/ini/settings_store_test.cpp
)
list(APPEND VG_PLATFORM_TESTS
  platform/memory_status_test.cpp
)
