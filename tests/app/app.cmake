vg_add_qt_test(test_frm_splash app/frm_splash_test.cpp)
# The shipped language files, read from beside the program.
vg_add_qt_test(test_language_files app/language_files_test.cpp dialogs/modal_helpers.h)
add_dependencies(test_language_files vg_language_files)
vg_add_qt_test(test_windows_fit app/windows_fit_test.cpp dialogs/modal_helpers.h support/program_windows.h)
# The start as main() runs it, with odd settings files.
vg_add_qt_test(test_start_up app/start_up_test.cpp dialogs/modal_helpers.h support/fifo_watchdog.h)
# Every window in generated language files, at three screens of the offscreen
# platform: one run at each, test_generated_languages itself at the smallest.
vg_add_qt_test(test_generated_languages app/generated_languages_test.cpp support/program_windows.h)
foreach(screen 800x600 1024x768 1280x1024)
  string(REPLACE "x" ";" size ${screen})
  list(GET size 0 width)
  list(GET size 1 height)
  set(config ${CMAKE_CURRENT_BINARY_DIR}/screen-${screen}.json)
  file(WRITE ${config} "{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, \"screens\": "
                       "[{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, "
                       "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
  set(test test_generated_languages)
  if(NOT screen STREQUAL 800x600)
    set(test test_generated_languages_${screen})
    add_test(NAME ${test} COMMAND test_generated_languages)
  endif()
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${config}" TIMEOUT 120)
endforeach()
