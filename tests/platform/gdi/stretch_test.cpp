/*
 * Exercises stretchBlt between surfaces built from letter grids by the gdi_test helpers, checking
 * each StretchMode in turn. It covers mirroring through signed extents, the floor rule used when
 * enlarging, the three shrink modes that combine dropped pixels, Halftone averaging and
 * interpolation, raster operations other than a plain copy, and clipping against both surfaces
 * with extents as large as INT_MIN and INT_MAX. Each test sets the mode on the destination before
 * the call. Results are compared either through grid() or through getPixel().
 */
#include "platform/gdi/surface.h"

#include "gdi_pictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

using namespace platform;
using namespace platform::gdi;
using gdi_test::blank;
using gdi_test::fromGrid;
using gdi_test::grid;

// Equal red, green and blue channels let the Halftone tests check the arithmetic of one channel
// and see it repeated in the other two.
Colour grey(int v) { return rgb(v, v, v); }

// One mirror case holds the destination origin and extents, the source origin and extents, and the
// three rows expected in the 3 x 3 result. A negative extent starts at its origin pixel and runs
// left or up from it.
struct MirrorCase {
    const char *name;
    int x, y, w, h, sx, sy, sw, sh;
    const char *expected[3];
};

class GdiStretchMirror : public testing::TestWithParam<MirrorCase> {};

// The source "rgb/ycm/#o." copied 1:1 with signed extents, into a fresh
// surface and within the same surface: a mirror is exact in every mode.
TEST_P(GdiStretchMirror, NegativeExtentsMirrorFromTheirOriginPixel)
{
    const MirrorCase &c = GetParam();
    const std::initializer_list<std::string_view> source = {"rgb", "ycm", "#o."};
    // Halftone is included because a 1:1 mirror has nothing to average, so it must give exactly
    // the same pixels as the other modes.
    for (StretchMode mode : {StretchMode::BlackOnWhite, StretchMode::WhiteOnBlack, StretchMode::ColorOnColor, StretchMode::Halftone}) {
        const Surface src = fromGrid(source);
        Surface dst = blank(3, 3);
        dst.stretchMode = mode;
        EXPECT_TRUE(stretchBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
        EXPECT_EQ(grid(dst), grid({c.expected[0], c.expected[1], c.expected[2]})) << c.name << " mode " << int(mode);

        // The in-place run reads and writes one buffer, and must still equal the result from a
        // separate destination surface.
        Surface self = fromGrid(source);
        self.stretchMode = mode;
        stretchBlt(self, c.x, c.y, c.w, c.h, self, c.sx, c.sy, c.sw, c.sh, SRCCOPY);
        EXPECT_EQ(grid(self), grid(dst)) << c.name << " in place, mode " << int(mode);
    }
}

// In source_horizontal, origin 2 with width -3 reads columns 2, 1, 0, so the row "rgb" becomes
// "bgr". In both_negative_cancel, the destination and source mirrors undo each other and the
// picture comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Extents, GdiStretchMirror,
    testing::Values(MirrorCase{"copy", 0, 0, 3, 3, 0, 0, 3, 3, {"rgb", "ycm", "#o."}},
        MirrorCase{"source_horizontal", 0, 0, 3, 3, 2, 0, -3, 3, {"bgr", "mcy", ".o#"}},
        MirrorCase{"source_vertical", 0, 0, 3, 3, 0, 2, 3, -3, {"#o.", "ycm", "rgb"}},
        MirrorCase{"source_both", 0, 0, 3, 3, 2, 2, -3, -3, {".o#", "mcy", "bgr"}},
        MirrorCase{"destination_horizontal", 2, 0, -3, 3, 0, 0, 3, 3, {"bgr", "mcy", ".o#"}},
        MirrorCase{"both_negative_cancel", 2, 2, -3, -3, 2, 2, -3, -3, {"rgb", "ycm", "#o."}}),
    [](const testing::TestParamInfo<MirrorCase> &i) { return std::string(i.param.name); });

