// The line and shape tools driven through the canvas controller: drags,
// clicks, fill styles and Escape, on small pictures.

#include "editor/canvas_controller.h"
#include "editor/tools_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace editor;
using namespace platform::gdi;
using platform::Colour;
using platform::kBlack;
using platform::kWhite;

namespace {

// Red is the host's default right-button colour, and blue is a colour neither button starts with,
// so each marks which colour a tool used.
constexpr Colour kRed = platform::rgb(255, 0, 0);
constexpr Colour kBlue = platform::rgb(0, 0, 255);
// The host reports a 256-pixel canvas over a 32-pixel document, so each document pixel covers 8
// canvas pixels.
constexpr float kCell = 8.0f; // a 256-pixel canvas

// Stub host whose only state is the two button colours; every canvas pixel reads white and the
// backup, repaint, mask, status, cursor and timer hooks do nothing, so the tests see the document
// surface alone.
class Host : public CanvasHost {
public:
    // Button 2 picks the right colour; any other button number picks the left.
    Colour buttonColour(int button) const override { return button == 2 ? right : left; }
    void setButtonColour(int button, Colour c) override { (button == 2 ? right : left) = c; }
    float canvasWidth() const override { return 256; }
    float canvasHeight() const override { return 256; }
    Colour canvasPixel(int, int) const override { return kWhite; }
    void setStatusText(const QString &) override {}
    void setCanvasCursor(int) override {}
    void setSprayTimer(bool) override {}
    int heldButtons() const override { return 0; }
    bool windowActive() const override { return true; }
    void CreateBackup() override {}
    void RePaint() override {}
    void PictureChanged() override {}
    void DestroyMask() override {}
    void ArrangeMask() override {}

    Colour left = kBlack;
    Colour right = kRed;
};

// '.' white, '#' black, 'r' red, 'b' blue, '?' anything else.
std::vector<std::string> grid(const Surface &s, int x0, int y0, int w, int h)
{
    // Rows run y0 to y0+h-1, so a failing comparison prints a small picture that can be checked
    // against the expected strings.
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) {
            const Colour c = getPixel(s, x, y);
            row += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : c == kBlue ? 'b' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Compares only the top-left 32 by 32 pixels, the document size used throughout, so both surfaces
// must be at least that large.
int changedPixels(const Surface &a, const Surface &b)
{
    int n = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            n += getPixel(a, x, y) != getPixel(b, x, y) ? 1 : 0;
    return n;
}

class ShapeToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting the shared state before making a new document keeps the tool, styles and
        // snapshot of an earlier test from reaching this one; the new document is the white sheet
        // the tests compare against.
        core::resetState();
        core::newDocument(core::state());
    }
    Surface &doc() { return core::state().Document.hDC; }
    Surface copyOfDoc()
    {
        // The copy is blitted into its own surface, so later drawing on the document leaves it as
        // it was.
        Surface c(32, 32);
        bitBlt(c, 0, 0, 32, 32, doc(), 0, 0, SRCCOPY);
        return c;
    }
    // Converts a document cell to the centre of its canvas cell: cell 5 gives 5 * 8 + 4 = 44, well
    // inside the 8-pixel span so it maps back to cell 5.
    float at(int cell) { return float(cell) * kCell + kCell / 2; }
    void down(int button, int x, int y) { canvas.picIcon_MouseDown(button, 0, at(x), at(y)); }
    void move(int held, int x, int y) { canvas.picIcon_MouseMove(held, 0, at(x), at(y)); }
    void up(int button, int x, int y) { canvas.picIcon_MouseUp(button, 0, at(x), at(y)); }
    // Press at the first cell, move through the others, release at the last.
    void drag(int button, const std::vector<std::pair<int, int>> &path)
    {
        // The loop also moves over the press cell, so a one-cell path is a press, a move on the
        // same spot and a release there.
        down(button, path.front().first, path.front().second);
        for (const auto &[x, y] : path)
            move(button, x, y);
        up(button, path.back().first, path.back().second);
    }

    Host host;
    // Declared after host because its initialiser takes host, and members are built in declaration
    // order.
    CanvasController canvas{core::state(), host};
};

// One drag case: tool number, a style given to rectangle, ellipse and round rectangle alike, the
// button, the cells visited, and the expected window starting at x0, y0.
struct DragCase {
    const char *name;
    int tool;
    int style;
    int button;
    std::vector<std::pair<int, int>> path;
    int x0, y0;
    std::vector<std::string> expected;
};

