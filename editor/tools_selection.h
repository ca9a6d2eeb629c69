#pragma once
// The selection tool: drags a marquee, or grabs the selected block and
// moves it, leaving its old place white.

#include "editor/canvas_controller.h"

namespace editor {

std::unique_ptr<ToolHandler> makeSelectionTool();

} // namespace editor
