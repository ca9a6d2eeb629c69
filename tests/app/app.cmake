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

# Runs `test` at three screens of the offscreen platform, each with a frame
# around its windows: the test itself at the smallest, test_WxH at the others.
foreach(screen 800x600 1024x768 1280x1024)
  string(REPLACE "x" ";" size ${screen})
  list(GET size 0 width)
  list(GET size 1 height)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/screen-${screen}.json
       "{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, \"screens\": "
       "[{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, "
       "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
endforeach()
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
