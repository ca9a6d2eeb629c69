// Where a press on an option panel lands, and the cell it marks.

#include "editor/tools_panels.h"

#include <gtest/gtest.h>

using namespace editor;
using platform::gdi::Rect;

namespace {

// One row of the press table: a point in panel coordinates, the panel it lands on, and the option
// index panelChoice must return for it; name becomes the row's test suffix.
struct PanelPress {
    const char *name;
    OptionPanel panel;
    float x, y;
    int choice;
};
class PanelChoice : public ::testing::TestWithParam<PanelPress> {};

TEST_P(PanelChoice, mapsPressToChoice)
{
    const PanelPress &p = GetParam();
    // Each press is judged against the panel size kPanelWidth by kPanelHeight, so every row checks
    // both the band split and how points on or past the edge are clamped.
    EXPECT_EQ(panelChoice(p.panel, kPanelWidth, kPanelHeight, p.x, p.y), p.choice);
}

// Rows at y 66, y -1 and x 41 sit on the border just outside the grid, and each is expected to
// give the nearest edge cell, never an index past the last option or below zero.
const PanelPress kPresses[] = {
    {"eraserTop", OptionPanel::Eraser, 0, 0, 0},
    {"eraserSecondRow", OptionPanel::Eraser, 20, 16.5f, 1},
    {"eraserBottom", OptionPanel::Eraser, 20, 65, 3},
    // The border pixel below the grid belongs to the last row, not a fifth.
    {"eraserBorderBelow", OptionPanel::Eraser, 20, 66, 3},
    {"eraserBorderAbove", OptionPanel::Eraser, 20, -1, 0},
    {"brushTopLeft", OptionPanel::Brush, 0, 0, 0},
    {"brushBottomRight", OptionPanel::Brush, 40, 65, 11},
    {"brushMiddle", OptionPanel::Brush, 14, 17, 4},
    {"brushBorderRight", OptionPanel::Brush, 41, 0, 2},
    {"brushBorderCorner", OptionPanel::Brush, 41, 66, 11},
    {"sprayTopLeft", OptionPanel::Spray, 0, 0, 0},
    {"sprayOnHorizontalMiddle", OptionPanel::Spray, 30, 33, 1},
    {"sprayOnVerticalMiddle", OptionPanel::Spray, 20.5f, 10, 0},
    {"sprayTopRight", OptionPanel::Spray, 21, 10, 1},
    {"sprayBottom", OptionPanel::Spray, 0, 34, 2},
    {"sprayBorderBelow", OptionPanel::Spray, 0, 66, 2},
    {"lineLast", OptionPanel::Line, 0, 65, 4},
    {"lineBorderBelow", OptionPanel::Line, 0, 66, 4},
    {"fillMiddle", OptionPanel::Fill, 0, 22, 1},
    {"fillBorderBelow", OptionPanel::Fill, 0, 66, 2},
};
// The name generator turns each row's name into its test name, so a failure reads as
// Panels/PanelChoice.mapsPressToChoice/eraserBorderBelow; names must therefore be unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(Panels, PanelChoice, ::testing::ValuesIn(kPresses),
                         [](const auto &info) { return std::string(info.param.name); });

// Marks are half-open rectangles: eraser row 0 ends at bottom 16 and row 1 starts at top 16, so
// edges are shared and the four bands cover 0 to 66 with no gap.
TEST(PanelMark, cellsTileThePanelWithoutOverlap)
{
    // Neighbouring marks share an edge, so inverting one never touches the
    // cell beside it.
    EXPECT_EQ(panelMark(OptionPanel::Eraser, 0, 41, 66), (Rect{0, 0, 41, 16}));
    EXPECT_EQ(panelMark(OptionPanel::Eraser, 1, 41, 66), (Rect{0, 16, 41, 33}));
    EXPECT_EQ(panelMark(OptionPanel::Eraser, 3, 41, 66), (Rect{0, 50, 41, 66}));
    // Brush index 11 is the bottom-right cell; its rectangle reaches the panel's full 41 by 66
    // corner, like the border press brushBorderCorner that maps to the same cell.
    EXPECT_EQ(panelMark(OptionPanel::Brush, 11, 41, 66), (Rect{27, 50, 41, 66}));
    EXPECT_EQ(panelMark(OptionPanel::Spray, 0, 41, 66), (Rect{0, 0, 20, 33}));
    EXPECT_EQ(panelMark(OptionPanel::Spray, 1, 41, 66), (Rect{20, 0, 41, 33}));
    // Spray index 2 spans the whole width of the lower half, while indices 0 and 1 split the upper
    // half at x 20.
    EXPECT_EQ(panelMark(OptionPanel::Spray, 2, 41, 66), (Rect{0, 33, 41, 66}));
    // Fill's last cell starts at 44, two thirds of 66, matching fillMiddle where a press at y 22
    // (one third) already picks index 1.
    EXPECT_EQ(panelMark(OptionPanel::Fill, 2, 41, 66), (Rect{0, 44, 41, 66}));
}

} // namespace
