#pragma once
// The eight canvas cursors, each 32 x 32 with its hotspot: 0 the cross
// (selection, text, line and shape tools), 1 to 6 the freehand tools in
// tool order, 7 the four-way arrow over the selection.

#include <QCursor>
#include <QPoint>

namespace editor {

constexpr int kCanvasCursorCount = 8;

QPoint canvasCursorHotspot(int image);
QCursor makeCanvasCursor(int image);

} // namespace editor
