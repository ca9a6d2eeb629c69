list(APPEND VG_DIALOGS_SOURCES
  platform/controls/button_plus.h
  platform/controls/button_plus.cpp
  platform/controls/frame_plus.h
  platform/controls/quillstrip.h
  platform/controls/quillstrip.cpp
  platform/controls/picture_box.h
  platform/controls/picture_box.cpp
  platform/controls/placed.h
  platform/controls/placed.cpp
)
list(APPEND VG_DIALOGS_SOURCES
  platform/controls/menu_painter.h
  platform/controls/menu_painter.cpp
)
list(APPEND VG_DIALOGS_SOURCES
  platform/controls/progressbar/property_bag.h
  platform/controls/progressbar/xp_progressbar.h
  platform/controls/progressbar/xp_progressbar.cpp
  platform/controls/progressbar/xp_progressbar_draw.cpp
)
