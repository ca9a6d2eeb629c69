#pragma once
// The option panels beside the tool buttons: which choice a press makes,
// where its inverted mark goes, and the panels' pictures.

#include "platform/gdi/surface.h"

#include <QImage>

namespace editor {

enum class OptionPanel {
    Eraser, // picTool1: EraserSize 0 to 3, one per row
    Brush,  // picTool5: BrushShape 0 to 11, three per row
    Spray,  // picTool6: SpraySize 0 (top left), 1 (top right), 2 (bottom)
    Line,   // picTool8: LineWidth 0 to 4, one per row
    Fill,   // picTool9: fill style 0 to 2, one per row
};

// Inner size of every panel, in pixels.
constexpr int kPanelWidth = 41;
constexpr int kPanelHeight = 66;

// The choice a press at (X, Y) makes on a panel of inner size W x H. A
// press on the panel's border lies just outside the grid: it takes the
// nearest cell, never a value beyond the last choice.
int panelChoice(OptionPanel panel, float W, float H, float X, float Y);
// The cell of a choice, the rectangle that is inverted to mark it.
platform::gdi::Rect panelMark(OptionPanel panel, int choice, float W, float H);
// The panel's picture: its choices on a pale blue gradient.
QImage panelPicture(OptionPanel panel, int W, int H);

// The picture on the button of a tool, 0 to 11.
QImage toolButtonPicture(int tool);

} // namespace editor
