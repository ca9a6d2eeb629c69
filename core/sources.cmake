list(APPEND VG_CORE_SOURCES
  editor_state.h
  editor_state.cpp
)
