list(APPEND VG_UI_SOURCES
  dialogs/common_dialogs.h
  dialogs/common_dialogs.cpp
  dialogs/frm_save.h
  dialogs/frm_save.cpp
)
