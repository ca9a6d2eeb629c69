list(APPEND VG_PLATFORM_SOURCES
  colour.h
  colour.cpp
)
list(APPEND VG_PLATFORM_SOURCES
  memory_status.h
  memory_status.cpp
)
