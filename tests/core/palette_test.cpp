/*
 * Checks the palette code on 32 by 32 test pictures. GetDIBitsAndPalette gives the pixels as 8-bit
 * indices or 24-bit bytes. QuantizeHigh and QuantizeExtreme each build a 256-entry table from the
 * colours they meet and write one index per pixel, in bottom-up rows. FindNearestPaletteIndex
 * picks an entry by the smallest sum of channel differences and breaks ties with a crosswise sum.
 * The fast nearest match and QuantizeExtreme are held against plain oracles written below, on many
 * random tables and pictures.
 */
#include "core/palette.h"

#include "test_pictures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>

using namespace core;
using platform::rgb;
using platform::gdi::getPixel;

namespace {

using Indices = std::array<std::uint8_t, 1024>;
using Table = std::array<RgbQuad, 256>;

// Takes its arguments in red, green, blue order but stores blue first, with the fourth byte zero,
// so its results compare equal to table entries whose fourth byte is zero.
RgbQuad q(int r, int g, int b) { return RgbQuad{std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), 0}; }

// Maps a top-down pixel of a 32 by 32 picture to its place in bottom-up rows, where row y is
// stored as row 31 - y: (0, 0) gives 992 and (5, 31) gives 5.
int bottomUp(int x, int y) { return (31 - y) * 32 + x; }

TEST(GetDIBitsAndPalette, PlusFiftyGivesTopDownRowsAndTheDepth)
{
    Surface s = testpics::filled(platform::kWhite);
    platform::gdi::setPixel(s, 0, 0, platform::kBlack);
    // 3072 bytes is 32 * 32 * 3, enough for the 24-bit form.
    std::array<std::uint8_t, 3072> bits{};
    Table palette{};
    // 58 is 8 plus 50; the call is expected to write the plain depth 8 back.
    int depth = 58;
    ASSERT_TRUE(GetDIBitsAndPalette(bits, depth, s, palette));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(bits[0], 0);   // top-left black comes first
    EXPECT_EQ(bits[1], 255);
    EXPECT_EQ(bits[31 * 32], 255);
    // The picture holds only white and black, yet entry 249 is expected to be pure red, so the
    // table is filled whatever the picture shows.
    EXPECT_EQ(palette[249], q(255, 0, 0));

    depth = 8;
    ASSERT_TRUE(GetDIBitsAndPalette(bits, depth, s, palette));
    EXPECT_EQ(bits[31 * 32], 0); // bottom-up: the top row is last
}

TEST(GetDIBitsAndPalette, TwentyFourBitsLeavesThePaletteAlone)
{
    const Surface s = testpics::filled(rgb(1, 2, 3));
    std::array<std::uint8_t, 3072> bits{};
    Table palette{};
    palette[0] = q(9, 9, 9);
    int depth = 24;
    ASSERT_TRUE(GetDIBitsAndPalette(bits, depth, s, palette));
    EXPECT_EQ(palette[0], q(9, 9, 9));
    // The 24-bit bytes run blue, green, red, so colour (1, 2, 3) starts with 3.
    EXPECT_EQ(bits[0], 3);
    EXPECT_EQ(bits[2], 1);
    // 100 bytes is less than the 3072 a 24-bit picture needs, so the call must fail.
    std::array<std::uint8_t, 100> tooSmall{};
    EXPECT_FALSE(GetDIBitsAndPalette(tooSmall, depth, s, palette));
    // A depth of 16 is refused even with a buffer that is large enough.
    depth = 16;
    EXPECT_FALSE(GetDIBitsAndPalette(bits, depth, s, palette));
}

TEST(QuantizeHigh, ExactlyTwoHundredFiftySixColoursAllKeepTheirOwnEntry)
{
    // The expected index p % 256 means the colour first met at scan position k takes entry k, so
    // the picture repeats its 256 colours in scan order.
    const Surface s = testpics::distinctColours(256);
    Indices bits{};
    Table palette{};
    QuantizeHigh(bits, s, palette);
    for (int p = 0; p < 1024; ++p) {
        const int x = p % 32, y = p / 32;
        const int index = bits[std::size_t(bottomUp(x, y))];
        ASSERT_EQ(index, p % 256) << p;
        const RgbQuad &e = palette[std::size_t(index)];
        ASSERT_EQ(rgb(e.red, e.green, e.blue), getPixel(s, x, y));
    }
}

