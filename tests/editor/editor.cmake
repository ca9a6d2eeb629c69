vg_add_qt_test(test_frm_main editor/frm_main_test.cpp)
# The canvas controller and the option panels, driven without widgets.
add_executable(test_canvas editor/canvas_controller_test.cpp editor/tools_panels_test.cpp)
target_link_libraries(test_canvas PRIVATE vg_ui GTest::gtest GTest::gtest_main vg_warnings)
gtest_discover_tests(test_canvas PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
vg_add_qt_test(test_frm_main_tools editor/frm_main_tools_test.cpp)
vg_add_qt_test(test_frm_main_colours editor/frm_main_colours_test.cpp)
vg_add_qt_test(test_frm_main_lang editor/frm_main_lang_test.cpp)
