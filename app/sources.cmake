list(APPEND VG_UI_SOURCES
  app/modtrans.h
  app/modtrans.cpp
)
list(APPEND VG_UI_SOURCES
  app/progressbar/property_bag.h
  app/progressbar/xp_progressbar.h
  app/progressbar/xp_progressbar.cpp
  app/progressbar/xp_progressbar_draw.cpp
  app/frm_splash.h
  app/frm_splash.cpp
)
list(APPEND VG_UI_SOURCES
  app/frm_about.h
  app/frm_about.cpp
)