TEST(QuantizeHigh, TheTwoHundredFiftySeventhColourFallsOnEntryZero)
{
    // With 257 colours the table is full after 256. Pixel 256, at (0, 8), carries colour 256 and
    // must fall on entry 0. Pixel 257 carries colour 0 again and also gets entry 0.
    const Surface s = testpics::distinctColours(257);
    Indices bits{};
    Table palette{};
    QuantizeHigh(bits, s, palette);
    for (int p = 0; p < 1024; ++p) {
        const int colour = p % 257;
        ASSERT_EQ(bits[std::size_t(bottomUp(p % 32, p / 32))], colour == 256 ? 0 : colour) << p;
    }
    EXPECT_EQ(rgb(palette[0].red, palette[0].green, palette[0].blue), getPixel(s, 0, 0));
}

TEST(PaletteMethods, AllBlackGivesEntryZeroEverywhere)
{
    const Surface s = testpics::filled(platform::kBlack);
    for (auto method : {&QuantizeHigh, &QuantizeExtreme}) {
        Indices bits{};
        // Starting from 7 shows that every index is really written, not just left at zero.
        bits.fill(7);
        Table palette{};
        // A value set in an entry that no colour reaches must survive the call.
        palette[3] = q(1, 1, 1);
        method(bits, s, palette);
        for (auto b : bits)
            ASSERT_EQ(b, 0);
        EXPECT_EQ(palette[0], q(0, 0, 0));
        EXPECT_EQ(palette[3], q(1, 1, 1)); // entries never filled are left alone
    }
}

TEST(QuantizeExtreme, FewColoursGatheredInPassOrderAndMappedExactly)
{
    // Colour A at pixel 1 only, B at pixel 2 only, C everywhere else: the
    // first pass (pixels 0, 4, 8 ...) meets only C, then A, then B.
    Surface s = testpics::filled(rgb(10, 20, 30));
    platform::gdi::setPixel(s, 1, 0, rgb(1, 2, 3));
    platform::gdi::setPixel(s, 2, 0, rgb(4, 5, 6));
    Indices bits{};
    Table palette{};
    QuantizeExtreme(bits, s, palette);
    EXPECT_EQ(palette[0], q(10, 20, 30));
    EXPECT_EQ(palette[1], q(1, 2, 3));
    EXPECT_EQ(palette[2], q(4, 5, 6));
    // Only three colours are gathered, so entry 3 keeps the zero it started with.
    EXPECT_EQ(palette[3], q(0, 0, 0));
    EXPECT_EQ(bits[std::size_t(bottomUp(1, 0))], 1);
    EXPECT_EQ(bits[std::size_t(bottomUp(2, 0))], 2);
    EXPECT_EQ(bits[std::size_t(bottomUp(0, 0))], 0);
}

struct NearestCase {
    const char *name;
    // The first three entries come from the case, and entries 3 to 255 stay black.
    std::array<RgbQuad, 3> entries; // the rest of the table is black
    int r, g, b;
    int expected;
};

class Nearest : public testing::TestWithParam<NearestCase> {};

TEST_P(Nearest, Index)
{
    Table palette{};
    for (std::size_t i = 0; i < 3; ++i)
        palette[i] = GetParam().entries[i];
    const auto &c = GetParam();
    EXPECT_EQ(FindNearestPaletteIndex(palette, std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)), c.expected);
}

// In blackTail every black entry from 3 to 255 ties on both sums, so the lowest one, 3, is kept.
INSTANTIATE_TEST_SUITE_P(
    Ties, Nearest,
    testing::Values(
        // Sums 10 and 10; crosswise 30 and 10: entry 1.
        NearestCase{"crosswiseBreaksTie", {q(0, 10, 0), q(10, 0, 0), q(200, 200, 200)}, 10, 10, 0, 1},
        // Equal crosswise sums too: the lower index stays.
        NearestCase{"equalCrosswiseKeepsLower", {q(20, 20, 20), q(20, 20, 20), q(200, 200, 200)}, 10, 10, 10, 0},
        NearestCase{"exact", {q(1, 1, 1), q(50, 60, 70), q(200, 200, 200)}, 50, 60, 70, 1},
        // Black entries never gathered take part in the match.
        NearestCase{"blackTail", {q(255, 255, 255), q(200, 200, 200), q(150, 150, 150)}, 5, 5, 5, 3}),
    [](const auto &info) { return std::string(info.param.name); });

// The match written plainly, as an oracle for the fast one.
std::uint8_t plainNearest(const Table &palette, int r, int g, int b)
{
    // 1000 is above the largest possible sum of 3 * 255 = 765, so entry 0 always takes the lead
    // first.
    int best = 0, bestSum = 1000;
    for (int i = 0; i < 256; ++i) {
        const RgbQuad &e = palette[std::size_t(i)];
        const int sum = std::abs(g - e.green) + std::abs(r - e.red) + std::abs(b - e.blue);
        // A strict less-than keeps the earlier index when a later entry only equals the best sum.
        if (sum < bestSum) {
            best = i;
            bestSum = sum;
        } else if (sum == bestSum) {
            const RgbQuad &o = palette[std::size_t(best)];
            // The crosswise sum sets the target's green against the entry's red, blue against
            // green and red against blue. It is used only when the plain sums are equal; if it
            // ties as well, the earlier index stays.
            const int ci = std::abs(g - e.red) + std::abs(b - e.green) + std::abs(r - e.blue);
            const int co = std::abs(g - o.red) + std::abs(b - o.green) + std::abs(r - o.blue);
            if (ci < co)
                best = i;
        }
    }
    return std::uint8_t(best);
}

