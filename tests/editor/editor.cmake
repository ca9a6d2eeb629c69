vg_add_qt_test(test_frm_main editor/frm_main_test.cpp)
# The minimum size with the frame a real window manager gives the window,
# at a whole and at a fractional scale.
add_executable(test_frm_main_frame_xcb editor/frm_main_frame_xcb_test.cpp)
target_link_libraries(test_frm_main_frame_xcb PRIVATE vg_ui Qt6::Test vg_warnings)
foreach(scale 1 1.5)
  add_test(NAME test_frm_main_frame_xcb_${scale}
           COMMAND xvfb-run -a sh ${PROJECT_SOURCE_DIR}/tests/support/with_window_manager.sh
                   $<TARGET_FILE:test_frm_main_frame_xcb>)
  set_tests_properties(test_frm_main_frame_xcb_${scale} PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_SCALE_FACTOR=${scale}" TIMEOUT 120)
endforeach()
# The canvas controller and the option panels, driven without widgets.
add_executable(test_canvas editor/canvas_controller_test.cpp editor/tools_panels_test.cpp)
target_link_libraries(test_canvas PRIVATE vg_ui GTest::gtest GTest::gtest_main vg_warnings)
gtest_discover_tests(test_canvas PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
vg_add_qt_test(test_frm_main_tools editor/frm_main_tools_test.cpp)
vg_add_qt_test(test_frm_main_colours editor/frm_main_colours_test.cpp)
vg_add_qt_test(test_frm_main_lang editor/frm_main_lang_test.cpp)
vg_add_qt_test(test_save_commands editor/save_commands_test.cpp)
add_executable(test_tools_shapes editor/tools_shapes_test.cpp)
target_link_libraries(test_tools_shapes PRIVATE vg_ui GTest::gtest GTest::gtest_main vg_warnings)
gtest_discover_tests(test_tools_shapes PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
vg_add_qt_test(test_file_menu editor/file_menu_test.cpp)
set_property(TEST test_file_menu APPEND PROPERTY ENVIRONMENT_MODIFICATION "${VG_FAIL_IO_PRELOAD}")
vg_add_qt_test(test_frm_main_edit editor/frm_main_edit_test.cpp)
vg_add_qt_test(test_special_menu editor/special_menu_test.cpp dialogs/modal_helpers.h)
vg_add_qt_test(test_language_menu editor/language_menu_test.cpp)
vg_add_qt_test(test_view_menu editor/view_menu_test.cpp)
vg_add_qt_test(test_effects_menu editor/effects_menu_test.cpp)
# Pasting another program's picture needs a real X server and a second
# process owning its clipboard: the test program itself, started again.
add_executable(test_frm_main_edit_xcb editor/frm_main_edit_xcb_test.cpp dialogs/modal_helpers.h)
target_link_libraries(test_frm_main_edit_xcb PRIVATE vg_ui Qt6::Test vg_warnings)
add_test(NAME test_frm_main_edit_xcb COMMAND xvfb-run -a $<TARGET_FILE:test_frm_main_edit_xcb>)
set_tests_properties(test_frm_main_edit_xcb PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120)