class ShapeDrags : public ShapeToolsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ShapeDrags, LeaveOnlyTheLastFigure)
{
    const DragCase &c = GetParam();
    auto &s = core::state();
    s.CurrentTool = c.tool;
    // Setting all three style fields means a case works whichever field its tool reads.
    s.RectStyle = s.EllipseStyle = s.RoundRectStyle = std::uint8_t(c.style);
    drag(c.button, c.path);
    const int h = int(c.expected.size());
    const int w = int(c.expected.front().size());
    EXPECT_EQ(grid(doc(), c.x0, c.y0, w, h), c.expected);
    // Nothing outside the window shown above.
    Surface shown = copyOfDoc();
    // Whitening the checked window leaves only pixels drawn outside it, which must then all match
    // a white sheet.
    fillRect(shown, {c.x0, c.y0, c.x0 + w, c.y0 + h}, Brush::solid(kWhite));
    Surface white(32, 32);
    fillRect(white, white.rect(), Brush::solid(kWhite));
    EXPECT_EQ(changedPixels(shown, white), 0);
    // The drag snapshot must be released once the button is up.
    EXPECT_TRUE(s.hdcSnap.isNull());
}

// In the first case the press at 5,5 and release at 10,10 give an outline over columns 5 to 10 in
// the window from 4,4; dragged back from 10,10 to 5,5 the box covers 5 to 9 only, and style 2 from
// 1,1 to 4,4 fills 1 to 3 in the right colour.
const DragCase kDrags[] = {
    {"RectangleStyle0CoversStartAndPointer", 9, 0, 1, {{5, 5}, {7, 8}, {10, 10}}, 4, 4,
     {"........",
      ".######.",
      ".#....#.",
      ".#....#.",
      ".#....#.",
      ".#....#.",
      ".######.",
      "........"}},
    {"RectangleDraggedBackStopsBeforeStart", 9, 0, 1, {{10, 10}, {5, 5}}, 4, 4,
     {"........",
      ".#####..",
      ".#...#..",
      ".#...#..",
      ".#...#..",
      ".#####..",
      "........",
      "........"}},
    {"RectangleStyle0RightButtonUsesRight", 9, 0, 2, {{1, 1}, {3, 2}}, 0, 0,
     {".....",
      ".rrr.",
      ".rrr.",
      "....."}},
    {"RectangleStyle1OutlineLeftInsideRight", 9, 1, 2, {{1, 1}, {4, 4}}, 0, 0,
     {"......",
      ".####.",
      ".#rr#.",
      ".#rr#.",
      ".####.",
      "......"}},
    {"RectangleStyle2ShrinksByOne", 9, 2, 1, {{1, 1}, {4, 4}}, 0, 0,
     {"......",
      ".rrr..",
      ".rrr..",
      ".rrr..",
      "......",
      "......"}},
    {"RectangleClickStyle0OnePixelOfTheButton", 9, 0, 2, {{3, 3}}, 2, 2, {"...", ".r.", "..."}},
    {"RectangleClickStyle1OnePixelOfTheLeft", 9, 1, 2, {{3, 3}}, 2, 2, {"...", ".#.", "..."}},
    {"RectangleClickStyle2DrawsNothing", 9, 2, 1, {{3, 3}}, 2, 2, {"...", "...", "..."}},
    {"LineClickOnePixelOfTheButton", 8, 0, 2, {{6, 7}}, 5, 6, {"...", ".r.", "..."}},
    {"LineAlongARowKeepsBothEnds", 8, 0, 1, {{2, 3}, {2, 9}, {5, 3}, {8, 3}}, 1, 2,
     {"..........",
      ".#######..",
      ".........."}},
    {"LineBackwardsKeepsBothEnds", 8, 0, 2, {{8, 3}, {2, 3}}, 1, 2,
     {"..........",
      ".rrrrrrr..",
      ".........."}},
    {"EllipseClickStyle2DrawsNothing", 10, 2, 2, {{3, 3}}, 2, 2, {"...", "...", "..."}},
    {"RoundRectClickStyle0OnePixel", 11, 0, 1, {{3, 3}}, 2, 2, {"...", ".#.", "..."}},
};

INSTANTIATE_TEST_SUITE_P(Tools, ShapeDrags, ::testing::ValuesIn(kDrags),
                         [](const ::testing::TestParamInfo<DragCase> &info) { return std::string(info.param.name); });

