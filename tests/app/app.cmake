vg_add_qt_test(test_frm_splash app/frm_splash_test.cpp)
# The shipped language files, read from beside the program.
vg_add_qt_test(test_language_files app/language_files_test.cpp dialogs/modal_helpers.h)
add_dependencies(test_language_files vg_language_files)
vg_add_qt_test(test_windows_fit app/windows_fit_test.cpp dialogs/modal_helpers.h support/program_windows.h
               support/window_checks.h)
vg_add_qt_test(test_windows_groups app/windows_groups_test.cpp dialogs/modal_helpers.h support/program_windows.h
               support/window_checks.h)
# Every window in generated language files.
vg_add_qt_test(test_generated_languages app/generated_languages_test.cpp support/program_windows.h)

# Screens of the offscreen platform at the sizes users have, each with a
# frame around its windows.
foreach(screen 800x600 1024x768 1280x1024 1024x600)
  string(REPLACE "x" ";" size ${screen})
  list(GET size 0 width)
  list(GET size 1 height)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/screen-${screen}.json
       "{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, \"screens\": "
       "[{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, "
       "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
endforeach()
# Runs `test` at three of them: the test itself at the smallest, test_WxH at
# the others.
function(vg_run_at_three_screens test)
  foreach(screen 800x600 1024x768 1280x1024)
    set(run ${test})
    if(NOT screen STREQUAL 800x600)
      set(run ${test}_${screen})
      add_test(NAME ${run} COMMAND ${test})
    endif()
    set_tests_properties(${run} PROPERTIES TIMEOUT 120 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_BINARY_DIR}/screen-${screen}.json")
  endforeach()
endfunction()
vg_run_at_three_screens(test_windows_groups)
vg_run_at_three_screens(test_generated_languages)
# The start as main() runs it, with odd settings files.
vg_add_qt_test(test_start_up app/start_up_test.cpp dialogs/modal_helpers.h support/fifo_watchdog.h)
# The windows against the screen, at the screen sizes users have: on the
# offscreen platform, and framed by openbox on an X server.
set(VG_SCREEN_FIT_TESTS everyWindowStaysOnTheScreen printStaysOnTheScreenWithItsTexts mainWindowStaysOnTheScreen
    windowGrownOnceShownMovesOnTheScreen)
foreach(size 1280x1024 1024x768 800x600 1024x600)
  set(screen ${CMAKE_CURRENT_BINARY_DIR}/screen-${size}.json)
  add_test(NAME test_windows_fit_${size} COMMAND test_windows_fit ${VG_SCREEN_FIT_TESTS})
  set_tests_properties(test_windows_fit_${size} PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${screen}" TIMEOUT 300)
  add_test(NAME test_windows_fit_xcb_${size}
           COMMAND xvfb-run -a -s "-screen 0 ${size}x24" sh ${PROJECT_SOURCE_DIR}/tests/support/with_window_manager.sh
                   $<TARGET_FILE:test_windows_fit> ${VG_SCREEN_FIT_TESTS})
  set_tests_properties(test_windows_fit_xcb_${size} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 300)
endforeach()
