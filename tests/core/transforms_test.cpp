/*
 * Checks the core pixel transforms on small pictures drawn as character grids, one character a
 * pixel. draw turns a Grid into a Surface through colourOf, and render turns a Surface back into a
 * Grid through charOf, so each expectation can be written as rows of letters. The parameterised
 * suites carry a case name. PrintTo prints that name in failure messages, and the last argument of
 * each instantiation uses it as the test name. A '?' in a rendering marks a colour the legend
 * cannot name, such as the product of a tint.
 */
#include "core/transforms.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace core;
using platform::rgb;
using platform::gdi::getPixel;
using platform::gdi::setPixel;

namespace {

// Pictures drawn one character a pixel: '.' white, 'k' black, 'H' the
// classic highlight colour, 'n' a near white, letters a to h colours of
// their own; '?' in a rendering is a colour the legend does not know.
using Grid = std::vector<std::string>;

// The colour that ZigzagBlt is expected to combine into lit squares when the surface does not
// supply its own highlight.
constexpr Colour kHighlight = rgb(0, 0, 128);
// Kept in the legend as 'n' so that a colour close to white renders as its own character instead
// of being taken for '.'.
constexpr Colour kNearWhite = 0xFEFFFF;

// Every character outside the four named ones goes through the letter formula. For example, 'c'
// gives rgb(70, 90, 46). Each letter from a to h has a different red channel, so the letters never
// collide.
Colour colourOf(char c)
{
    switch (c) {
    case '.': return platform::kWhite;
    case 'k': return platform::kBlack;
    case 'H': return kHighlight;
    case 'n': return kNearWhite;
    default: return rgb(20 * (c - 'a') + 30, 90, 40 + 3 * (c - 'a'));
    }
}

// Searches the legend in a fixed order and returns the first character whose colour matches
// exactly. Any other colour gives '?'.
char charOf(Colour colour)
{
    for (char c : std::string(".kHnabcdefgh"))
        if (colourOf(c) == colour)
            return c;
    return '?';
}

// The width comes from the first row. at() throws on an empty grid or on a later row shorter than
// the first, instead of reading past the string.
Surface draw(const Grid &rows)
{
    Surface s(int(rows.at(0).size()), int(rows.size()));
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            setPixel(s, x, y, colourOf(rows[std::size_t(y)].at(std::size_t(x))));
    return s;
}

// The inverse of draw for legend colours, so render(draw(g)) == g for any grid built from
// ".kHnabcdefgh".
Grid render(const Surface &s)
{
    Grid rows;
    for (int y = 0; y < s.height(); ++y) {
        std::string row;
        for (int x = 0; x < s.width(); ++x)
            row += charOf(getPixel(s, x, y));
        rows.push_back(row);
    }
    return rows;
}

TEST(TransformSplitRGB, TakesTheRawBytesApart)
{
    // Each channel is listed in the order SplitRGB returns it: red first, from the lowest byte of
    // the raw value.
    struct Case {
        Colour colour;
        RGBTriple channels;
    };
    const Case cases[] = {
        {0x00336699, {0x99, 0x66, 0x33}},
        {platform::kWhite, {255, 255, 255}},
        {platform::kBlack, {0, 0, 0}},
        // A system colour is not looked up: its low bytes come out.
        {platform::kSystemColourFlag | 15, {15, 0, 0}},
    };
    // The colour is streamed in hex so that a failure shows the raw value.
    for (const Case &c : cases)
        EXPECT_EQ(SplitRGB(c.colour), c.channels) << std::hex << c.colour;
}

// Row shear. The source and the destination are separate pictures unless
// `inPlace`; the destination starts as all 'k' so untouched pixels show.
struct TirageCase {
    const char *name;
    Grid source;
    // x and y place the area at the same spot in the source and in the destination. w and h size
    // the area. shift is the distance that even rows move right and odd rows move left.
    int x, y, w, h, shift;
    bool wrap;
    Grid expected;
    // When this is set, source and target are the same Surface, so each row is read and written in
    // one picture.
    bool inPlace = false;
    friend void PrintTo(const TirageCase &c, std::ostream *os) { *os << c.name; }
};

class TransformTirage : public ::testing::TestWithParam<TirageCase> {};

TEST_P(TransformTirage, ShiftsEvenRowsRightAndOddRowsLeft)
{
    const TirageCase &c = GetParam();
    Surface source = draw(c.source);
    // In-place cases never use dest, so it stays an empty Surface.
    Surface dest = c.inPlace ? Surface() : draw(Grid(c.source.size(), std::string(c.source[0].size(), 'k')));
    Surface &target = c.inPlace ? source : dest;
    // Sizes and shift go in as 16-bit values, so these casts are the range TirageBlt accepts.
    EXPECT_TRUE(TirageBlt(source, c.x, c.y, std::int16_t(c.w), std::int16_t(c.h), std::int16_t(c.shift), target, c.wrap));
    EXPECT_EQ(render(target), c.expected);
}

// Rows are counted from the top of the area. In OnlyTheAreaAtItsOwnPlace, area row 0 (picture y 1)
// holds "bcd" and shifts right to ".bc", and area row 1 shifts left to "cd.". In
// WrapCountsRowsFromTheAreasTop, "bcde" shifted right by 3 with wrap gives "cdeb", and the odd row
// shifted left gives "ebcd".
INSTANTIATE_TEST_SUITE_P(Cases, TransformTirage, ::testing::Values(
    TirageCase{"NoShiftCopies", {"abcd", "efgh", "hgfe"}, 0, 0, 4, 3, 0, false,
               {"abcd", "efgh", "hgfe"}},
    // The odd last row is an even row: it moves right.
    TirageCase{"WhiteFillsTheVacatedEnds", {"abcd", "efgh", "hgfe"}, 0, 0, 4, 3, 1, false,
               {".abc", "fgh.", ".hgf"}},
    TirageCase{"WrapBringsPixelsRound", {"abcd", "efgh", "hgfe"}, 0, 0, 4, 3, 1, true,
               {"dabc", "fghe", "ehgf"}},
    TirageCase{"OnlyTheAreaAtItsOwnPlace", {"abcde", "abcde", "abcde", "abcde"}, 1, 1, 3, 2, 1, false,
               {"kkkkk", "k.bck", "kcd.k", "kkkkk"}},
    TirageCase{"WrapCountsRowsFromTheAreasTop", {"abcde", "abcde", "abcde"}, 1, 1, 4, 2, 3, true,
               {"kkkkk", "kcdeb", "kebcd"}},
    // Beyond the width: without wrap every row is white, with it the shift
    // counts modulo the width.
    TirageCase{"ShiftOfTheWidthOrMoreLeavesWhite", {"abc", "def"}, 0, 0, 3, 2, 7, false,
               {"...", "..."}},
    TirageCase{"WrapTakesTheShiftModuloTheWidth", {"abc", "def"}, 0, 0, 3, 2, 4, true,
               {"cab", "efd"}},
    TirageCase{"NegativeShiftMovesEvenRowsLeft", {"abcd", "efgh"}, 0, 0, 4, 2, -1, false,
               {"bcd.", ".efg"}},
    TirageCase{"NegativeShiftWraps", {"abcd", "efgh"}, 0, 0, 4, 2, -1, true,
               {"bcda", "hefg"}},
    // Pixels from beyond the source read as white; pixels beyond the
    // destination are dropped.
    TirageCase{"AreaPastTheRightEdge", {"abc", "def"}, 1, 0, 4, 2, 1, true,
               {"k.b", "kf."}},
    TirageCase{"InPlaceReadsEachRowBeforeWritingIt", {"abcd", "efgh", "abcd"}, 0, 0, 4, 3, 2, false,
               {"..ab", "gh..", "..ab"}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// A width or height of zero or below returns false before any pixel is written. Each pass starts
// from a fresh all-'k' destination, so any stray write would show.
TEST(TransformTirage, EmptyAreaAnswersFalseAndDrawsNothing)
{
    const Surface source = draw({"ab", "cd"});
    for (auto [w, h] : {std::pair{0, 2}, {2, 0}, {-3, 2}, {2, -1}}) {
        Surface dest = draw({"kk", "kk"});
        EXPECT_FALSE(TirageBlt(source, 0, 0, std::int16_t(w), std::int16_t(h), 1, dest, false)) << w << "x" << h;
        EXPECT_EQ(render(dest), (Grid{"kk", "kk"}));
    }
}

// The first call puts the area far outside both surfaces. The second starts left of the picture
// with a shift well beyond the width and no wrap, so every pixel it covers turns white. Both calls
// must return true without touching memory outside the 3 x 2 surfaces.
TEST(TransformTirage, ExtremeNumbersStayInsideTheSurfaces)
{
    const Surface source = draw({"abc", "def"});
    Surface dest = draw({"kkk", "kkk"});
    EXPECT_TRUE(TirageBlt(source, INT_MAX - 2, INT_MIN + 1, SHRT_MAX, SHRT_MAX, SHRT_MIN, dest, true));
    EXPECT_TRUE(TirageBlt(source, -5, 0, SHRT_MAX, 2, SHRT_MAX, dest, false));
    EXPECT_EQ(render(dest), (Grid{"...", "..."}));
}

// One-pixel case: the source pixel, the destination pixel under it, the tint, and the destination
// colour expected afterwards.
struct NocturnePixel {
    Colour source;
    Colour dest;
    Colour tint;
    Colour expected;
    friend void PrintTo(const NocturnePixel &c, std::ostream *os)
    {
        *os << std::hex << "source " << c.source << " over " << c.dest << " tint " << c.tint;
    }
};

class TransformNocturne : public ::testing::TestWithParam<NocturnePixel> {};

TEST_P(TransformNocturne, KeepsOnlyTheTintsBitsAndWhite)
{
    const NocturnePixel &c = GetParam();
    Surface source(1, 1);
    Surface dest(1, 1);
    setPixel(source, 0, 0, c.source);
    setPixel(dest, 0, 0, c.dest);
    // A 1 x 1 area at the origin, so the single pixel shows the whole rule.
    EXPECT_TRUE(NocturneBlt(source, 0, 0, 1, 1, c.tint, dest));
    EXPECT_EQ(getPixel(dest, 0, 0), c.expected);
}

constexpr Colour kRed = rgb(255, 0, 0);

// A non-white source is ANDed with the tint. For example, 0x336699 & 0x00FF00 = 0x006600, and
// yellow with a red tint keeps only its red. Near white is not treated as white: rgb(254, 255,
// 255) becomes rgb(254, 0, 0).
INSTANTIATE_TEST_SUITE_P(Pixels, TransformNocturne, ::testing::Values(
    NocturnePixel{0x336699, 0x336699, 0x00FF00, 0x006600},
    NocturnePixel{platform::kWhite, platform::kWhite, 0x00FF00, platform::kWhite},
    NocturnePixel{rgb(153, 102, 51), rgb(153, 102, 51), kRed, rgb(153, 0, 0)},
    NocturnePixel{rgb(255, 255, 0), rgb(255, 255, 0), kRed, kRed},
    NocturnePixel{platform::kBlack, platform::kBlack, kRed, platform::kBlack},
    NocturnePixel{rgb(254, 255, 255), rgb(254, 255, 255), kRed, rgb(254, 0, 0)},
    // Under a white source the destination is kept and the tint ORed in.
    NocturnePixel{platform::kWhite, rgb(0, 0, 64), kRed, rgb(255, 0, 64)}));

// The area covers columns 1 to 2 and rows 1 to 2. At (1,1) the source is white, so the
// destination's white stays white after the red is ORed in.
TEST(TransformNocturne, FiltersExactlyTheAreaAtItsPlace)
{
    // Tint 'a' AND any letter colour is a colour the legend does not know,
    // so the filtered pixels show as '?'.
    const Surface source = draw({"abab", "a.ba", "abab"});
    Surface dest = draw({"kkkk", "k.kk", "kkkk"});
    EXPECT_TRUE(NocturneBlt(source, 1, 1, 2, 2, rgb(255, 0, 0), dest));
    EXPECT_EQ(render(dest), (Grid{"kkkk", "k.?k", "k??k"}));
    // The red tint keeps only the red channel of 'b'.
    EXPECT_EQ(getPixel(dest, 2, 1), rgb(platform::red(colourOf('b')), 0, 0));
}

// A zero width and a negative height return false. An area that starts past the right edge, and
// one at INT_MAX, return true but draw nothing. That last call also shows no overflow when corner
// and size are added.
TEST(TransformNocturne, EmptyOrOutsideAreas)
{
    const Surface source = draw({"ab", "cd"});
    Surface dest = draw({"kk", "kk"});
    EXPECT_FALSE(NocturneBlt(source, 0, 0, 0, 2, kRed, dest));
    EXPECT_FALSE(NocturneBlt(source, 0, 0, 2, -2, kRed, dest));
    EXPECT_TRUE(NocturneBlt(source, 2, 0, 5, 5, kRed, dest));
    EXPECT_TRUE(NocturneBlt(source, INT_MAX, INT_MAX, INT_MAX, INT_MAX, kRed, dest));
    EXPECT_EQ(render(dest), (Grid{"kk", "kk"}));
}

// A picture, a block side, and the grid expected after pixelating the whole picture onto itself.
struct PixelateCase {
    const char *name;
    Grid picture;
    int block;
    Grid expected;
    friend void PrintTo(const PixelateCase &c, std::ostream *os) { *os << c.name; }
};

class TransformPixelate : public ::testing::TestWithParam<PixelateCase> {};

// The effects menu pixelates the document into itself.
TEST_P(TransformPixelate, SquaresTakeTheirTopLeftColour)
{
    const PixelateCase &c = GetParam();
    Surface picture = draw(c.picture);
    // Source and destination are the same surface. Blocks do not overlap, so each block's top-left
    // pixel is read before any block has overwritten it.
    PixelateBlt(picture, picture.width(), picture.height(), c.block, picture);
    EXPECT_EQ(render(picture), c.expected);
}

// Each row is the row above rotated left by one, so neighbouring blocks have different top-left
// colours and a wrong corner shows.
const Grid kMosaic = {"abcde", "bcdea", "cdeab", "deabc", "eabcd"};

// With block 2, blocks start at columns and rows 0, 2 and 4, and take colours from kMosaic at
// those points. Row 0 gives a, c, e and row 4 gives e, b, d. The last column and row form blocks
// only one pixel wide.
INSTANTIATE_TEST_SUITE_P(Cases, TransformPixelate, ::testing::Values(
    PixelateCase{"BlockOneKeepsThePicture", kMosaic, 1, kMosaic},
    PixelateCase{"EdgeSquaresAreCut", kMosaic, 2, {"aacce", "aacce", "cceeb", "cceeb", "eebbd"}},
    PixelateCase{"BlockOfTheSideOrMoreIsOneColour", kMosaic, 5, Grid(5, "aaaaa")},
    PixelateCase{"HugeBlock", kMosaic, INT_MAX, Grid(5, "aaaaa")},
    // A block below 1 cannot step across the picture: nothing is drawn.
    PixelateCase{"ZeroBlockDrawsNothing", kMosaic, 0, kMosaic},
    PixelateCase{"NegativeBlockDrawsNothing", kMosaic, -3, kMosaic}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TransformPixelate, WritesOnlyTheAreaFromTheCorner)
{
    const Surface source = draw({"abc", "def", "ghb"});
    Surface dest = draw({"kkkk", "kkkk"});
    // The 3 x 3 source and the 4 x 2 destination cut the area to 3 x 2. Block 2 then fills columns
    // 0 to 1 with 'a' and column 2 with 'c', and column 3 keeps its 'k'.
    PixelateBlt(source, 9, 9, 2, dest); // bigger than both: cut to what both hold
    EXPECT_EQ(render(dest), (Grid{"aack", "aack"}));
}

struct ZigzagCase {
    const char *name;
    Grid picture;
    // The area's corner and size within the picture, which is both read and written.
    int x, y, w, h;
    bool useKey;
    // The key is written as a legend character and turned into a colour through colourOf when the
    // test runs.
    char key;
    Grid expected;
    friend void PrintTo(const ZigzagCase &c, std::ostream *os) { *os << c.name; }
};

class TransformZigzag : public ::testing::TestWithParam<ZigzagCase> {};

TEST_P(TransformZigzag, LightsEverySecondPixelFromTheCorner)
{
    const ZigzagCase &c = GetParam();
    Surface picture = draw(c.picture);
    ZigzagBlt(picture, c.x, c.y, c.w, c.h, c.useKey, colourOf(c.key));
    EXPECT_EQ(render(picture), c.expected);
}

// A square is lit when its distance from the area's corner, (x - area x) + (y - area y), is even.
// This holds even when the corner lies off the picture: with x = -1, column 1 is lit and column 0
// is not.
INSTANTIATE_TEST_SUITE_P(Cases, TransformZigzag, ::testing::Values(
    ZigzagCase{"WholePicture", {"abcd", "abcd", "abcd"}, 0, 0, 4, 3, false, '.',
               {"HbHd", "aHcH", "HbHd"}},
    ZigzagCase{"WhitePaintedWithoutTheKey", {"a..d", ".bc."}, 0, 0, 4, 2, false, '.',
               {"H.Hd", ".HcH"}},
    ZigzagCase{"WhiteKeyKeepsWhite", {"a..d", ".bc."}, 0, 0, 4, 2, true, '.',
               {"H..d", ".Hc."}},
    ZigzagCase{"AreaStartsItsOwnBoard", {"aaaaa", "aaaaa", "aaaaa", "aaaaa"}, 1, 2, 3, 2, false, '.',
               {"aaaaa", "aaaaa", "aHaHa", "aaHaa"}},
    ZigzagCase{"CornerOutsideKeepsTheBoardAnchored", {"aaa", "aaa"}, -1, 0, 4, 2, false, '.',
               {"aHa", "HaH"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Under a key, a lit square holding the key becomes the key ORed with the highlight, and any other
// colour on a lit square becomes the highlight alone. This is also why a white key keeps white:
// white ORed with anything is white. Unlit squares are left as they were.
TEST(TransformZigzag, OtherKeyTakesTheHighlightBitsToo)
{
    Surface picture = draw({"ab", "bb"});
    ZigzagBlt(picture, 0, 0, 2, 2, true, colourOf('a'));
    EXPECT_EQ(getPixel(picture, 0, 0), colourOf('a') | kHighlight); // key on a lit square
    EXPECT_EQ(getPixel(picture, 1, 1), kHighlight);                  // other colour on a lit square
    EXPECT_EQ(getPixel(picture, 1, 0), colourOf('b'));
    EXPECT_EQ(getPixel(picture, 0, 1), colourOf('b'));
}

TEST(TransformZigzag, ReadsTheSurfacesHighlightAndKeepsItsState)
{
    Surface picture = draw({"ab"});
    // The surface answers system colour index 13 with 'h', and the lit pixel is expected in that
    // colour instead of kHighlight.
    picture.systemColours = [](int index) { return index == 13 ? colourOf('h') : platform::kBlack; };
    picture.bkColour = rgb(1, 2, 3);
    picture.textColour = rgb(4, 5, 6);
    picture.brush = platform::gdi::Brush::hatched(platform::gdi::HatchStyle::Cross, rgb(7, 8, 9));
    ZigzagBlt(picture, 0, 0, 2, 1, true, platform::kWhite);
    EXPECT_EQ(render(picture), (Grid{"hb"}));
    // Background, text colour and brush must be the same after the call as before it.
    EXPECT_EQ(picture.bkColour, rgb(1, 2, 3));
    EXPECT_EQ(picture.textColour, rgb(4, 5, 6));
    EXPECT_EQ(picture.brush.style, platform::gdi::BrushStyle::Hatched);
    EXPECT_EQ(picture.brush.colour, rgb(7, 8, 9));
}

// Empty, negative and out-of-picture areas, including INT_MAX sizes, leave every pixel as it was.
TEST(TransformZigzag, EmptyOrOutsideAreasChangeNothing)
{
    Surface picture = draw({"ab", "cd"});
    ZigzagBlt(picture, 0, 0, 0, 2, false, 0);
    ZigzagBlt(picture, 0, 0, -2, 2, false, 0);
    ZigzagBlt(picture, 2, 2, 5, 5, false, 0);
    ZigzagBlt(picture, INT_MAX, 0, INT_MAX, INT_MAX, true, 0);
    EXPECT_EQ(render(picture), (Grid{"ab", "cd"}));
}

} // namespace
