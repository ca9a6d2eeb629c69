#pragma once
// The rubber-band tools: line, rectangle, ellipse and rounded rectangle.
// The press sets the anchor and takes the drag snapshot; every move with a
// button held and the release put the snapshot back and draw the figure
// from the anchor to the pointer, so only the latest figure is ever in the
// picture.

#include "editor/canvas_controller.h"

namespace editor {

enum class ShapeKind { Rectangle, Ellipse, RoundRect };

// A figure in the box with corners (x1, y1) and (x2, y2), in one of the
// three fill styles: 0 outline in the button's colour `c`, inside left
// alone; 1 outline in the left colour, inside in the right colour; 2 no
// outline, inside in the right colour.
void drawShape(platform::gdi::Surface &s, ShapeKind kind, int style, int x1, int y1, int x2, int y2,
               platform::Colour c, platform::Colour left, platform::Colour right);

std::unique_ptr<ToolHandler> makeLineTool();
std::unique_ptr<ToolHandler> makeRectangleTool();
std::unique_ptr<ToolHandler> makeEllipseTool();
std::unique_ptr<ToolHandler> makeRoundRectTool();

} // namespace editor
