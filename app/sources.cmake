list(APPEND VG_UI_SOURCES
  app/modtrans.h
  app/modtrans.cpp
)
