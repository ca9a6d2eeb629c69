/*
 * Tests how a 32×32 Surface is turned into device-independent bitmap bytes at 1, 4, 8 and 24 bits
 * per pixel and back, and into raw top-down BGR bytes and back. A helper builds pictures from one
 * coloured top row over a uniform fill. The tests pin chosen entries of the tables systemPalette
 * returns and check nearestSystemIndex against fixed cases and against a plain search. They then
 * check the row stride, row order and bit packing of getDIBits, and that setDIBits gives back
 * every pixel whose colour is a table entry.
 */
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using namespace platform::gdi;

namespace {

// The aggregate takes blue, green, red, then a zero byte, so q(128, 0, 0) builds {0, 0, 128, 0}; q
// lets the expectations read in red, green, blue order.
RgbQuad q(int r, int g, int b) { return RgbQuad{std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), 0}; }

// The whole surface is filled with `rest` before the first row is written, so the listed colours
// overwrite the fill from x = 0 rightwards.
Surface picture(std::initializer_list<Colour> firstRow, Colour rest = kWhite)
{
    Surface s(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(s, x, y, rest);
    int x = 0;
    for (Colour c : firstRow)
        setPixel(s, x++, 0, c);
    return s;
}

TEST(DibTables, PinnedEntries)
{
    // Table sizes are 1 << depth: 2, 16 and 256 entries.
    const auto p1 = systemPalette(1);
    ASSERT_EQ(p1.size(), 2u);
    EXPECT_EQ(p1[0], q(0, 0, 0));
    EXPECT_EQ(p1[1], q(255, 255, 255));

    const auto p4 = systemPalette(4);
    ASSERT_EQ(p4.size(), 16u);
    EXPECT_EQ(p4[1], q(128, 0, 0));
    EXPECT_EQ(p4[4], q(0, 0, 128));
    EXPECT_EQ(p4[7], q(128, 128, 128));
    EXPECT_EQ(p4[8], q(192, 192, 192));
    EXPECT_EQ(p4[9], q(255, 0, 0));
    EXPECT_EQ(p4[15], q(255, 255, 255));

    const auto p8 = systemPalette(8);
    ASSERT_EQ(p8.size(), 256u);
    EXPECT_EQ(p8[8], q(192, 220, 192));
    EXPECT_EQ(p8[9], q(166, 202, 240));
    EXPECT_EQ(p8[10], q(64, 32, 0));
    EXPECT_EQ(p8[245], q(160, 192, 192)); // 245 = 0b11110101
    EXPECT_EQ(p8[246], q(255, 251, 240));
    EXPECT_EQ(p8[247], q(160, 160, 164));
    EXPECT_EQ(p8[255], q(255, 255, 255));
    // At 24 bits pixels hold their colour directly, so there is no table.
    EXPECT_TRUE(systemPalette(24).empty());
}

// `name` becomes the test's suffix through the naming lambda below; `index` is the table entry
// expected at `bitCount`.
struct NearestCase {
    const char *name;
    Colour colour;
    int bitCount;
    int index;
};

class DibNearest : public testing::TestWithParam<NearestCase> {};

TEST_P(DibNearest, Index)
{
    EXPECT_EQ(nearestSystemIndex(GetParam().colour, GetParam().bitCount), GetParam().index);
}

// Mono threshold by squared distance: 127 grey is 3·127² = 48387 from black and 3·128² = 49152
// from white, so index 0; 128 grey is the other way round, so index 1.
INSTANTIATE_TEST_SUITE_P(
    Reduction, DibNearest,
    testing::Values(NearestCase{"monoDarkGreyIsBlack", rgb(127, 127, 127), 1, 0},
                    NearestCase{"monoMidGreyIsWhite", rgb(128, 128, 128), 1, 1},
                    // Equally far from grey (7) and silver (8): the lower index.
                    NearestCase{"vgaTieTakesLowerIndex", rgb(160, 160, 160), 4, 7},
                    NearestCase{"vgaNearWhite", rgb(0xFE, 0xFF, 0xFF), 4, 15},
                    NearestCase{"vgaSilver", rgb(190, 190, 190), 4, 8},
                    NearestCase{"paletteNearWhite", rgb(0xFE, 0xFF, 0xFF), 8, 255},
                    NearestCase{"paletteExactCube", rgb(224, 224, 128), 8, 191},
                    // (3,3,3) is cut to (4,4,4) first: still black.
                    NearestCase{"paletteCutKeepsBlack", rgb(3, 3, 3), 8, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The 16-colour reduction searched plainly: least squared distance, the
// lower index on a tie.
int plainNearest4(int r, int g, int b)
{
    const auto table = systemPalette(4);
    // The start of 1 << 30 is above the largest distance, 3·255² = 195075, so entry 0 is always
    // taken first; the strict < below keeps the lower index on a tie.
    int best = 0, bestDistance = 1 << 30;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int dr = r - table[i].red, dg = g - table[i].green, db = b - table[i].blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// Colours on both sides of every 8-value step and between, where the
// reduction may answer without searching, and the halfway values where
// two entries tie.
TEST(DibNearest, SixteenColoursSameAsAPlainSearch)
{
    // Multiples of 8 and the offsets 3 and 7 within each step give 96 values, so 96³ = 884736
    // colours are compared; ASSERT stops at the first mismatch and prints its r, g, b.
    std::vector<int> values;
    for (int v = 0; v < 256; ++v)
        if (v % 8 == 0 || v % 8 == 3 || v % 8 == 7 || v == 64 || v == 96 || v == 160 || v == 191 || v == 224)
            values.push_back(v);
    for (int r : values)
        for (int g : values)
            for (int b : values)
                ASSERT_EQ(nearestSystemIndex(rgb(r, g, b), 4), plainNearest4(r, g, b)) << r << "," << g << "," << b;
}

TEST(DibBits, StrideIsPaddedToWords)
{
    // Stride is the row's bytes rounded up to a multiple of 4: 33 pixels at 1 bit need 5 bytes,
    // giving 8; 3 at 8 bits need 3, giving 4; 5 at 24 bits need 15, giving 16.
    EXPECT_EQ(dibStride(32, 1), 4);
    EXPECT_EQ(dibStride(33, 1), 8);
    EXPECT_EQ(dibStride(32, 4), 16);
    EXPECT_EQ(dibStride(3, 8), 4);
    EXPECT_EQ(dibStride(32, 24), 96);
    EXPECT_EQ(dibStride(5, 24), 16);
}

TEST(DibBits, RowsBottomUpAndPixelOrderWithinBytes)
{
    // Top row: red, black, white ...; the rest of the picture white.
    const Surface s = picture({rgb(255, 0, 0), kBlack, kWhite}, kWhite);
    const DibBits d24 = getDIBits(s, 24);
    // 96 bytes per row × 32 rows = 3072; each pixel is stored blue, green, red, so red reads 0, 0,
    // 255, and bits[0] is the bottom row's white.
    ASSERT_EQ(d24.bits.size(), 3072u);
    // The file's last row is the picture's top row.
    const std::size_t top = 31 * 96;
    EXPECT_EQ(d24.bits[top + 0], 0);
    EXPECT_EQ(d24.bits[top + 1], 0);
    EXPECT_EQ(d24.bits[top + 2], 255);
    EXPECT_EQ(d24.bits[0], 255);

    const DibBits d4 = getDIBits(s, 4);
    ASSERT_EQ(d4.palette.size(), 16u);
    // Stride 16; each byte packs two pixels, so the second byte holds two whites, 15 and 15.
    EXPECT_EQ(d4.bits[31 * 16 + 0], 0x90); // red (9) left in the high nibble, black (0)
    EXPECT_EQ(d4.bits[31 * 16 + 1], 0xFF);

    const DibBits d1 = getDIBits(s, 1);
    // Stride 4, leftmost pixel in bit 7: red is 255² from black and 2·255² from white, so 0; black
    // 0; the six whites are 1.
    EXPECT_EQ(d1.bits[31 * 4 + 0], 0b0011'1111); // red and black are nearer black
    EXPECT_EQ(d1.bits[0], 0xFF);

    const DibBits d8 = getDIBits(s, 8);
    // One byte per pixel, stride 32; red reduces to entry 249 here.
    EXPECT_EQ(d8.bits[31 * 32 + 0], 249);
    EXPECT_EQ(d8.bits[31 * 32 + 1], 0);
    EXPECT_EQ(d8.bits[31 * 32 + 2], 255);
}

class DibRoundTrip : public testing::TestWithParam<int> {};

TEST_P(DibRoundTrip, TableColoursComeBackExactly)
{
    const int depth = GetParam();
    const auto table = systemPalette(depth);
    Surface s(32, 32);
    // Each table entry in turn is used, so every colour written is exactly representable; at 24
    // bits the table is empty and the arbitrary pattern from p is kept.
    for (int p = 0; p < 1024; ++p) {
        Colour c = rgb(p & 0xFF, (p * 7) & 0xFF, (p * 13) & 0xFF);
        if (!table.empty()) {
            const RgbQuad &e = table[std::size_t(p) % table.size()];
            c = rgb(e.red, e.green, e.blue);
        }
        setPixel(s, p % 32, p / 32, c);
    }
    const DibBits dib = getDIBits(s, depth);
    Surface back(32, 32);
    ASSERT_TRUE(setDIBits(back, depth, dib.bits, dib.palette));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(getPixel(back, x, y), getPixel(s, x, y)) << x << "," << y;
    // Data one byte shorter than getDIBits produced is refused.
    EXPECT_FALSE(setDIBits(back, depth, std::span(dib.bits).first(dib.bits.size() - 1), dib.palette));
}

INSTANTIATE_TEST_SUITE_P(Depths, DibRoundTrip, testing::Values(1, 4, 8, 24));

TEST(DibBits, BadDepthGivesNothing)
{
    Surface s(32, 32);
    EXPECT_TRUE(getDIBits(s, 16).bits.empty());
    std::vector<std::uint8_t> bits(4096);
    // 4096 bytes would fill 32×32 pixels at 4 bytes each, so the refusal comes from the depth, not
    // the size.
    EXPECT_FALSE(setDIBits(s, 32, bits, {}));
}

TEST(BitmapBits, TopDownBgrBothWays)
{
    const Surface s = picture({rgb(1, 2, 3)}, rgb(9, 8, 7));
    const auto raw = getBitmapBits(s);
    // No row padding here: 32 × 32 × 3 = 3072, top row first; raw[3] is the second pixel's blue,
    // 7.
    ASSERT_EQ(raw.size(), 3072u);
    EXPECT_EQ(raw[0], 3);
    EXPECT_EQ(raw[1], 2);
    EXPECT_EQ(raw[2], 1);
    EXPECT_EQ(raw[3], 7);
    Surface back(32, 32);
    setBitmapBits(back, raw);
    EXPECT_EQ(getPixel(back, 0, 0), rgb(1, 2, 3));
    EXPECT_EQ(getPixel(back, 31, 31), rgb(9, 8, 7));
    // Short data sets only the whole pixels it holds.
    Surface partial(32, 32);
    // Five bytes hold one whole pixel and two bytes of the next.
    setBitmapBits(partial, std::span(raw).first(5));
    EXPECT_EQ(getPixel(partial, 0, 0), rgb(1, 2, 3));
    // The second pixel keeps a new Surface's colour, black.
    EXPECT_EQ(getPixel(partial, 1, 0), kBlack);
}

} // namespace
