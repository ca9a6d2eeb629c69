list(APPEND VG_UI_SOURCES
  app/frm_splash.h
  app/frm_splash.cpp
  app/start_up.h
  app/start_up.cpp
)
