list(APPEND VG_UI_SOURCES
  platform/lang/modtrans.h
  platform/lang/modtrans.cpp
)
