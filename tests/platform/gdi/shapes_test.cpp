/*
 * Tests the shape primitives of the platform GDI surface: moveTo and lineTo lines, rectangle,
 * ellipse and roundRect. Each test sets the pen, brush, drawMode or bkMode on a blank surface,
 * draws, and compares the result with an ASCII picture. lineTo also moves penPosition, and the
 * next lineTo starts from there. Cases cover right and bottom edges being excluded, pen styles and
 * their phase, an inverting draw mode undone by drawing again, and coordinates up to the int
 * limits.
 */
#include "platform/gdi/surface.h"

#include "gdi_pictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using namespace platform;
using namespace platform::gdi;
using gdi_test::blank;
using gdi_test::grid;

const Colour kRed = rgb(255, 0, 0);

// Gives the same text layout as gdi_test::grid but takes a vector, so a parameter struct can store
// its expected picture.
std::string rows(const std::vector<const char *> &lines)
{
    std::string out = "\n";
    for (const char *l : lines)
        out += std::string(l) + "\n";
    return out;
}

// ---- Lines -----------------------------------------------------------------

struct LineCase {
    const char *name;
    int x0, y0, x1, y1;
    std::vector<const char *> expected; // 6 x 4
};

class GdiLine : public testing::TestWithParam<LineCase> {};

TEST_P(GdiLine, BresenhamWithoutTheEndPoint)
{
    const LineCase &c = GetParam();
    Surface s = blank(6, 4);
    moveTo(s, c.x0, c.y0);
    lineTo(s, c.x1, c.y1);
    EXPECT_EQ(grid(s), rows(c.expected)) << c.name;
    // After lineTo the pen rests on the end point even though that pixel is not drawn.
    EXPECT_EQ(s.penPosition, (Point{c.x1, c.y1}));
}

// Half-way pixels go to the row nearer the start, so a line and its
// reverse are not the same pixels.
INSTANTIATE_TEST_SUITE_P(Table, GdiLine,
    testing::Values(LineCase{"shallow", 0, 0, 4, 2, {"##....", "..##..", "......", "......"}},
        LineCase{"shallow_reversed", 4, 2, 0, 0, {"......", ".##...", "...##.", "......"}},
        LineCase{"horizontal", 1, 3, 5, 3, {"......", "......", "......", ".####."}},
        LineCase{"vertical_up", 5, 3, 5, 0, {"......", ".....#", ".....#", ".....#"}},
        LineCase{"steep", 0, 0, 1, 3, {"#.....", "#.....", ".#....", "......"}},
        LineCase{"diagonal", 0, 3, 3, 0, {"......", "..#...", ".#....", "#....."}},
        LineCase{"one_step", 2, 2, 3, 2, {"......", "......", "..#...", "......"}},
        LineCase{"no_length", 2, 2, 2, 2, {"......", "......", "......", "......"}},
        LineCase{"from_far_left", -1000000000, 0, 1000000000, 3, {"......", "#.....", ".#####", "......"}},
        LineCase{"all_of_int", INT_MIN, 1, INT_MAX, 1, {"......", "######", "......", "......"}},
        LineCase{"corner_to_corner", INT_MIN, INT_MIN, INT_MAX, INT_MAX, {"#.....", ".#....", "..#...", "...#.."}},
        LineCase{"outside", -5, -1, 10, -1, {"......", "......", "......", "......"}}),
    [](const testing::TestParamInfo<LineCase> &i) { return std::string(i.param.name); });

TEST(GdiLine, DottedPenStartsOnAndKeepsItsPhaseWhenClipped)
{
    Surface s = blank(6, 3);
    s.pen = {PenStyle::Dot, kBlack};
    moveTo(s, 0, 0);
    lineTo(s, 6, 0);
    moveTo(s, -3, 1);
    // This line starts at x -3 with a dot there; -2 is off, -1 on, 0 off and 1 on, so the visible
    // row is ".#.#.#" and the phase counts from the true start, not from the clip edge.
    lineTo(s, 6, 1);
    moveTo(s, 5, 2);
    // Drawn leftwards from x 5, which gets the first dot, so it produces the same row as the line
    // above.
    lineTo(s, -1, 2);
    EXPECT_EQ(grid(s), grid({"#.#.#.", ".#.#.#", ".#.#.#"}));
}

TEST(GdiLine, InvertModeTwiceRestoresTheSurface)
{
    Surface s = gdi_test::fromGrid({"r.#b", "gggg"});
    s.pen = {PenStyle::Dot, kRed};
    s.drawMode = DrawMode::Not;
    moveTo(s, 0, 0);
    lineTo(s, 4, 0);
    lineTo(s, 4, 2); // column 4 is outside
    moveTo(s, 0, 1);
    lineTo(s, 4, 1);
    // In Not mode the dots invert the pixel and the pen's red plays no part: red turns cyan, black
    // turns white, and green turns magenta on the dotted pixels. The segment down column 4 lies
    // outside and draws nothing.
    EXPECT_EQ(grid(s), grid({"c..b", "mgmg"}));
    moveTo(s, 0, 0);
    lineTo(s, 4, 0);
    moveTo(s, 0, 1);
    lineTo(s, 4, 1);
    // Drawing the same dotted lines a second time inverts the same pixels back.
    EXPECT_EQ(grid(s), grid({"r.#b", "gggg"}));
}

