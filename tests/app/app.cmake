vg_add_qt_test(test_modtrans app/modtrans_test.cpp)
vg_add_qt_test(test_progressbar app/progressbar_test.cpp)
vg_add_qt_test(test_frm_splash app/frm_splash_test.cpp)
vg_add_qt_test(test_frm_about app/frm_about_test.cpp)
