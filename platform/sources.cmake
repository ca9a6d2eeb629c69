list(APPEND VG_PLATFORM_SOURCES
  colour.h
  colour.cpp
  bytes.h
  numbers.h
  numbers.cpp
  program_title.h
  program_icon.h
  program_icon.cpp
  shown_text.h
  shown_text.cpp
  file_read.h
  file_read.cpp
  system_error.h
  system_error.cpp
)
list(APPEND VG_PLATFORM_SOURCES
  memory_status.h
  memory_status.cpp
)
