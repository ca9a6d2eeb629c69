list(APPEND VG_PLATFORM_SOURCES
  gdi/surface.h
  gdi/surface.cpp
  gdi/raster.h
  gdi/blit.cpp
  gdi/stretch.cpp
  gdi/shapes.cpp
  gdi/flood_fill.cpp
)
