list(APPEND VG_DIALOGS_SOURCES
  platform/lang/modtrans.h
  platform/lang/modtrans.cpp
)
