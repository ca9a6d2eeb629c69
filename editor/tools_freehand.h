#pragma once
// The tools that draw straight into the picture at the pointer's cell:
// eraser, fill, colour picker, pencil, brush and spray.

#include "editor/canvas_controller.h"

namespace editor {

// Side of the eraser's square, in cells, for each EraserSize.
int eraserSide(int eraserSize);
// Stamps one of the twelve brush shapes at (x, y) with the surface's
// current pen and brush.
void stampBrush(platform::gdi::Surface &s, int shape, int x, int y);
// Sprays one burst of dots around (cx, cy): 10, 20 or 30 dots for sizes
// 0 to 2, each within (8 * size + 9) / 2 cells of the centre.
void sprayBurst(platform::gdi::Surface &s, int cx, int cy, platform::Colour colour, int spraySize, const RandomSource &random);

std::unique_ptr<ToolHandler> makeEraserTool();
std::unique_ptr<ToolHandler> makeFillTool();
std::unique_ptr<ToolHandler> makePickerTool();
std::unique_ptr<ToolHandler> makePencilTool();
std::unique_ptr<ToolHandler> makeBrushTool();
std::unique_ptr<ToolHandler> makeSprayTool();

} // namespace editor