// Whichever button drags, style 1 outlines in the left colour and fills
// with the right; style 0 leaves the inside alone.
TEST_F(ShapeToolsTest, EllipseStylesUseLeftAndRightColours)
{
    auto &s = core::state();
    // Tool 10 with style 1, and the left colour changed to blue so outline and inside can be told
    // apart from the default black.
    s.CurrentTool = 10;
    s.EllipseStyle = 1;
    host.left = kBlue;
    drag(1, {{2, 2}, {12, 12}});
    // Box (2, 2)-(13, 13): the middle row and column reach its edges.
    EXPECT_EQ(getPixel(doc(), 7, 2), kBlue);
    EXPECT_EQ(getPixel(doc(), 2, 7), kBlue);
    EXPECT_EQ(getPixel(doc(), 12, 7), kBlue);
    EXPECT_EQ(getPixel(doc(), 7, 7), kRed);
    EXPECT_EQ(getPixel(doc(), 2, 2), kWhite);
    // Only the three colours may appear, so the outline is drawn without blended edge pixels.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Colour c = getPixel(doc(), x, y);
            EXPECT_TRUE(c == kWhite || c == kBlue || c == kRed) << x << "," << y;
        }

    // Style 0 with the right button: outline in red, inside untouched.
    s.EllipseStyle = 0;
    // The blue background makes an untouched inside show as blue after the style 0 drag.
    fillRect(doc(), doc().rect(), Brush::solid(kBlue));
    drag(2, {{2, 2}, {12, 12}});
    EXPECT_EQ(getPixel(doc(), 7, 2), kRed);
    EXPECT_EQ(getPixel(doc(), 7, 7), kBlue);
}

TEST_F(ShapeToolsTest, EachShapeKeepsItsOwnStyle)
{
    auto &s = core::state();
    // The rectangle uses RectStyle 1 and gets a red inside, then the ellipse uses EllipseStyle 0
    // and leaves 15,15 white, so neither shape reads the other's field.
    s.RectStyle = 1;
    s.EllipseStyle = 0;
    s.CurrentTool = 9;
    drag(1, {{1, 1}, {5, 5}});
    EXPECT_EQ(getPixel(doc(), 3, 3), kRed);
    s.CurrentTool = 10;
    drag(1, {{10, 10}, {20, 20}});
    EXPECT_EQ(getPixel(doc(), 15, 15), kWhite);
    EXPECT_EQ(getPixel(doc(), 15, 10), kBlack);
}

TEST_F(ShapeToolsTest, EscapeMidDragRestoresThePictureOfThePress)
{
    auto &s = core::state();
    // A striped picture, so restoring on Escape must bring back real content and not just a blank
    // sheet.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(doc(), x, y, (x + y) % 3 ? kWhite : kBlue);
    const Surface atPress = copyOfDoc();
    for (int tool : {8, 9, 10, 11}) {
        s.CurrentTool = tool;
        s.RectStyle = s.EllipseStyle = s.RoundRectStyle = 1;
        down(1, 4, 4);
        move(1, 20, 25);
        // Without this the later zero-change checks would pass even if the move drew nothing.
        ASSERT_GT(changedPixels(doc(), atPress), 0) << tool;
        canvas.picIcon_KeyPress(CanvasController::kKeyEscape);
        EXPECT_EQ(changedPixels(doc(), atPress), 0) << tool;
        // After Escape the rest of the drag, moves and release alike, must draw nothing, and the
        // snapshot must be freed for each tool in turn.
        move(1, 25, 28);
        up(1, 25, 28);
        EXPECT_EQ(changedPixels(doc(), atPress), 0) << tool;
        EXPECT_TRUE(s.hdcSnap.isNull());
    }
}

TEST_F(ShapeToolsTest, TextToolOpensAtThePressedCellWithTheButtonColour)
{
    struct Opened {
        int x, y;
        Colour colour;
    };
    std::vector<Opened> opened;
    // The handler for tool 7 only records where the text tool opens and with which colour, so the
    // test sees the call and no drawing.
    canvas.setToolHandler(7, makeTextTool([&](int x, int y, Colour c) { opened.push_back({x, y, c}); }));
    core::state().CurrentTool = 7;
    const Surface before = copyOfDoc();
    // Pressed with the right button at cell 7,9 and released at 12,14; the opening must use the
    // press cell and the right colour, red, and leave the picture untouched.
    down(2, 7, 9);
    move(2, 12, 14);
    up(2, 12, 14);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].x, 7);
    EXPECT_EQ(opened[0].y, 9);
    EXPECT_EQ(opened[0].colour, kRed);
    EXPECT_EQ(changedPixels(doc(), before), 0);
}

} // namespace
