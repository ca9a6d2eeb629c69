/*
 * Checks the blit family of the platform GDI surface. It covers bitBlt and stretchBlt under each
 * named raster operation, colour/mono conversion between Surface and MonoSurface, overlapping
 * copies within one surface, and clipping at every edge up to the int limits. It then moves to
 * brushes through patBlt, fillRect, frameRect and invertRect. Each test builds small surfaces,
 * mostly from the ASCII grids of gdi_pictures.h, and sets the state the call reads (bkColour,
 * textColour, bkMode, brush, brushOrigin) before drawing. The result is compared as a grid so that
 * a failure prints both pictures.
 */
#include "platform/gdi/surface.h"

#include "gdi_pictures.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace platform;
using namespace platform::gdi;
using gdi_test::blank;
using gdi_test::fromGrid;
using gdi_test::grid;

// Equal channels carry the same byte, so one expected byte checks red, green and blue at once.
Colour grey(int v) { return rgb(v, v, v); }

// With pattern 0xF0, source 0xCC and destination 0xAA in every channel,
// bit i of each channel sees (P, S, D) = the bits of i, so the result is
// the operation's truth table byte.
struct RopCase {
    const char *name;
    Rop rop;
    // The byte each channel must end with; for SRCAND that is 0xCC & 0xAA = 0x88, and for PATCOPY
    // it is the pattern byte 0xF0.
    int expected;
};

class GdiBlitRop : public testing::TestWithParam<RopCase> {};

TEST_P(GdiBlitRop, EveryBitFollowsTheTruthTable)
{
    const RopCase &c = GetParam();
    Surface src(1, 1);
    setPixel(src, 0, 0, grey(0xCC));
    Surface dst(1, 1);
    setPixel(dst, 0, 0, grey(0xAA));
    // The pattern comes from the destination's brush, so it has to be in place before the blit.
    dst.brush = Brush::solid(grey(0xF0));
    EXPECT_TRUE(bitBlt(dst, 0, 0, 1, 1, src, 0, 0, c.rop));
    EXPECT_EQ(getPixel(dst, 0, 0), grey(c.expected)) << c.name;
    // Whatever the operation does to the colour channels, even BLACKNESS, the top byte of the
    // stored 32-bit pixel must come out as 0xFF.
    EXPECT_EQ(dst.scanLine(0)[0] >> 24, 0xFFu) << c.name;

    // The same operation through a stretch at 1:1.
    setPixel(dst, 0, 0, grey(0xAA));
    // The destination was reset just above; without that the stretch would start from the first
    // blit's result instead of 0xAA.
    EXPECT_TRUE(stretchBlt(dst, 0, 0, 1, 1, src, 0, 0, 1, 1, c.rop));
    EXPECT_EQ(getPixel(dst, 0, 0), grey(c.expected)) << c.name;
}

// The lambda turns each case's name into the test name, so a failure names the operation.
INSTANTIATE_TEST_SUITE_P(Named, GdiBlitRop,
    testing::Values(RopCase{"SRCCOPY", SRCCOPY, 0xCC}, RopCase{"SRCPAINT", SRCPAINT, 0xEE}, RopCase{"SRCAND", SRCAND, 0x88},
        RopCase{"SRCINVERT", SRCINVERT, 0x66}, RopCase{"SRCERASE", SRCERASE, 0x44}, RopCase{"NOTSRCCOPY", NOTSRCCOPY, 0x33},
        RopCase{"NOTSRCERASE", NOTSRCERASE, 0x11}, RopCase{"MERGECOPY", MERGECOPY, 0xC0}, RopCase{"MERGEPAINT", MERGEPAINT, 0xBB},
        RopCase{"PATCOPY", PATCOPY, 0xF0}, RopCase{"PATPAINT", PATPAINT, 0xFB}, RopCase{"PATINVERT", PATINVERT, 0x5A},
        RopCase{"DSTINVERT", DSTINVERT, 0x55}, RopCase{"BLACKNESS", BLACKNESS, 0x00}, RopCase{"WHITENESS", WHITENESS, 0xFF},
        RopCase{"DPa", 0x00A000C9, 0xA0}, RopCase{"DSPDxax", 0x00E20746, 0xE2}, RopCase{"PSDPSanaxx", 0x00D80745, 0xD8}),
    [](const testing::TestParamInfo<RopCase> &i) { return std::string(i.param.name); });

