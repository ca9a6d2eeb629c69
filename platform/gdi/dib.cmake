list(APPEND VG_PLATFORM_SOURCES
  gdi/dib.h
  gdi/dib.cpp
)
