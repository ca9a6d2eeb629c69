list(APPEND VG_PLATFORM_SOURCES
  colour.h
  colour.cpp
  numbers.h
  numbers.cpp
  program_title.h
  file_read.h
  file_read.cpp
)
list(APPEND VG_PLATFORM_SOURCES
  memory_status.h
  memory_status.cpp
)
