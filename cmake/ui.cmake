# The windows, in two libraries. vg_dialogs holds the widget stand-ins, the
# language engine, the dialogs and the effect windows: they see the editor
# only through core::EditorHost and never include from editor/ (the layer
# check below fails the build if one does). vg_ui adds the main window and
# the program's start on top.
set(VG_DIALOGS_SOURCES)
include(platform/controls/sources.cmake)
include(platform/lang/sources.cmake)
include(dialogs/sources.cmake)
include(effects/sources.cmake)

add_library(vg_dialogs STATIC ${VG_DIALOGS_SOURCES})
target_link_libraries(vg_dialogs PUBLIC vg_core Qt6::Widgets Qt6::PrintSupport PRIVATE vg_warnings)

set(VG_UI_SOURCES)
include(editor/sources.cmake)
include(app/sources.cmake)

add_library(vg_ui STATIC ${VG_UI_SOURCES})
target_link_libraries(vg_ui PUBLIC vg_dialogs PRIVATE vg_warnings)

# Every file below the editor is scanned for an include of editor/ before
# anything is compiled; one found stops the build and names the line.
set(VG_LAYER_FOLDERS platform core dialogs effects)
set(VG_LAYER_FILES)
foreach(folder ${VG_LAYER_FOLDERS})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND VG_LAYER_FILES ${files})
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/layer_check.stamp
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} "-DFOLDERS=${VG_LAYER_FOLDERS}"
          -DSTAMP=${CMAKE_BINARY_DIR}/layer_check.stamp -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
  DEPENDS ${VG_LAYER_FILES} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking that nothing below the editor includes from editor/"
  VERBATIM)
add_custom_target(vg_layer_check DEPENDS ${CMAKE_BINARY_DIR}/layer_check.stamp)
foreach(lib vg_platform vg_core vg_dialogs)
  add_dependencies(${lib} vg_layer_check)
endforeach()
