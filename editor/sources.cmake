list(APPEND VG_UI_SOURCES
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
)
