list(APPEND VG_PLATFORM_SOURCES
  ini/windows1252.h
  ini/windows1252.cpp
  ini/ini_file.h
  ini/ini_file.cpp
  ini/settings_ini.h
  ini/settings_ini.cpp
  ini/settings_store.h
  ini/settings_store.cpp
)
