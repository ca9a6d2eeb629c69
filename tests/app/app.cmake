vg_add_qt_test(test_frm_splash app/frm_splash_test.cpp)
# The shipped language files, read from beside the program.
vg_add_qt_test(test_language_files app/language_files_test.cpp dialogs/modal_helpers.h)
add_dependencies(test_language_files vg_language_files)
vg_add_qt_test(test_windows_fit app/windows_fit_test.cpp dialogs/modal_helpers.h support/program_windows.h
               support/window_checks.h)
# Longer texts at three screen sizes, each an offscreen screen read from a file.
vg_add_qt_test(test_windows_groups app/windows_groups_test.cpp dialogs/modal_helpers.h support/program_windows.h
               support/window_checks.h)
foreach(screen 800x600 1024x768 1280x1024)
  set(name test_windows_groups_${screen})
  if(screen STREQUAL 800x600)
    set(name test_windows_groups)
  else()
    add_test(NAME ${name} COMMAND test_windows_groups)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/screens/${screen}.json")
endforeach()
# The start as main() runs it, with odd settings files.
vg_add_qt_test(test_start_up app/start_up_test.cpp dialogs/modal_helpers.h support/fifo_watchdog.h)
