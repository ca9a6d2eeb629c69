list(APPEND VG_CORE_SOURCES
  formats/ico_writer.h
  formats/ico_writer.cpp
  formats/bmp_writer.h
  formats/bmp_writer.cpp
  formats/pcx_writer.h
  formats/pcx_writer.cpp
)
list(APPEND VG_CORE_SOURCES
  formats/ico_reader.h
  formats/ico_reader.cpp
  formats/picture_reader.h
  formats/picture_reader.cpp
)
list(APPEND VG_CORE_SOURCES
  formats/ani_writer.h
  formats/ani_writer.cpp
)
