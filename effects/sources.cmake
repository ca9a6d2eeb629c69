list(APPEND VG_DIALOGS_SOURCES
  effects/frm_palette.h
  effects/frm_palette.cpp
  effects/frm_text.h
  effects/frm_text.cpp
)
list(APPEND VG_DIALOGS_SOURCES effects/effect_dialog.h effects/effect_dialog.cpp)
list(APPEND VG_DIALOGS_SOURCES effects/frm_resample.h effects/frm_resample.cpp)
list(APPEND VG_DIALOGS_SOURCES effects/frm_earthquake.h effects/frm_earthquake.cpp effects/frm_duotone.h effects/frm_duotone.cpp)
