/*
 * Tests the blit helpers and icon extraction on 32 x 32 surfaces built from character art, reading
 * the results back pixel by pixel with getPixel. The blit tests build a source, and for
 * TransparentBlit also a background, paint the destination with a distinct fill, and check which
 * of them each pixel ends up from. The ExtractIconToImage tests work on the shared editor state.
 * Each one calls resetState and newDocument first, because extraction draws into the document's
 * surface and changes its Modified flag.
 */
#include "core/blits.h"

#include "core/editor_state.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

using namespace core;
using platform::rgb;
using platform::gdi::getPixel;

namespace {

constexpr Colour kRed = 0x0000FF;
// 'n' is one step off white, so the tests can tell an exact colour match from a near one.
const std::map<char, Colour> kLegend = {{'w', platform::kWhite}, {'n', 0xFEFFFF}, {'r', kRed}, {'k', 0}, {'b', 0xFF0000}};

// ASSERT_EQ inside this void helper returns only from the helper, so the calling test goes on
// after the first mismatch; the message gives its x,y.
void expectSame(const Surface &a, const Surface &b)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(getPixel(a, x, y), getPixel(b, x, y)) << x << "," << y;
}

TEST(TransparentBlit, AbsentKeyCopiesTheSource)
{
    const Surface src = testpics::fromArt({"rkb", "nnr"}, kLegend);
    const Surface back = testpics::filled(rgb(1, 2, 3));
    Surface dst = testpics::filled(0);
    // The key rgb(9, 9, 9) is absent from the source, so nothing shows through; back and dst have
    // different fills, so a pixel taken from either would fail the comparison.
    ASSERT_TRUE(TransparentBlit(src, 0, 0, 32, 32, rgb(9, 9, 9), back, dst));
    expectSame(dst, src);
}

TEST(TransparentBlit, KeyEverywhereShowsTheBackgroundFromItsOrigin)
{
    const Surface src = testpics::filled(kRed);
    const Surface back = testpics::fromArt({"bk", "kb"}, kLegend);
    Surface dst = testpics::filled(0);
    // The background is read from its own origin, not from the rectangle's position: dst (4,4)
    // gets back (0,0) 'b', dst (5,4) gets back (1,0) 'k', and dst (5,5) gets back (1,1) 'b'.
    ASSERT_TRUE(TransparentBlit(src, 4, 4, 2, 2, kRed, back, dst));
    EXPECT_EQ(getPixel(dst, 4, 4), Colour(0xFF0000));
    EXPECT_EQ(getPixel(dst, 5, 4), 0u);
    EXPECT_EQ(getPixel(dst, 5, 5), Colour(0xFF0000));
    EXPECT_EQ(getPixel(dst, 3, 3), 0u); // outside the rectangle: untouched
    // A rectangle of zero width is refused with false.
    EXPECT_FALSE(TransparentBlit(src, 0, 0, 0, 5, kRed, back, dst));
}

TEST(ReplaceColor, OnlyExactWhiteBecomesBlack)
{
    Surface pic = testpics::fromArt({"wnr", "wkb"}, kLegend);
    // Source and destination are the same surface, so this checks replacement in place.
    ASSERT_TRUE(ReplaceColor(pic, 0, 0, 32, 32, platform::kWhite, 0, pic));
    EXPECT_EQ(getPixel(pic, 0, 0), 0u);
    EXPECT_EQ(getPixel(pic, 1, 0), Colour(0xFEFFFF));
    EXPECT_EQ(getPixel(pic, 2, 0), kRed);
    EXPECT_EQ(getPixel(pic, 31, 31), 0u);

    const Surface src = testpics::fromArt({"wnr"}, kLegend);
    Surface same = testpics::filled(rgb(5, 5, 5));
    // Replacing red with red must still write every pixel: the destination starts as rgb(5, 5, 5),
    // so the comparison only passes if every pixel was copied from the source.
    ASSERT_TRUE(ReplaceColor(src, 0, 0, 32, 32, kRed, kRed, same));
    expectSame(same, src);
}