// Enlarging replicates pixels: destination d reads source floor(d * sw / dw).
TEST(GdiStretch, EnlargingReplicatesByFloor)
{
    const Surface src = fromGrid({"rg", "by"});
    // Halftone is left out here because it interpolates rather than replicates.
    for (StretchMode mode : {StretchMode::BlackOnWhite, StretchMode::WhiteOnBlack, StretchMode::ColorOnColor}) {
        Surface dst = blank(5, 3);
        dst.stretchMode = mode;
        // Trace for 2 onto 5 columns: d = 0, 1, 2 give 0, 2/5 and 4/5, all floor 0; d = 3, 4 give
        // 6/5 and 8/5, floor 1; hence "rrrgg". Rows 2 onto 3 give 0, 2/3 and 4/3, hence source
        // rows 0, 0, 1.
        stretchBlt(dst, 0, 0, 5, 3, src, 0, 0, 2, 2, SRCCOPY);
        EXPECT_EQ(grid(dst), grid({"rrrgg", "rrrgg", "bbbyy"})) << int(mode);
    }
}

// expected is the two results joined, the 6 onto 3 grid first and the 6 onto 4 grid after it.
struct ShrinkCase {
    StretchMode mode;
    const char *expected;
};

class GdiStretchShrink : public testing::TestWithParam<ShrinkCase> {};

// 6 pixels onto 3, then 6 onto 4 (uneven groups of 1, 2, 1, 2).
TEST_P(GdiStretchShrink, ModesCombineTheDroppedPixels)
{
    const ShrinkCase &c = GetParam();
    const Surface src = fromGrid({".#rbgy"});
    Surface three = blank(3, 1), four = blank(4, 1);
    three.stretchMode = four.stretchMode = c.mode;
    stretchBlt(three, 0, 0, 3, 1, src, 0, 0, 6, 1, SRCCOPY);
    // The groups follow floor(d * 6 / 4) up to floor((d + 1) * 6 / 4) - 1. Destination 0 takes
    // source 0, destination 1 takes sources 1-2, destination 2 takes source 3, and destination 3
    // takes sources 4-5.
    stretchBlt(four, 0, 0, 4, 1, src, 0, 0, 6, 1, SRCCOPY);
    EXPECT_EQ(grid(three) + grid(four), std::string(c.expected));
}

// The first group of the 6 onto 3 result pairs white with black: BlackOnWhite gives black and
// WhiteOnBlack gives white, which tells the AND and OR modes apart.
INSTANTIATE_TEST_SUITE_P(Modes, GdiStretchShrink,
    testing::Values(ShrinkCase{StretchMode::BlackOnWhite, "\n##g\n\n.#bg\n"}, // AND: red & blue = black, green & yellow = green
        ShrinkCase{StretchMode::WhiteOnBlack, "\n.my\n\n.rby\n"},              // OR
        ShrinkCase{StretchMode::ColorOnColor, "\n.rg\n\n.#bg\n"}));           // keeps the first of each group