// Random tables, some with few values a channel so that sums and crosswise
// sums tie often, some full, some with a black tail; extreme channels.
TEST(FindNearestPaletteIndex, SameAsThePlainMatch)
{
    // A fixed seed makes every table and colour the same on each run.
    std::mt19937 gen(5);
    // A range of 2 gives channels of only 0 or 1, so many entries coincide and ties are common.
    const int ranges[] = {256, 4, 16, 2};
    for (int t = 0; t < 80; ++t) {
        const int range = ranges[t % 4];
        // Every third table is full. The others fill 0 to 256 entries and leave the rest black.
        const int filled = t % 3 == 0 ? 256 : int(gen() % 257);
        Table palette{};
        for (int i = 0; i < filled; ++i)
            palette[std::size_t(i)] = q(int(gen() % range), int(gen() % range), int(gen() % range));
        for (int k = 0; k < 300; ++k) {
            // The first eight colours are the corners of the colour cube, one bit for each
            // channel: k = 5 gives (255, 0, 255).
            const int r = k < 8 ? (k & 1) * 255 : int(gen() % range);
            const int g = k < 8 ? ((k >> 1) & 1) * 255 : int(gen() % range);
            const int b = k < 8 ? ((k >> 2) & 1) * 255 : int(gen() % range);
            ASSERT_EQ(FindNearestPaletteIndex(palette, std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)),
                      plainNearest(palette, r, g, b))
                << "table " << t << " colour " << r << "," << g << "," << b;
        }
    }
}

// The method written plainly, as an oracle for the fast one.
void plainExtreme(Indices &bits, const Surface &s, Table &palette)
{
    // The raw bytes are read three to a pixel as blue, green, red, in top-down order.
    const auto raw = platform::gdi::getBitmapBits(s);
    int last = -1;
    // Pass k visits pixels k, k + 4, k + 8 and so on. A colour not yet in the table gets the next
    // entry, and gathering stops once entry 255 is used.
    for (int pass = 0; pass < 4 && last < 255; ++pass)
        for (int p = pass; p < 1024 && last < 255; p += 4) {
            const std::uint8_t b = raw[std::size_t(3 * p)], g = raw[std::size_t(3 * p + 1)], r = raw[std::size_t(3 * p + 2)];
            bool found = false;
            for (int i = 0; i <= last && !found; ++i)
                found = palette[std::size_t(i)].red == r && palette[std::size_t(i)].green == g && palette[std::size_t(i)].blue == b;
            if (!found)
                palette[std::size_t(++last)] = q(r, g, b);
        }
    // Every pixel is then matched against the whole table, including black entries that were never
    // gathered.
    for (int p = 0; p < 1024; ++p) {
        const int b = raw[std::size_t(3 * p)], g = raw[std::size_t(3 * p + 1)], r = raw[std::size_t(3 * p + 2)];
        // This is the same row flip as bottomUp.
        bits[std::size_t((31 - p / 32) * 32 + p % 32)] = plainNearest(palette, r, g, b);
    }
}

TEST(QuantizeExtreme, SameAsThePlainMethodOnRandomPictures)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Few colours, just over 256, and all different; small channel
        // ranges make ties common.
        const int colours[] = {0, 100, 300, 40};
        // colours[seed % 4] chooses how many colours the random picture has.
        Surface s = testpics::random(seed, colours[seed % 4]);
        // On every fifth seed, each pixel keeps its top byte whole but only the low four bits of
        // each other byte, so those channels lie in 0 to 15 and ties become frequent.
        if (seed % 5 == 0)
            for (int p = 0; p < 1024; ++p)
                s.bits()[p] &= 0xFF0F0F0Fu;
        Indices fast{}, plain{};
        Table fastPalette{}, plainPalette{};
        QuantizeExtreme(fast, s, fastPalette);
        plainExtreme(plain, s, plainPalette);
        // Both the gathered table and the indices must match the oracle exactly.
        ASSERT_EQ(fastPalette, plainPalette) << "seed " << seed;
        ASSERT_EQ(fast, plain) << "seed " << seed;
    }
}

} // namespace
