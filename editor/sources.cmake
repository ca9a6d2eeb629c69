list(APPEND VG_UI_SOURCES
  editor/frm_main.h
  editor/frm_main.cpp
  editor/frm_main_repaint.cpp
  editor/frm_main_file.cpp
  editor/frm_main_tools.cpp
  editor/frm_main_lang.cpp
  editor/colour_model.h
  editor/colour_model.cpp
  editor/frm_main_colours.cpp
  editor/frm_main_edit.cpp
  editor/save_commands.h
  editor/save_commands.cpp
)
# The canvas's input state machine, its tools, cursors and option panels.
list(APPEND VG_UI_SOURCES
  editor/canvas_controller.h
  editor/canvas_controller.cpp
  editor/canvas_cursors.h
  editor/canvas_cursors.cpp
  editor/canvas_input.h
  editor/canvas_input.cpp
  editor/tools_freehand.h
  editor/tools_freehand.cpp
  editor/tools_selection.h
  editor/tools_selection.cpp
  editor/tools_panels.h
  editor/tools_panels.cpp
  editor/tools_shapes.h
  editor/tools_shapes.cpp
  editor/tools_text.h
  editor/tools_text.cpp
)
list(APPEND VG_UI_SOURCES editor/frm_main_effects.cpp)
list(APPEND VG_UI_SOURCES
  editor/frm_main_special.cpp
)
list(APPEND VG_UI_SOURCES
  editor/frm_main_help.cpp
)
list(APPEND VG_UI_SOURCES
  editor/frm_main_view.cpp
)