TEST(GdiBlit, ColourToMonoMarksTheSourceBackgroundColour)
{
    // Pixels equal to the source's bkColour (red) become 1 bits and every other colour, blue
    // included, becomes 0, giving the expected table.
    Surface src = fromGrid({"r.r", ".rb"});
    src.bkColour = rgb(255, 0, 0);
    MonoSurface mask(3, 2);
    bitBlt(mask, 0, 0, 3, 2, src, 0, 0, SRCCOPY);
    const bool expected[2][3] = {{true, false, true}, {false, true, false}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(mask.bit(x, y), expected[y][x]) << x << "," << y;
}

TEST(GdiBlit, MonoToColourTakesTheDestinationColours)
{
    MonoSurface mask(3, 1);
    // Only bit 1 is set: it takes the destination's bkColour (green), while the 0 bits take its
    // textColour (blue), hence "bgb".
    mask.setBit(1, 0, true);
    Surface dst = blank(3, 1);
    dst.bkColour = rgb(0, 255, 0);
    dst.textColour = rgb(0, 0, 255);
    bitBlt(dst, 0, 0, 3, 1, mask, 0, 0, SRCCOPY);
    EXPECT_EQ(grid(dst), grid({"bgb"}));
}

// Keep the picture where a key colour is, black elsewhere: the recipe the
// editor's key-colour transfers rely on.
TEST(GdiBlit, KeyColourMaskThroughSrcAnd)
{
    Surface picture = fromGrid({"ry.", "yyr"});
    picture.bkColour = rgb(255, 255, 0);
    MonoSurface mask(3, 2);
    // Bits are set where the picture is yellow, its bkColour: at (1,0) and (0,1), (1,1).
    bitBlt(mask, 0, 0, 3, 2, picture, 0, 0, SRCCOPY);
    Surface out = fromGrid({"mmm", "mmm"});
    bitBlt(out, 0, 0, 3, 2, mask, 0, 0, SRCAND);
    // Under SRCAND, set bits leave the magenta as it was and clear bits turn it black, as the
    // expected grid shows.
    EXPECT_EQ(grid(out), grid({"#m#", "mm#"}));
}

TEST(GdiBlit, MonoToMonoAndInPlace)
{
    MonoSurface m(4, 1);
    m.setBit(0, 0, true);
    m.setBit(1, 0, true);
    bitBlt(m, 1, 0, 3, 1, m, 0, 0, SRCCOPY); // overlapping: as if copied first
    // A naive left-to-right copy would read bit 2 after writing it and so set bit 3 too; the
    // source must be read as it was before the copy.
    EXPECT_TRUE(m.bit(0, 0) && m.bit(1, 0) && m.bit(2, 0));
    EXPECT_FALSE(m.bit(3, 0));
    bitBlt(m, 0, 0, 4, 1, m, 0, 0, DSTINVERT);
    // DSTINVERT over the whole row flips every bit, 1110 to 0001.
    EXPECT_FALSE(m.bit(0, 0));
    EXPECT_TRUE(m.bit(3, 0));
}

struct OverlapCase {
    // Where the 3 x 3 block taken from (0,0) lands.
    int dx, dy;
    const char *expected[4];
};

class GdiBlitOverlap : public testing::TestWithParam<OverlapCase> {};

// Moving a block by one pixel within its own surface, in each direction:
// a naive copy in the wrong order would smear the first row or column.
TEST_P(GdiBlitOverlap, SameSurfaceReadsTheOldPixels)
{
    const OverlapCase &c = GetParam();
    Surface s = fromGrid({"rgb.", "ycm.", "#ob.", "...."});
    // For dx 1, dy 0 the first row "rgb." becomes "rrgb": column 0 is outside the destination and
    // keeps its red, and the old r, g, b move right.
    bitBlt(s, c.dx, c.dy, 3, 3, s, 0, 0, SRCCOPY);
    EXPECT_EQ(grid(s), grid({c.expected[0], c.expected[1], c.expected[2], c.expected[3]}));
}

INSTANTIATE_TEST_SUITE_P(Directions, GdiBlitOverlap,
    testing::Values(OverlapCase{1, 1, {"rgb.", "yrgb", "#ycm", ".#ob"}}, OverlapCase{1, 0, {"rrgb", "yycm", "##ob", "...."}},
        OverlapCase{0, 1, {"rgb.", "rgb.", "ycm.", "#ob."}}));

TEST(GdiBlit, SameSurfaceOverlapUpAndLeft)
{
    Surface s = fromGrid({"....", ".rgb", ".ycm", ".#ob"});
    // The block moves back to (0,0); column 3 and row 3 lie outside the new 3 x 3 and keep their
    // old pixels, which is why rows 1 and 2 end in 'b' and 'm'.
    bitBlt(s, 0, 0, 3, 3, s, 1, 1, SRCCOPY);
    EXPECT_EQ(grid(s), grid({"rgb.", "ycmb", "#obm", ".#ob"}));
}

struct ClipCase {
    const char *name;
    // x, y, w and h give the destination rectangle and sx, sy the source origin.
    int x, y, w, h, sx, sy;
    // What bitBlt must return: false only for the negative width, true even when nothing lands.
    bool answer;
    const char *expected[4];
};

class GdiBlitClip : public testing::TestWithParam<ClipCase> {};

// A 2 x 2 source "rg/by" into a white 4 x 4 surface.
TEST_P(GdiBlitClip, ClipsAtEveryEdge)
{
    const ClipCase &c = GetParam();
    const Surface src = fromGrid({"rg", "by"});
    Surface dst = blank(4, 4);
    // In left_top only source pixel (1,1), 'y', falls inside and lands on (0,0). In
    // negative_source, destination (1,1) reads source (0,0), and destination pixels whose source
    // lies outside stay white. The INT_MAX and INT_MIN cases must not overflow while clipping.
    EXPECT_EQ(bitBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY), c.answer) << c.name;
    EXPECT_EQ(grid(dst), grid({c.expected[0], c.expected[1], c.expected[2], c.expected[3]})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Edges, GdiBlitClip,
    testing::Values(ClipCase{"inside", 1, 1, 2, 2, 0, 0, true, {"....", ".rg.", ".by.", "...."}},
        ClipCase{"left_top", -1, -1, 2, 2, 0, 0, true, {"y...", "....", "....", "...."}},
        ClipCase{"right_bottom", 3, 3, 2, 2, 0, 0, true, {"....", "....", "....", "...r"}},
        ClipCase{"wider_than_source", 0, 0, 10, 10, 0, 0, true, {"rg..", "by..", "....", "...."}},
        ClipCase{"negative_source", 0, 0, 2, 2, -1, -1, true, {"....", ".r..", "....", "...."}},
        ClipCase{"huge_origin", INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, true, {"....", "....", "....", "...."}},
        ClipCase{"huge_negative_origin", INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN, true, {"....", "....", "....", "...."}},
        ClipCase{"huge_extent", 2, 2, INT_MAX, INT_MAX, 0, 0, true, {"....", "....", "..rg", "..by"}},
        ClipCase{"source_far_away", 0, 0, 2, 2, INT_MAX, 0, true, {"....", "....", "....", "...."}},
        ClipCase{"negative_width", 2, 0, -2, 2, 0, 0, false, {"....", "....", "....", "...."}},
        ClipCase{"zero_height", 0, 0, 2, 0, 0, 0, true, {"....", "....", "....", "...."}}),
    [](const testing::TestParamInfo<ClipCase> &i) { return std::string(i.param.name); });

TEST(GdiBlit, PatternOnlyOperationsIgnoreTheSource)
{
    Surface dst = blank(3, 1);
    const Surface none;
    dst.brush = Brush::solid(rgb(255, 0, 0));
    // Width 5 from x 1 on a 3-wide surface clips to two pixels, and the empty default Surface
    // serves as the source, which PATCOPY never reads.
    EXPECT_TRUE(bitBlt(dst, 1, 0, 5, 1, none, 0, 0, PATCOPY));
    EXPECT_EQ(grid(dst), grid({".rr"}));
    dst.brush = Brush::hollow();
    // A hollow brush paints nothing, so the row keeps the red from before.
    bitBlt(dst, 0, 0, 3, 1, none, 0, 0, PATCOPY);
    EXPECT_EQ(grid(dst), grid({".rr"}));
}

// ---- Brushes, patBlt and the rectangle fills ------------------------------

struct HatchCase {
    HatchStyle style;
    // One row per surface row; row 8 repeats row 0 because of the 8-pixel period.
    const char *expected[9];
};

class GdiHatch : public testing::TestWithParam<HatchCase> {};

// 9 x 9 shows the 8-pixel period; red lines on the blue background colour.
TEST_P(GdiHatch, RowsMostSignificantBitLeftmost)
{
    const HatchCase &c = GetParam();
    Surface s(9, 9);
    s.bkColour = rgb(0, 0, 255);
    s.brush = Brush::hatched(c.style, rgb(255, 0, 0));
    // The gaps take the surface's bkColour (blue) in the mode left as it is here; only Transparent
    // mode keeps them, as a later test shows.
    EXPECT_TRUE(patBlt(s, 0, 0, 9, 9, PATCOPY));
    EXPECT_EQ(grid(s), grid({c.expected[0], c.expected[1], c.expected[2], c.expected[3], c.expected[4], c.expected[5], c.expected[6], c.expected[7], c.expected[8]}));
}

INSTANTIATE_TEST_SUITE_P(Styles, GdiHatch,
    testing::Values(
        HatchCase{HatchStyle::Horizontal, {"bbbbbbbbb", "bbbbbbbbb", "bbbbbbbbb", "rrrrrrrrr", "bbbbbbbbb", "bbbbbbbbb", "bbbbbbbbb", "bbbbbbbbb", "bbbbbbbbb"}},
        HatchCase{HatchStyle::Vertical, {"bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb"}},
        HatchCase{HatchStyle::ForwardDiagonal, {"rbbbbbbbr", "brbbbbbbb", "bbrbbbbbb", "bbbrbbbbb", "bbbbrbbbb", "bbbbbrbbb", "bbbbbbrbb", "bbbbbbbrb", "rbbbbbbbr"}},
        HatchCase{HatchStyle::BackwardDiagonal, {"bbbbbbbrb", "bbbbbbrbb", "bbbbbrbbb", "bbbbrbbbb", "bbbrbbbbb", "bbrbbbbbb", "brbbbbbbb", "rbbbbbbbr", "bbbbbbbrb"}},
        HatchCase{HatchStyle::Cross, {"bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb", "rrrrrrrrr", "bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb", "bbbbrbbbb"}},
        HatchCase{HatchStyle::DiagonalCross, {"rbbbbbbrr", "brbbbbrbb", "bbrbbrbbb", "bbbrrbbbb", "bbbrrbbbb", "bbrbbrbbb", "brbbbbrbb", "rbbbbbbrr", "rbbbbbbrr"}}));

TEST(GdiHatch, AlignedToTheSurfaceOriginWhereverTheFillStarts)
{
    Surface whole(9, 9), pieces(9, 9);
    for (Surface *s : {&whole, &pieces}) {
        s->bkColour = rgb(0, 0, 255);
        s->brush = Brush::hatched(HatchStyle::DiagonalCross, rgb(255, 0, 0));
    }
    patBlt(whole, 0, 0, 9, 9, PATCOPY);
    patBlt(pieces, 0, 0, 3, 9, PATCOPY);
    patBlt(pieces, 3, 0, 6, 5, PATCOPY);
    // Three fills starting at different places must together match the single fill, because the
    // pattern is anchored to the surface and not to each fill's corner.
    fillRect(pieces, {3, 5, 9, 9}, pieces.brush);
    EXPECT_EQ(grid(pieces), grid(whole));

    // Moving the brush origin moves the pattern.
    Surface shifted(9, 9);
    shifted.bkColour = rgb(0, 0, 255);
    shifted.brush = Brush::hatched(HatchStyle::Horizontal, rgb(255, 0, 0));
    // With origin y 2, the horizontal line drawn on row 3 at origin 0 moves to row 5, and row 3
    // becomes background.
    shifted.brushOrigin = {0, 2};
    patBlt(shifted, 0, 0, 9, 9, PATCOPY);
    EXPECT_EQ(getPixel(shifted, 4, 5), rgb(255, 0, 0));
    EXPECT_EQ(getPixel(shifted, 4, 3), rgb(0, 0, 255));
}

TEST(GdiHatch, TransparentModeLeavesTheGaps)
{
    Surface s = blank(8, 4);
    s.bkMode = BkMode::Transparent;
    s.bkColour = rgb(0, 0, 255);
    // In Transparent mode the gaps keep the white underneath, so only the cross lines are painted.
    fillRect(s, s.rect(), Brush::hatched(HatchStyle::Cross, rgb(255, 0, 0)));
    EXPECT_EQ(grid(s), grid({"....r...", "....r...", "....r...", "rrrrrrrr"}));
}

// The 0x55/0xAA checkerboard ANDed into a picture: 1 bits (background,
// white) keep the pixel, 0 bits (text, black) clear it.
TEST(GdiPattern, CheckerboardThroughDestinationAndPattern)
{
    Surface s = fromGrid({"rrrrr", "ggggg", "bbbbb"});
    s.brush = Brush::patterned({0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA});
    // Row 0 uses 0x55 = 01010101, most significant bit leftmost, so x 0 (bit 0) turns black and x
    // 1 (bit 1) keeps red, giving "#r#r#".
    EXPECT_TRUE(patBlt(s, 0, 0, 5, 3, 0x00A000C9));
    EXPECT_EQ(grid(s), grid({"#r#r#", "g#g#g", "#b#b#"}));
}

TEST(GdiPattern, ZeroBitsTakeTheTextColourOneBitsTheBackground)
{
    Surface s(4, 2);
    s.textColour = rgb(255, 255, 0);
    s.bkColour = rgb(0, 255, 255);
    s.bkMode = BkMode::Transparent; // does not make pattern brushes transparent
    // Row 0 is 0xC0 = 11000000, so the first two pixels are 1 bits (bkColour cyan) and the rest
    // are 0 bits (textColour yellow). Row 1 is 0x30 = 00110000, giving "yycc".
    s.brush = Brush::patterned({0xC0, 0x30, 0, 0, 0, 0, 0, 0});
    patBlt(s, 0, 0, 4, 2, PATCOPY);
    EXPECT_EQ(grid(s), grid({"ccyy", "yycc"}));
}

TEST(GdiPatBlt, RefusesSourceOperationsAndNegativeExtents)
{
    Surface s = blank(2, 2);
    s.brush = Brush::solid(rgb(255, 0, 0));
    EXPECT_FALSE(patBlt(s, 0, 0, 2, 2, SRCCOPY));
    EXPECT_FALSE(patBlt(s, 2, 2, -2, -2, PATCOPY));
    // Both refused calls must leave the surface untouched.
    EXPECT_EQ(grid(s), grid({"..", ".."}));
    // INT_MIN + INT_MAX = -1, so this rectangle and the next end before pixel 0 and paint nothing,
    // yet both still succeed.
    EXPECT_TRUE(patBlt(s, INT_MIN, INT_MIN, INT_MAX, INT_MAX, PATCOPY));
    EXPECT_TRUE(patBlt(s, 1, INT_MIN, INT_MAX, INT_MAX, PATCOPY));
    // Only pixel (1,1) lies inside, and DSTINVERT turns its white black.
    EXPECT_TRUE(patBlt(s, 1, 1, INT_MAX, INT_MAX, DSTINVERT));
    EXPECT_EQ(grid(s), grid({"..", ".#"}));
}

struct RectFillCase {
    const char *name;
    // Left, top, right, bottom; the right and bottom edges are excluded, so {1, 1, 4, 3} covers x
    // 1..3 and y 1..2.
    Rect r;
    const char *expected[4];
};

class GdiRectFill : public testing::TestWithParam<RectFillCase> {};

TEST_P(GdiRectFill, FillFrameAndInvertLeaveOutRightAndBottom)
{
    const RectFillCase &c = GetParam();
    const Brush red = Brush::solid(rgb(255, 0, 0));
    Surface fill = blank(5, 4), frame = blank(5, 4), inverted = blank(5, 4);
    fillRect(fill, c.r, red);
    frameRect(frame, c.r, red);
    // Every pixel that fillRect paints red must come out black here, and every other pixel must
    // stay white, because invertRect covers the same area.
    invertRect(inverted, c.r);
    EXPECT_EQ(grid(fill), grid({c.expected[0], c.expected[1], c.expected[2], c.expected[3]})) << c.name;
    // A 1-pixel frame and the inverted pixels cover the same outline or area.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inFill = getPixel(fill, x, y) == rgb(255, 0, 0);
            EXPECT_EQ(getPixel(inverted, x, y), inFill ? kBlack : kWhite) << c.name << " " << x << "," << y;
            // frameRect must stay inside the filled area, even though it only draws the outline.
            if (getPixel(frame, x, y) == rgb(255, 0, 0)) {
                EXPECT_TRUE(inFill) << c.name;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Rects, GdiRectFill,
    testing::Values(RectFillCase{"plain", {1, 1, 4, 3}, {".....", ".rrr.", ".rrr.", "....."}},
        RectFillCase{"one_pixel", {2, 2, 3, 3}, {".....", ".....", "..r..", "....."}},
        RectFillCase{"empty", {2, 2, 2, 4}, {".....", ".....", ".....", "....."}},
        RectFillCase{"inverted", {4, 3, 1, 1}, {".....", ".....", ".....", "....."}},
        RectFillCase{"over_every_edge", {-5, -5, 99, 99}, {"rrrrr", "rrrrr", "rrrrr", "rrrrr"}},
        RectFillCase{"huge", {INT_MIN, 3, INT_MAX, INT_MAX}, {".....", ".....", ".....", "rrrrr"}}),
    [](const testing::TestParamInfo<RectFillCase> &i) { return std::string(i.param.name); });

TEST(GdiRectFill, FrameIsOnePixelInside)
{
    Surface s = blank(6, 5);
    // The frame covers x 0..4 and y 0..3, leaving column 5 and row 4 white.
    frameRect(s, {0, 0, 5, 4}, Brush::solid(rgb(255, 0, 0)));
    EXPECT_EQ(grid(s), grid({"rrrrr.", "r...r.", "r...r.", "rrrrr.", "......"}));
    Surface t = blank(3, 3);
    // A rectangle one pixel wide clipped top and bottom frames down to a single visible column.
    frameRect(t, {1, -1, 2, 9}, Brush::solid(rgb(0, 0, 255)));
    EXPECT_EQ(grid(t), grid({".b.", ".b.", ".b."}));
}

} // namespace
