vg_add_qt_test(test_frm_splash app/frm_splash_test.cpp)
# The shipped language files, read from beside the program.
vg_add_qt_test(test_language_files app/language_files_test.cpp dialogs/modal_helpers.h)
add_dependencies(test_language_files vg_language_files)
vg_add_qt_test(test_windows_fit app/windows_fit_test.cpp dialogs/modal_helpers.h)
# The start as main() runs it, with odd settings files.
vg_add_qt_test(test_start_up app/start_up_test.cpp dialogs/modal_helpers.h support/fifo_watchdog.h)