TEST(GdiLine, NullPenDrawsNothingButMoves)
{
    Surface s = blank(3, 3);
    s.pen = Pen::null();
    moveTo(s, 0, 0);
    lineTo(s, 2, 2);
    EXPECT_EQ(grid(s), grid({"...", "...", "..."}));
    // A null pen paints nothing, yet the position still moves to the end point.
    EXPECT_EQ(s.penPosition, (Point{2, 2}));
}

// ---- Rectangles ------------------------------------------------------------

enum class Fig { Rectangle, Ellipse, RoundRect };

struct ShapeCase {
    const char *name;
    Fig fig;
    int l, t, r, b;
    Pen pen;
    Brush brush;
    std::vector<const char *> expected;
    // The width and height of the corner ellipse, used only by roundRect.
    int ew = 0, eh = 0;
};

// Lets gtest print a failing case by its name.
void PrintTo(const ShapeCase &c, std::ostream *os) { *os << c.name; }

class GdiShape : public testing::TestWithParam<ShapeCase> {};

// Black pen, red brush on white, unless the case says otherwise.
TEST_P(GdiShape, Draws)
{
    const ShapeCase &c = GetParam();
    // The surface takes its size from the expected picture.
    Surface s = blank(int(std::string(c.expected[0]).size()), int(c.expected.size()));
    s.pen = c.pen;
    s.brush = c.brush;
    switch (c.fig) {
    case Fig::Rectangle: rectangle(s, c.l, c.t, c.r, c.b); break;
    case Fig::Ellipse: ellipse(s, c.l, c.t, c.r, c.b); break;
    case Fig::RoundRect: roundRect(s, c.l, c.t, c.r, c.b, c.ew, c.eh); break;
    }
    EXPECT_EQ(grid(s), rows(c.expected)) << c.name;
}

const Pen kPen = Pen::solid(kBlack);
const Brush kBrush = Brush::solid(kRed);

