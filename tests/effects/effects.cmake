vg_add_qt_test(test_frm_text effects/frm_text_test.cpp)
vg_add_qt_test(test_colour_field effects/colour_field_test.cpp)
# The colour field's placement and pointer grab need a real X server.
add_executable(test_frm_palette_xcb effects/frm_palette_xcb_test.cpp)
target_link_libraries(test_frm_palette_xcb PRIVATE vg_ui Qt6::Test vg_warnings)
add_test(NAME test_frm_palette_xcb COMMAND xvfb-run -a $<TARGET_FILE:test_frm_palette_xcb>)
set_tests_properties(test_frm_palette_xcb PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120)
vg_add_qt_test(test_text_tool effects/text_tool_test.cpp)
