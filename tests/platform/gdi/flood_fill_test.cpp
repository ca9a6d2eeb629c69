#include "platform/gdi/surface.h"

#include "gdi_pictures.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using namespace platform::gdi;
using gdi_test::fromGrid;
using gdi_test::grid;

const Colour kRed = rgb(255, 0, 0);

// Diagonal gaps do not connect: the inside of the diamond stays apart
// from the outside.
TEST(GdiFloodFill, FourConnected)
{
    Surface s = fromGrid({"..#..", ".#.#.", "#...#", ".#.#.", "..#.."});
    s.brush = Brush::solid(kRed);
    floodFill(s, 2, 2);
    EXPECT_EQ(grid(s), grid({"..#..", ".#r#.", "#rrr#", ".#r#.", "..#.."}));
    floodFill(s, 0, 0);
    EXPECT_EQ(grid(s), grid({"rr#..", "r#r#.", "#rrr#", ".#r#.", "..#.."}));
}

TEST(GdiFloodFill, SmallMazeLeavesTheClosedPocket)
{
    Surface s = fromGrid({
        "#########",
        "#.....#.#",
        "#.###.#.#",
        "#.#.#...#",
        "#.###.#.#",
        "#.....#.#",
        "#########",
    });
    s.brush = Brush::solid(kRed);
    floodFill(s, 1, 1);
    EXPECT_EQ(grid(s), grid({
                           "#########",
                           "#rrrrr#r#",
                           "#r###r#r#",
                           "#r#.#rrr#",
                           "#r###r#r#",
                           "#rrrrr#r#",
                           "#########",
                       }));
}

// A corridor one pixel wide that winds through a 2001 x 2001 surface: two
// million pixels in one path, far deeper than any recursion could go.
TEST(GdiFloodFill, LongWindingCorridorWithoutRecursion)
{
    const int side = 2001;
    Surface s(side, side); // black walls
    const Brush white = Brush::solid(kWhite);
    for (int y = 0; y < side; y += 2) {
        fillRect(s, {0, y, side, y + 1}, white);
        if (y + 2 < side) {
            const int x = (y / 2) % 2 == 0 ? side - 1 : 0;
            setPixel(s, x, y + 1, kWhite);
        }
    }
    s.brush = Brush::solid(kRed);
    floodFill(s, 0, 0);
    long long red = 0, white_left = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const Colour c = getPixel(s, x, y);
            red += c == kRed;
            white_left += c == kWhite;
        }
    EXPECT_EQ(white_left, 0);
    EXPECT_EQ(red, 1001LL * side + 1000);
}

TEST(GdiFloodFill, SameColourOrOutsideChangesNothing)
{
    Surface s = fromGrid({"r.", ".r"});
    s.brush = Brush::solid(kRed);
    floodFill(s, 0, 0);
    floodFill(s, -1, 0);
    floodFill(s, 2, 1);
    s.brush = Brush::hollow();
    floodFill(s, 1, 0);
    EXPECT_EQ(grid(s), grid({"r.", ".r"}));
}

// The checkerboard puts the seed colour (white) back on half the pixels;
// the fill must still end and cover exactly the area.
TEST(GdiFloodFill, PatternBrushThatRepaintsTheSeedColour)
{
    Surface s = fromGrid({"....#", "....#", "#####"});
    s.brush = Brush::patterned({0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA});
    s.textColour = kRed;
    floodFill(s, 1, 1);
    EXPECT_EQ(grid(s), grid({"r.r.#", ".r.r#", "#####"}));
}

TEST(GdiFloodFill, HatchGapsStayInTransparentMode)
{
    Surface s = fromGrid({"bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"});
    s.bkMode = BkMode::Transparent;
    s.brush = Brush::hatched(HatchStyle::Horizontal, kRed);
    floodFill(s, 0, 0);
    EXPECT_EQ(grid(s), grid({"bbbbbb", "bbbbbb", "bbbbbb", "rrrrrr"}));
}

} // namespace
