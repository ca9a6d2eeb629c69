vg_add_qt_test(test_modtrans app/modtrans_test.cpp)
