list(APPEND VG_PLATFORM_SOURCES
  colour.h
  colour.cpp
)