TEST(GdiStretchHalftone, EqualSizeIsAnExactCopy)
{
    // The fixed seed gives the same random picture on every run, and the 0xFFFFFF mask keeps only
    // the 24 colour bits.
    std::mt19937 random(7);
    Surface src(9, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            setPixel(src, x, y, Colour(random() & 0xFFFFFF));
    Surface dst(9, 5);
    dst.stretchMode = StretchMode::Halftone;
    stretchBlt(dst, 0, 0, 9, 5, src, 0, 0, 9, 5, SRCCOPY);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(getPixel(dst, x, y), getPixel(src, x, y)) << x << "," << y;
}

// Rounding anywhere in the weights would drift a flat colour by one.
TEST(GdiStretchHalftone, FlatColourStaysExactlyItsColour)
{
    const Colour odd = rgb(201, 77, 3);
    // Each row is source width and height, then destination width and height: two shrinks, an
    // enlargement, a shrink in one axis with an enlargement in the other, and a single pixel
    // spread over 6 x 4.
    const int sizes[][4] = {{7, 5, 3, 2}, {3, 3, 10, 7}, {32, 32, 13, 29}, {5, 9, 9, 5}, {1, 1, 6, 4}};
    for (const auto &sz : sizes) {
        Surface src(sz[0], sz[1]);
        fillRect(src, src.rect(), Brush::solid(odd));
        Surface dst(sz[2], sz[3]);
        dst.stretchMode = StretchMode::Halftone;
        stretchBlt(dst, 0, 0, sz[2], sz[3], src, 0, 0, sz[0], sz[1], SRCCOPY);
        for (int y = 0; y < sz[3]; ++y)
            for (int x = 0; x < sz[2]; ++x)
                ASSERT_EQ(getPixel(dst, x, y), odd) << sz[0] << "x" << sz[1] << " -> " << sz[2] << "x" << sz[3] << " at " << x << "," << y;
    }
}

// 4 x 4 onto 2 x 2: each pixel the average of its 2 x 2 block, halves
// rounded up ((2 * sum + 4) div 8).
TEST(GdiStretchHalftone, TwoToOneShrinkAveragesEachBlock)
{
    const int red[4][4] = {{10, 11, 0, 0}, {20, 20, 0, 1}, {1, 1, 255, 255}, {2, 2, 255, 254}};
    Surface src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            setPixel(src, x, y, rgb(red[y][x], 100, 255 - red[y][x]));
    Surface dst(2, 2);
    dst.stretchMode = StretchMode::Halftone;
    // Top-left trace: 10 + 11 + 20 + 20 = 61 and (122 + 4) div 8 = 15. Blue there sums to 4 * 255
    // - 61 = 959, and (1918 + 4) div 8 = 240. The sum 6 gives (12 + 4) div 8 = 2, so 1.5 rounds
    // up.
    stretchBlt(dst, 0, 0, 2, 2, src, 0, 0, 4, 4, SRCCOPY);
    // Sums 61 (15.25), 1 (0.25), 6 (1.5), 1019 (254.75); blue mirrors them.
    EXPECT_EQ(getPixel(dst, 0, 0), rgb(15, 100, 240));
    EXPECT_EQ(getPixel(dst, 1, 0), rgb(0, 100, 255));
    EXPECT_EQ(getPixel(dst, 0, 1), rgb(2, 100, 254));
    EXPECT_EQ(getPixel(dst, 1, 1), rgb(255, 100, 0));
}

// Three onto two: pixel 0 covers source 0 fully and half of source 1.
TEST(GdiStretchHalftone, UnevenShrinkWeighsByOverlap)
{
    Surface src(3, 1);
    setPixel(src, 0, 0, grey(0));
    setPixel(src, 1, 0, grey(90));
    setPixel(src, 2, 0, grey(180));
    Surface dst(2, 1);
    dst.stretchMode = StretchMode::Halftone;
    stretchBlt(dst, 0, 0, 2, 1, src, 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(getPixel(dst, 0, 0), grey(30));  // (2*0 + 90) / 3
    EXPECT_EQ(getPixel(dst, 1, 0), grey(150)); // (90 + 2*180) / 3
}

// Two onto four: bilinear on pixel centres, the ends held.
TEST(GdiStretchHalftone, EnlargingInterpolatesBetweenCentres)
{
    Surface src(2, 1);
    setPixel(src, 0, 0, grey(0));
    setPixel(src, 1, 0, grey(100));
    Surface dst(4, 1);
    dst.stretchMode = StretchMode::Halftone;
    // Destination centre x + 0.5 maps to source position (x + 0.5) * 2 / 4 - 0.5. For x = 1 that
    // is 0.25, a quarter of the way from 0 to 100, giving 25. For x = 0 and x = 3 it is -0.25 and
    // 1.25, which are held at the end pixels.
    stretchBlt(dst, 0, 0, 4, 1, src, 0, 0, 2, 1, SRCCOPY);
    const int expected[] = {0, 25, 75, 100};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(getPixel(dst, x, 0), grey(expected[x])) << x;
}

TEST(GdiStretch, OtherOperationsCombineWithTheDestination)
{
    const Surface src = fromGrid({"ry"});
    Surface dst = fromGrid({"mmmm"});
    // Each source pixel is replicated over two columns and ANDed with the destination pixel. Both
    // halves come out as the grid's r.
    stretchBlt(dst, 0, 0, 4, 1, src, 0, 0, 2, 1, SRCAND);
    EXPECT_EQ(grid(dst), grid({"rrrr"}));
    dst.brush = Brush::solid(rgb(0, 255, 0));
    // Width -2 from x = 3 covers only columns 3 and 2, so columns 0 and 1 keep their SRCAND
    // result.
    stretchBlt(dst, 3, 0, -2, 1, src, 0, 0, 1, 1, PATCOPY); // no source: fills the mirrored extent
    EXPECT_EQ(grid(dst), grid({"rrgg"}));
}

// answer is the value stretchBlt must return for the case.
struct StretchClipCase {
    const char *name;
    int x, y, w, h, sx, sy, sw, sh;
    bool answer;
    const char *expected[4];
};

class GdiStretchClip : public testing::TestWithParam<StretchClipCase> {};

// The source "rg/by" enlarged into a white 4 x 4 surface.
TEST_P(GdiStretchClip, ClipsAndNeverReadsOutsideTheSource)
{
    const StretchClipCase &c = GetParam();
    const Surface src = fromGrid({"rg", "by"});
    // Halftone runs every case only for its return value; the pixel grid is compared in
    // BlackOnWhite alone.
    for (StretchMode mode : {StretchMode::BlackOnWhite, StretchMode::Halftone}) {
        Surface dst = blank(4, 4);
        dst.stretchMode = mode;
        EXPECT_EQ(stretchBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh, SRCCOPY), c.answer) << c.name;
        if (mode == StretchMode::BlackOnWhite) {
            EXPECT_EQ(grid(dst), grid({c.expected[0], c.expected[1], c.expected[2], c.expected[3]})) << c.name;
        }
    }
}

// In left_top each source pixel covers 2 x 2 destination pixels from -2, so only the bottom-right
// source pixel lands inside the surface. huge_destination spans x from INT_MIN to INT_MIN +
// INT_MAX = -1, wholly left of the surface, and still returns true. Its mirrored form spans
// columns 0 and up, where the last source pixel in each axis is read. source_mirrored_outside
// reads columns 2, 1, 0, -1, and columns whose source lies outside stay untouched.
INSTANTIATE_TEST_SUITE_P(Edges, GdiStretchClip,
    testing::Values(StretchClipCase{"left_top", -2, -2, 4, 4, 0, 0, 2, 2, true, {"yy..", "yy..", "....", "...."}},
        StretchClipCase{"right_bottom", 2, 2, 4, 4, 0, 0, 2, 2, true, {"....", "....", "..rr", "..rr"}},
        StretchClipCase{"source_half_outside", 0, 0, 4, 4, 1, 1, 2, 2, true, {"yy..", "yy..", "....", "...."}},
        StretchClipCase{"source_mirrored_outside", 0, 0, 4, 2, 2, 0, -4, 1, true, {".gr.", ".gr.", "....", "...."}},
        StretchClipCase{"huge_destination", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 2, 2, true, {"....", "....", "....", "...."}},
        StretchClipCase{"huge_mirrored_destination", INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 0, 2, 2, true, {"yyyy", "yyyy", "yyyy", "yyyy"}},
        StretchClipCase{"huge_source", 0, 0, 4, 4, INT_MIN, INT_MIN, INT_MAX, INT_MAX, true, {"....", "....", "....", "...."}},
        StretchClipCase{"huge_mirrored_source", 0, 0, 4, 4, INT_MAX, INT_MAX, INT_MIN, INT_MIN, true, {"....", "....", "....", "...."}},
        StretchClipCase{"zero_width", 0, 0, 0, 4, 0, 0, 2, 2, false, {"....", "....", "....", "...."}},
        StretchClipCase{"zero_source_height", 0, 0, 4, 4, 0, 0, 2, 0, false, {"....", "....", "....", "...."}}),
    [](const testing::TestParamInfo<StretchClipCase> &i) { return std::string(i.param.name); });

// The canvas repaint: a 32 x 32 picture enlarged 13 times by a plain copy.
TEST(GdiStretch, CanvasEnlargementMatchesTheFloorRule)
{
    // 416 = 32 * 13, so x * 32 / 416 is x / 13 rounded down. The canvas keeps the default
    // BlackOnWhite mode, and the x ^ y blue channel makes neighbouring source pixels differ.
    Surface src(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(src, x, y, rgb(x * 8, y * 8, (x ^ y) & 0xFF));
    Surface canvas(416, 416);
    stretchBlt(canvas, 0, 0, 416, 416, src, 0, 0, 32, 32, SRCCOPY);
    for (int y = 0; y < 416; y += 7)
        for (int x = 0; x < 416; x += 5)
            ASSERT_EQ(getPixel(canvas, x, y), getPixel(src, x * 32 / 416, y * 32 / 416)) << x << "," << y;
}

} // namespace
