vg_add_qt_test(test_frm_text effects/frm_text_test.cpp)
