vg_add_qt_test(test_modtrans platform/lang/modtrans_test.cpp)
