/*
 * Checks the right-angle turns and mirror flips on small letter grids, and the free-angle
 * RotateImage on 32 by 32 pictures. draw and render turn a grid of letters into a Surface and back
 * through the red channel, so results compare as readable strings. For free angles, located()
 * makes every pixel name its own source column and row, and expectTurned checks each output pixel
 * against a formula for its source or against the background. Further tests check that some inputs
 * leave the picture unchanged and that background channels are clamped.
 */
#include "core/rotation.h"

#include "test_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace core;
using platform::rgb;
using platform::gdi::getPixel;
using platform::gdi::setPixel;
using platform::gdi::StretchMode;

namespace {

// Small pictures one character a pixel; every letter its own colour.
using Grid = std::vector<std::string>;

// Red is 10 * (letter - 'a') + 5, so 'a' gives 5 and 'z' gives 255. render reverses this: red 25
// gives (25 - 5) / 10 = 2, which is 'c'.
Colour colourOf(char c) { return rgb(10 * (c - 'a') + 5, 200, 77); }

Surface draw(const Grid &rows)
{
    // The width comes from the first row. at() throws on an empty grid or on a row shorter than
    // the first.
    Surface s(int(rows.at(0).size()), int(rows.size()));
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            setPixel(s, x, y, colourOf(rows[std::size_t(y)].at(std::size_t(x))));
    return s;
}

Grid render(const Surface &s)
{
    Grid rows;
    for (int y = 0; y < s.height(); ++y) {
        std::string row;
        for (int x = 0; x < s.width(); ++x)
            row += char('a' + (platform::red(getPixel(s, x, y)) - 5) / 10);
        rows.push_back(row);
    }
    return rows;
}

// A fatal assertion here leaves only this helper, so the check stops at the first differing pixel.
void expectSame(const Surface &a, const Surface &b)
{
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(getPixel(a, x, y), getPixel(b, x, y)) << x << "," << y;
}

const Grid kSquare = {"abc", "def", "ghi"};

struct RightAngleCase {
    const char *name;
    Grid picture;
    int angle;
    StretchMode mode;
    Grid expected;
    // Prints the case name in test output instead of a dump of the struct's bytes.
    friend void PrintTo(const RightAngleCase &c, std::ostream *os) { *os << c.name; }
};

class RotationRightAngle : public ::testing::TestWithParam<RightAngleCase> {};

TEST_P(RotationRightAngle, TurnsWithoutLoss)
{
    const RightAngleCase &c = GetParam();
    Surface picture = draw(c.picture);
    picture.stretchMode = c.mode;
    RotateRightAngle(picture, c.angle);
    EXPECT_EQ(render(picture), c.expected);
}

// A clockwise turn makes the left column, read from bottom to top, into the new top row: g, d, a.
INSTANTIATE_TEST_SUITE_P(Cases, RotationRightAngle, ::testing::Values(
    RightAngleCase{"Clockwise", kSquare, 90, StretchMode::BlackOnWhite, {"gda", "heb", "ifc"}},
    RightAngleCase{"HalfTurn", kSquare, 180, StretchMode::BlackOnWhite, {"ihg", "fed", "cba"}},
    RightAngleCase{"CounterClockwise", kSquare, 270, StretchMode::BlackOnWhite, {"cfi", "beh", "adg"}},
    // A resample dialog leaves the document in halftone: mirrors at a scale
    // of one must still copy exactly.
    RightAngleCase{"ClockwiseInHalftone", kSquare, 90, StretchMode::Halftone, {"gda", "heb", "ifc"}},
    RightAngleCase{"HalfTurnInHalftone", {"abcd", "efgh", "ijkl", "mnop"}, 180, StretchMode::Halftone,
                   {"ponm", "lkji", "hgfe", "dcba"}},
    RightAngleCase{"OtherAngleDoesNothing", kSquare, 45, StretchMode::BlackOnWhite, kSquare},
    RightAngleCase{"MinusNinetyDoesNothing", kSquare, -90, StretchMode::BlackOnWhite, kSquare},
    RightAngleCase{"NotSquareIsLeftAlone", {"abc", "def"}, 90, StretchMode::BlackOnWhite, {"abc", "def"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RotationRightAngle, TurnsAddUp)
{
    struct Case {
        std::vector<int> first;
        std::vector<int> second;
    };
    const Case cases[] = {
        {{90, 270}, {}},
        {{180, 180}, {}},
        {{90, 90}, {180}},
        {{270, 270, 270}, {90}},
    };
    for (const Case &c : cases) {
        // Both pictures come from seed 7, so they start out identical.
        Surface a = testpics::random(7);
        Surface b = testpics::random(7);
        for (int angle : c.first)
            RotateRightAngle(a, angle);
        for (int angle : c.second)
            RotateRightAngle(b, angle);
        expectSame(a, b);
    }
}

TEST(RotationRightAngle, CornersOfTheDocument)
{
    const Surface before = testpics::random(3);
    Surface picture = before;
    RotateRightAngle(picture, 90);
    EXPECT_EQ(getPixel(picture, 0, 0), getPixel(before, 0, 31));
    EXPECT_EQ(getPixel(picture, 31, 0), getPixel(before, 0, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(getPixel(picture, x, y), getPixel(before, y, 31 - x)) << x << "," << y;
}

struct FlipCase {
    const char *name;
    FlipDirection direction;
    StretchMode mode;
    Grid expected;
    friend void PrintTo(const FlipCase &c, std::ostream *os) { *os << c.name; }
};

class RotationFlip : public ::testing::TestWithParam<FlipCase> {};

TEST_P(RotationFlip, MirrorsTheWholePicture)
{
    const FlipCase &c = GetParam();
    Surface picture = draw({"abcd", "efgh", "ijkl"});
    picture.stretchMode = c.mode;
    FlipImage(picture, c.direction);
    EXPECT_EQ(render(picture), c.expected);
    // A second flip in the same direction must bring back the original grid.
    FlipImage(picture, c.direction);
    EXPECT_EQ(render(picture), (Grid{"abcd", "efgh", "ijkl"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RotationFlip, ::testing::Values(
    FlipCase{"TopToBottom", FlipDirection::Horizontale, StretchMode::BlackOnWhite, {"ijkl", "efgh", "abcd"}},
    FlipCase{"LeftToRight", FlipDirection::Verticale, StretchMode::BlackOnWhite, {"dcba", "hgfe", "lkji"}},
    FlipCase{"TopToBottomInHalftone", FlipDirection::Horizontale, StretchMode::Halftone, {"ijkl", "efgh", "abcd"}},
    FlipCase{"LeftToRightInHalftone", FlipDirection::Verticale, StretchMode::Halftone, {"dcba", "hgfe", "lkji"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A picture where every pixel tells where it came from: red is its column,
// green its row. Blue 200 never occurs in the background used below.
Surface located()
{
    // Red and green stay below 32 and blue is 200, so each pixel's colour is unique and records
    // where it came from.
    Surface s(32, 32);
    for (int k = 0; k < 32; ++k)
        for (int c = 0; c < 32; ++c)
            setPixel(s, c, k, rgb(c, k, 200));
    return s;
}

// The same background is given once as a triple for RotateImage and once as a colour for
// comparisons.
constexpr RGBTriple kBack{255, 0, 0};
constexpr Colour kBackColour = rgb(255, 0, 0);

struct From {
    int c;
    int k;
};

// origin gives the source pixel expected at (x, y), or nothing where the background should show.
// fromX and fromY skip leading columns and rows.
void expectTurned(const Surface &picture, std::optional<From> (*origin)(int x, int y), int fromX = 0, int fromY = 0)
{
    for (int y = fromY; y < 32; ++y)
        for (int x = fromX; x < 32; ++x) {
            const std::optional<From> from = origin(x, y);
            const Colour want = from ? rgb(from->c, from->k, 200) : kBackColour;
            ASSERT_EQ(getPixel(picture, x, y), want) << "pixel " << x << "," << y;
        }
}

TEST(RotationImage, ZeroDegreesLeavesThePicture)
{
    const Surface before = testpics::random(11);
    Surface picture = before;
    RotateImage(picture, 0.0, kBack);
    expectSame(picture, before);
}

TEST(RotationImage, QuarterTurnClockwiseAboutPixel16)
{
    Surface picture = located();
    RotateImage(picture, 90.0, kBack);
    // Each pixel also lands one to the right and the later one wins, so
    // most columns show the source row one further down; column 0 takes
    // the copy that runs over from the end of the row above.
    expectTurned(picture, [](int x, int y) -> std::optional<From> {
        // At x = 2 the source row is 33 - 2 = 31, the same row that column 1 shows. At (16, 16)
        // the row is 17, which matches the check below.
        if (x >= 2)
            return From{y, 33 - x};
        if (x == 1)
            return From{y, 31};
        if (y == 0)
            return std::nullopt;
        return From{y - 1, 1};
    });
    EXPECT_EQ(getPixel(picture, 16, 16), rgb(16, 17, 200));
}

TEST(RotationImage, NegativeAngleTurnsCounterClockwise)
{
    Surface picture = located();
    RotateImage(picture, -90.0, kBack);
    // Column 0 takes run-over copies; the rest is the plain quarter turn.
    expectTurned(
        picture, [](int x, int y) -> std::optional<From> {
            if (y == 0)
                return std::nullopt;
            // Pixel (5, 3) comes from column 29, row 5.
            return From{32 - y, x};
        },
        1, 0);
}

TEST(RotationImage, OnlySourcePixelsOrTheBackground)
{
    const Surface before = located();
    // Includes angles beyond a full turn and a very large negative one.
    for (double angle : {45.0, -30.0, 17.5, 200.0, 1000.0, -1e9}) {
        Surface picture = before;
        RotateImage(picture, angle, kBack);
        std::set<Colour> seen;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const Colour c = getPixel(picture, x, y);
                // Blue 200 marks a copied source pixel, so any blended or invented colour fails
                // here.
                ASSERT_TRUE(c == kBackColour || platform::blue(c) == 200) << angle << " at " << x << "," << y;
                seen.insert(c);
            }
        // located() has 1024 distinct colours, so more than 500 of them surviving shows the
        // picture was turned and not cleared.
        EXPECT_GT(seen.size(), 500u) << angle; // a turned picture, not a blank one
    }
}

TEST(RotationImage, FortyFiveDegreesUncoversTheCorners)
{
    Surface picture = testpics::random(5);
    RotateImage(picture, 45.0, {12, 34, 56});
    // A 45 degree turn pulls the picture in from all four corners, which leaves them showing the
    // background.
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
        EXPECT_EQ(getPixel(picture, x, y), rgb(12, 34, 56)) << x << "," << y;
}

TEST(RotationImage, UnusableInputsLeaveThePicture)
{
    struct Case {
        const char *name;
        int side;
        double angle;
    };
    const Case cases[] = {
        {"NaN", 32, std::numeric_limits<double>::quiet_NaN()},
        {"Infinity", 32, std::numeric_limits<double>::infinity()},
        {"MinusInfinity", 32, -std::numeric_limits<double>::infinity()},
        {"NotTheDocumentsSize", 31, 45.0},
    };
    for (const Case &c : cases) {
        Surface picture = testpics::random(9);
        if (c.side != 32)
            picture = Surface(c.side, c.side);
        const Surface before = picture;
        RotateImage(picture, c.angle, kBack);
        // Adds the case name to any failure reported by expectSame.
        SCOPED_TRACE(c.name);
        expectSame(picture, before);
    }
}

TEST(RotationImage, BackgroundChannelsAreHeldToBytes)
{
    Surface picture = testpics::random(5);
    // Channels of 300 and -4 must be clamped to 255 and 0. Corner (0, 0) shows the background
    // after a 45 degree turn, as the test above checks.
    RotateImage(picture, 45.0, {300, -4, 255});
    EXPECT_EQ(getPixel(picture, 0, 0), rgb(255, 0, 255));
}

} // namespace