TEST(MakeColorMask, KeyWhiteOthersBlackInADefaultColourSurface)
{
    const Surface src = testpics::fromArt({"rwr"}, kLegend);
    Surface mask(32, 32);
    // On a colour surface, pixels of the key colour become white and all others black.
    ASSERT_TRUE(MakeColorMask(src, 0, 0, 32, 32, mask, kRed));
    EXPECT_EQ(getPixel(mask, 0, 0), platform::kWhite);
    EXPECT_EQ(getPixel(mask, 1, 0), 0u);
    EXPECT_EQ(getPixel(mask, 2, 0), platform::kWhite);
    platform::gdi::MonoSurface mono(32, 32);
    // On a one-bit surface a set bit marks the key: with white as the key, the red pixel (0,0) is
    // clear and the white pixel (1,0) is set.
    ASSERT_TRUE(MakeColorMask(src, 0, 0, 32, 32, mono, platform::kWhite));
    EXPECT_FALSE(mono.bit(0, 0));
    EXPECT_TRUE(mono.bit(1, 0));
}

QString fixture(const char *name) { return QStringLiteral(VG_SOURCE_DIR "/tests/fixtures/pe/") + name; }

TEST(ExtractIconToImage, MissingFileChangesNothing)
{
    resetState();
    newDocument(state());
    platform::gdi::setPixel(state().Document.hDC, 0, 0, kRed);
    state().Document.Modified = true;
    // An empty name, a path that does not exist and a directory must each give -1, with the
    // document's pixel and its Modified flag left as they were.
    for (const QString &name : {QString(), QStringLiteral("/no/such.dll"), QStringLiteral(VG_SOURCE_DIR)}) {
        EXPECT_EQ(ExtractIconToImage(name, 2, 0), -1);
        EXPECT_TRUE(state().Document.Modified);
        EXPECT_EQ(getPixel(state().Document.hDC, 0, 0), kRed);
    }
}

TEST(ExtractIconToImage, DrawsTheIconOrLeavesWhite)
{
    resetState();
    newDocument(state());
    state().Document.FileName = "keep.ico";
    state().Document.Modified = true;
    // Success returns 0, draws the icon, clears Modified and keeps the document's FileName.
    EXPECT_EQ(ExtractIconToImage(fixture("icons-x86_64.dll"), 2, 1), 0);
    EXPECT_EQ(getPixel(state().Document.hDC, 10, 10), kRed);
    EXPECT_FALSE(state().Document.Modified);
    EXPECT_EQ(state().Document.FileName, "keep.ico");

    // A higher last argument on the same library leaves the picture white instead of drawing an
    // icon.
    EXPECT_EQ(ExtractIconToImage(fixture("icons-x86_64.dll"), 2, 7), 0);
    EXPECT_EQ(getPixel(state().Document.hDC, 10, 10), platform::kWhite);

    // The icon that goes with the library: its icon number 2 (green).
    EXPECT_EQ(ExtractIconToImage(fixture("icons-x86_64.dll"), 1, 0), 0);
    EXPECT_EQ(getPixel(state().Document.hDC, 10, 10), rgb(0, 255, 0));
}

// A library cut short inside its third icon: that icon is listed but its
// drawing does not read, so nothing changes; the others still extract.
TEST(ExtractIconToImage, ADamagedIconChangesNothing)
{
    resetState();
    newDocument(state());
    // The distinctive fill shows that a failed extraction does not repaint, not even with white.
    platform::gdi::fillRect(state().Document.hDC, {0, 0, 32, 32}, platform::gdi::Brush::solid(0x123456));
    state().Document.FileName = "keep.ico";
    state().Document.Modified = true;
    const QString cut = fixture("icons-cut.dll");
    // A damaged icon returns kExtractUnreadable and leaves the pixels, the Modified flag and the
    // FileName untouched.
    EXPECT_EQ(ExtractIconToImage(cut, 2, 2), kExtractUnreadable);
    EXPECT_EQ(getPixel(state().Document.hDC, 10, 10), platform::Colour(0x123456));
    EXPECT_TRUE(state().Document.Modified);
    EXPECT_EQ(state().Document.FileName, "keep.ico");
    // Past the file's icons the picture is white, as with a sound file.
    EXPECT_EQ(ExtractIconToImage(cut, 2, 1), 0);
    EXPECT_EQ(getPixel(state().Document.hDC, 10, 10), kRed);
    EXPECT_EQ(ExtractIconToImage(cut, 2, 3), 0);
    EXPECT_EQ(getPixel(state().Document.hDC, 10, 10), platform::kWhite);
}

} // namespace
