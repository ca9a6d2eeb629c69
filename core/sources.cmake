list(APPEND VG_CORE_SOURCES
  editor_state.h
  editor_state.cpp
  editor_host.h
  palette.h
  palette.cpp
  blits.h
  blits.cpp
)
list(APPEND VG_CORE_SOURCES
  recent_files.h
  recent_files.cpp
)
list(APPEND VG_CORE_SOURCES
  transforms.h
  transforms.cpp
  rotation.h
  rotation.cpp
)
