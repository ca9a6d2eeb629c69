# The example icons and cursors made by the build, beside the program.
vg_add_qt_test(test_examples examples/examples_test.cpp dialogs/modal_helpers.h editor/menu_clicks.h)
target_link_libraries(test_examples PRIVATE vg_example_art)
add_dependencies(test_examples vg_examples)

# Building only the program's target, as scripts/run.sh does, makes the
# language file and the examples too.
if(CMAKE_GENERATOR STREQUAL "Ninja")
  add_test(NAME program_target_makes_its_files
           COMMAND ${CMAKE_COMMAND} -DNINJA=${CMAKE_MAKE_PROGRAM} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DTARGET=velqor-glyphsmith
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/examples/program_files.cmake)
endif()
