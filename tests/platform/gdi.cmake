list(APPEND VG_PLATFORM_TESTS
  platform/gdi/gdi_pictures.h
  platform/gdi/surface_test.cpp
  platform/gdi/blit_test.cpp
  platform/gdi/stretch_test.cpp
  platform/gdi/shapes_test.cpp
  platform/gdi/flood_fill_test.cpp
)
