vg_add_qt_test(test_frm_save dialogs/frm_save_test.cpp dialogs/modal_helpers.h)
vg_add_qt_test(test_common_dialogs dialogs/common_dialogs_test.cpp dialogs/modal_helpers.h)
vg_add_qt_test(test_frm_extract dialogs/frm_extract_test.cpp dialogs/modal_helpers.h)
vg_add_qt_test(test_frm_ani dialogs/frm_ani_test.cpp dialogs/modal_helpers.h)