// Rectangle extents exclude the right and bottom edges: 1,1,6,5 covers x 1..5 and y 1..4. With a
// null pen the fill shrinks by one more on the right and bottom, so a 1 x 1 box becomes empty. In
// the huge cases only the fill reaches the small surface, unless an edge falls inside it.
INSTANTIATE_TEST_SUITE_P(Rectangles, GdiShape,
    testing::Values(
        ShapeCase{"outline_and_inside", Fig::Rectangle, 1, 1, 6, 5, kPen, kBrush, {".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}},
        ShapeCase{"corners_in_any_order", Fig::Rectangle, 6, 1, 1, 5, kPen, kBrush, {".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}},
        ShapeCase{"null_pen_shrinks", Fig::Rectangle, 1, 1, 6, 5, Pen::null(), kBrush, {".......", ".rrrr..", ".rrrr..", ".rrrr..", ".......", "......."}},
        ShapeCase{"hollow_brush", Fig::Rectangle, 1, 1, 6, 5, kPen, Brush::hollow(), {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
        ShapeCase{"nothing_at_all", Fig::Rectangle, 1, 1, 6, 5, Pen::null(), Brush::hollow(), {".......", ".......", ".......", ".......", ".......", "......."}},
        ShapeCase{"one_pixel", Fig::Rectangle, 2, 2, 3, 3, kPen, kBrush, {"....", "....", "..#.", "...."}},
        ShapeCase{"null_pen_one_pixel_is_empty", Fig::Rectangle, 2, 2, 3, 3, Pen::null(), kBrush, {"....", "....", "....", "...."}},
        ShapeCase{"dotted_runs_round", Fig::Rectangle, 0, 0, 5, 4, Pen{PenStyle::Dot, kBlack}, Brush::hollow(), {"#.#.#.", "......", "#...#.", ".#.#..", "......"}},
        ShapeCase{"over_top_left", Fig::Rectangle, -1, -1, 3, 3, kPen, kBrush, {"rr#....", "rr#....", "###....", "......."}},
        ShapeCase{"huge", Fig::Rectangle, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kPen, kBrush, {"rrr", "rrr"}},
        ShapeCase{"huge_right_edge_visible", Fig::Rectangle, INT_MIN, 1, 3, INT_MAX, kPen, kBrush, {"....", "###.", "rr#.", "rr#."}}),
    [](const testing::TestParamInfo<ShapeCase> &i) { return std::string(i.param.name); });

// The huge ellipse of 1 << 27 shows its filled centre or an empty corner. Corners at the int
// limits draw nothing at all.
INSTANTIATE_TEST_SUITE_P(Ellipses, GdiShape,
    testing::Values(
        ShapeCase{"four", Fig::Ellipse, 0, 0, 4, 4, kPen, kBrush, {".##.", "#rr#", "#rr#", ".##."}},
        ShapeCase{"four_filled_by_a_null_pen_in_a_box_of_five", Fig::Ellipse, 0, 0, 5, 5, Pen::null(), kBrush, {".rr..", "rrrr.", "rrrr.", ".rr..", "....."}},
        ShapeCase{"seven", Fig::Ellipse, 0, 0, 7, 7, kPen, kBrush, {"..###..", ".#rrr#.", "#rrrrr#", "#rrrrr#", "#rrrrr#", ".#rrr#.", "..###.."}},
        ShapeCase{"seven_hollow", Fig::Ellipse, 7, 7, 0, 0, kPen, Brush::hollow(), {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
        ShapeCase{"ten", Fig::Ellipse, 0, 0, 11, 11, Pen::null(), kBrush,
            {"...rrrr....", ".rrrrrrrr..", ".rrrrrrrr..", "rrrrrrrrrr.", "rrrrrrrrrr.", "rrrrrrrrrr.", "rrrrrrrrrr.", ".rrrrrrrr..", ".rrrrrrrr..", "...rrrr....", "..........."}},
        ShapeCase{"flat_touches_its_box", Fig::Ellipse, 0, 0, 8, 3, kPen, kBrush, {".######.", "#rrrrrr#", ".######."}},
        ShapeCase{"one", Fig::Ellipse, 1, 1, 2, 2, kPen, kBrush, {"...", ".#.", "..."}},
        ShapeCase{"centre_of_a_huge_one", Fig::Ellipse, -(1 << 27), -(1 << 27), 1 << 27, 1 << 27, kPen, kBrush, {"rrr", "rrr"}},
        ShapeCase{"corner_of_a_huge_one", Fig::Ellipse, 0, 0, 1 << 27, 1 << 27, kPen, kBrush, {"...", "..."}},
        ShapeCase{"beyond_the_coordinate_limit", Fig::Ellipse, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kPen, kBrush, {"...", "..."}}),
    [](const testing::TestParamInfo<ShapeCase> &i) { return std::string(i.param.name); });

// Corner sizes larger than the box give the same picture as the four-pixel ellipse, and zero
// corners give a plain rectangle.
INSTANTIATE_TEST_SUITE_P(RoundRects, GdiShape,
    testing::Values(
        ShapeCase{"ten_by_ten_corners", Fig::RoundRect, 0, 0, 12, 12, kPen, kBrush,
            {"...######...", ".##rrrrrr##.", ".#rrrrrrrr#.", "#rrrrrrrrrr#", "#rrrrrrrrrr#", "#rrrrrrrrrr#", "#rrrrrrrrrr#", "#rrrrrrrrrr#", "#rrrrrrrrrr#", ".#rrrrrrrr#.", ".##rrrrrr##.", "...######..."}, 10, 10},
        ShapeCase{"no_rounding_is_a_rectangle", Fig::RoundRect, 0, 0, 4, 3, kPen, kBrush, {"####", "#rr#", "####"}, 0, 0},
        ShapeCase{"corners_wider_than_the_box", Fig::RoundRect, 0, 0, 4, 4, kPen, kBrush, {".##.", "#rr#", "#rr#", ".##."}, 50, 50}),
    [](const testing::TestParamInfo<ShapeCase> &i) { return std::string(i.param.name); });

TEST(GdiShapeMore, RoundRectWithTheBoxAsCornerIsTheEllipse)
{
    for (int w : {3, 6, 9, 10, 15})
        for (int h : {2, 5, 10, 11}) {
            Surface a = blank(16, 12), b = blank(16, 12);
            a.brush = b.brush = kBrush;
            ellipse(a, 0, 0, w, h);
            // A corner size equal to the box must give exactly the ellipse, for both odd and even
            // widths and heights.
            roundRect(b, 0, 0, w, h, w, h);
            EXPECT_EQ(grid(a), grid(b)) << w << "x" << h;
        }
}

TEST(GdiShapeMore, InvertModeAppliesToOutlineAndInside)
{
    Surface s = gdi_test::fromGrid({"rrrr", "gggg", "bbbb"});
    s.drawMode = DrawMode::Not;
    rectangle(s, 0, 0, 3, 3);
    // The outline and the inside are each inverted exactly once: every pixel in x 0..2 changes
    // while column 3 stays as it was.
    EXPECT_EQ(grid(s), grid({"cccr", "mmmg", "yyyb"}));
    ellipse(s, 0, 0, 3, 3);
    // The two ellipses cancel each other, and the second rectangle then undoes the first.
    ellipse(s, 0, 0, 3, 3);
    rectangle(s, 0, 0, 3, 3);
    EXPECT_EQ(grid(s), grid({"rrrr", "gggg", "bbbb"}));
}

TEST(GdiShapeMore, HatchedInsideFollowsTheSurfaceOrigin)
{
    Surface s = blank(9, 5);
    s.bkMode = BkMode::Transparent;
    s.pen = Pen::null();
    s.brush = Brush::hatched(HatchStyle::Vertical, kRed);
    rectangle(s, 2, 0, 10, 6);
    // The fill starts at x 2, but the vertical line lands in column 4, where the surface-anchored
    // pattern puts it.
    EXPECT_EQ(grid(s), grid({"....r....", "....r....", "....r....", "....r....", "....r...."}));
}

} // namespace
