list(APPEND VG_PLATFORM_SOURCES
  gdi/surface.h
  gdi/surface.cpp
)
