vg_add_qt_test(test_frm_splash app/frm_splash_test.cpp)
vg_add_qt_test(test_windows_fit app/windows_fit_test.cpp dialogs/modal_helpers.h)
