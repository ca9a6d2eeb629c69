list(APPEND VG_DIALOGS_SOURCES
  dialogs/common_dialogs.h
  dialogs/common_dialogs.cpp
  dialogs/frm_save.h
  dialogs/frm_save.cpp
  dialogs/frm_import.h
  dialogs/frm_import.cpp
  dialogs/frm_print.h
  dialogs/frm_print.cpp
)
list(APPEND VG_DIALOGS_SOURCES
  dialogs/file_lists.h
  dialogs/file_lists.cpp
  dialogs/frm_extract.h
  dialogs/frm_extract.cpp
)
list(APPEND VG_DIALOGS_SOURCES
  dialogs/frm_ani.h
  dialogs/frm_ani.cpp
)
list(APPEND VG_DIALOGS_SOURCES
  dialogs/frm_about.h
  dialogs/frm_about.cpp
)
