# The example icons and cursors made by the build, beside the program.
vg_add_qt_test(test_examples examples/examples_test.cpp dialogs/modal_helpers.h editor/menu_clicks.h)
target_link_libraries(test_examples PRIVATE vg_example_art)
add_dependencies(test_examples vg_examples)
