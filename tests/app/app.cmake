vg_add_qt_test(test_frm_splash app/frm_splash_test.cpp)
