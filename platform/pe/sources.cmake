list(APPEND VG_PLATFORM_SOURCES
  file_io.h
  file_io.cpp
  pe/icon_image.h
  pe/icon_image.cpp
  pe/pe_icons.h
  pe/pe_icons.cpp
)
