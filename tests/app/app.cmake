vg_add_qt_test(test_frm_splash app/frm_splash_test.cpp)
# The shipped language files, read from beside the program.
vg_add_qt_test(test_language_files app/language_files_test.cpp dialogs/modal_helpers.h)
add_dependencies(test_language_files vg_language_files)
vg_add_qt_test(test_windows_fit app/windows_fit_test.cpp dialogs/modal_helpers.h)
# The start as main() runs it, with odd settings files.
vg_add_qt_test(test_start_up app/start_up_test.cpp dialogs/modal_helpers.h support/fifo_watchdog.h)
# The windows against the screen, at the screen sizes users have: without a
# frame on the offscreen platform, and framed by openbox on an X server.
set(VG_SCREEN_FIT_TESTS everyWindowStaysOnTheScreen printStaysOnTheScreenWithItsTexts mainWindowStaysOnTheScreen
    windowGrownOnceShownMovesOnTheScreen)
foreach(size 1280x1024 1024x768 800x600 1024x600)
  string(REPLACE "x" ";" sides ${size})
  list(GET sides 0 width)
  list(GET sides 1 height)
  set(screen ${CMAKE_CURRENT_BINARY_DIR}/screen_${size}.json)
  file(WRITE ${screen} "{\"screens\": [{\"name\": \"${size}\", \"width\": ${width}, \"height\": ${height}}]}\n")
  add_test(NAME test_windows_fit_${size} COMMAND test_windows_fit ${VG_SCREEN_FIT_TESTS})
  set_tests_properties(test_windows_fit_${size} PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${screen}" TIMEOUT 300)
  add_test(NAME test_windows_fit_xcb_${size}
           COMMAND xvfb-run -a -s "-screen 0 ${size}x24" sh ${PROJECT_SOURCE_DIR}/tests/support/with_window_manager.sh
                   $<TARGET_FILE:test_windows_fit> ${VG_SCREEN_FIT_TESTS})
  set_tests_properties(test_windows_fit_xcb_${size} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 300)
endforeach()
