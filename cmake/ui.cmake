# The windows and the widget stand-ins for the ActiveX controls: one library.
set(VG_UI_SOURCES)
include(platform/controls/sources.cmake)
include(platform/lang/sources.cmake)
include(editor/sources.cmake)
include(app/sources.cmake)
include(dialogs/sources.cmake)
include(effects/sources.cmake)

add_library(vg_ui STATIC ${VG_UI_SOURCES})
target_link_libraries(vg_ui PUBLIC vg_core Qt6::Widgets Qt6::PrintSupport PRIVATE vg_warnings)
