/*
 * Checks that icon and cursor files decode to the expected 32 x 32 picture, and that OpenIconFile
 * either replaces the shared document or leaves it untouched. Pictures are built with encodeIcon
 * or assembled as raw bytes, then passed to decodeIconFile or written to disk and opened. Each
 * OpenIconFile test first calls core::resetState, because the document lives in shared state that
 * each test reads back. The hooks given to OpenIconFile are counted or recorded, so the tests see
 * whether the recent-file and repaint callbacks ran. The remaining tests cover entry choice,
 * layouts with extra colour-table entries, malformed files and ExpandToRGB24.
 */
#include "core/formats/ico_reader.h"
#include "core/formats/ico_writer.h"

#include "core/editor_state.h"
#include "platform/bytes.h"
#include "../icon_files.h"
#include "../test_pictures.h"
#include "platform/system_error.h"
#include "tests/support/fail_io.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace core::formats;
using iconfiles::Bytes;
using platform::Colour;
using platform::rgb;
using platform::gdi::getPixel;

namespace {

// Decoded red pixels are compared with this value, so a Colour keeps red in its low byte.
constexpr Colour kRed = 0x0000FF;
constexpr Colour kWhite = platform::kWhite;

// Stops at the first differing pixel and reports its x, y. The ASSERTs only return from this
// helper, not from the calling test.
void expectPicture(const Surface &got, const Surface &want)
{
    ASSERT_EQ(got.width(), 32);
    ASSERT_EQ(got.height(), 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(getPixel(got, x, y), getPixel(want, x, y)) << "at " << x << "," << y;
}

// The picture a depth keeps: white stays white, other colours reduced.
Surface reduced(const Surface &pic, int depth)
{
    // At depth 24 every colour is kept. At other depths each non-white colour becomes the nearest
    // entry of the platform's system palette for that depth. White is kept even at 1 bit, because
    // the mask carries it.
    Surface out(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Colour c = getPixel(pic, x, y);
            if (c != kWhite && depth != 24) {
                const auto e = platform::gdi::systemPalette(depth)[platform::gdi::nearestSystemIndex(c, depth)];
                c = rgb(e.red, e.green, e.blue);
            }
            platform::gdi::setPixel(out, x, y, c);
        }
    return out;
}

// Paints white on the main diagonal and near-white (0xFEFFFF) on the other. A round trip therefore
// shows that only exact white goes through the mask and near-white stays an opaque colour. With 32
// columns the two diagonals never share a pixel.
Surface withWhite(unsigned seed, int colours)
{
    Surface s = testpics::random(seed, colours);
    for (int i = 0; i < 32; ++i) {
        platform::gdi::setPixel(s, i, i, kWhite);
        platform::gdi::setPixel(s, 31 - i, i, 0xFEFFFF);
    }
    return s;
}

// One round-trip case: depth and palette option for encodeIcon, the colour count for
// testpics::random, and whether the decoded picture must equal the original rather than its
// reduced form.
struct RoundTrip {
    int depth;
    std::uint8_t option;
    int colours; // 0: all different
    bool exact;
};

class ReaderRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(ReaderRoundTrip, OurFilesReadBack)
{
    const auto c = GetParam();
    const Surface pic = withWhite(21, c.colours);
    // Cases that are not exact go through the system palette, so the expected picture is reduced
    // the same way.
    const Surface want = c.exact ? pic : reduced(pic, c.depth);
    const Bytes icon = encodeIcon(pic, c.depth, c.option);
    // The cursor gets hotspot y 24, which lands in the bytes where an icon keeps its bit count.
    // Decoding both files the same way shows that the reader does not take those bytes as the
    // depth.
    for (const Bytes &file : {icon, iconToCursor(icon, 9, 24)}) {
        const IconDecode d = decodeIconFile(file);
        ASSERT_TRUE(d.ok);
        // A 32 x 32 image in our own layout is read directly, not drawn.
        EXPECT_FALSE(d.drawnIcon);
        expectPicture(d.picture, want);
    }
}

// Options 1 and 2 at 8 bits build the palette from the picture, so pictures with 200 or 100
// colours come back exactly. At 1, 4 and 8 bits with option 0 the picture is reduced to the system
// palette. Test names come out as, for example, "bits8option1".
INSTANTIATE_TEST_SUITE_P(Depths, ReaderRoundTrip,
                         testing::Values(RoundTrip{1, 0, 0, false}, RoundTrip{4, 0, 0, false},
                                         RoundTrip{8, 0, 0, false}, RoundTrip{8, 1, 200, true},
                                         RoundTrip{8, 2, 100, true}, RoundTrip{24, 0, 0, true}),
                         [](const auto &info) {
                             return "bits" + std::to_string(info.param.depth) + "option"
                                    + std::to_string(info.param.option);
                         });

TEST(IconReader, MaskedPixelsAreWhiteWhateverTheirColour)
{
    // At 24 bits the mask is the last 128 bytes, 4 bytes a row, stored bottom-up. So the file's
    // last row is the picture's top row, and the high bit of its first byte is x 0.
    Bytes file = encodeIcon(testpics::filled(kRed), 24, 0);
    // Set the mask bit of the top-left pixel (last mask row, first bit).
    file[file.size() - 4] |= 0x80;
    const IconDecode d = decodeIconFile(file);
    ASSERT_TRUE(d.ok);
    // The colour data at (0, 0) still holds red, but the set mask bit makes it white.
    EXPECT_EQ(getPixel(d.picture, 0, 0), kWhite);
    EXPECT_EQ(getPixel(d.picture, 1, 0), kRed);
}

// The picture of tests/fixtures/ico: a gradient with white on one diagonal
// and near-white on the other.
Surface fixturePicture()
{
    Surface s(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Each channel stays within 0..248 for x and y up to 31, so the & 0xFF never changes
            // the value.
            Colour c = rgb((8 * x) & 0xFF, (8 * y) & 0xFF, (4 * (x + y)) & 0xFF);
            if (x == y)
                c = kWhite;
            else if (x + y == 31)
                c = 0xFEFFFF;
            platform::gdi::setPixel(s, x, y, c);
        }
    return s;
}

// Earlier versions put one colour-table entry before the pixels of a
// 24-bit image (biClrUsed = 1); those files still open exactly, and so
// does the same picture saved now, straight after the header.
TEST(IconReader, TwentyFourBitsWithOrWithoutTheOneEntryTable)
{
    const Surface pic = fixturePicture();
    for (const char *name : {"old-24bit.ico", "old-24bit.cur"}) {
        const QString path = QStringLiteral(VG_SOURCE_DIR "/tests/fixtures/ico/") + name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray data = f.readAll();
        const Bytes old(data.begin(), data.end());
        // 3266 is the 3262 bytes of a current 24-bit icon plus one 4-byte table entry. Offset 54
        // is biClrUsed: 22 bytes of directory and entry, plus 32 into the bitmap header.
        ASSERT_EQ(old.size(), 3266u) << name;
        ASSERT_EQ(platform::le32(old, 54), 1u) << name << ": biClrUsed of the old layout";

        // Each fixture opens into a fresh document, so the second file cannot pass on the first
        // one's picture.
        core::resetState();
        core::newDocument(core::state());
        const OpenResult r = OpenIconFile(path);
        ASSERT_EQ(r.status, OpenResult::Status::Opened) << name;
        EXPECT_EQ(core::state().Document.FileName, path);
        expectPicture(core::state().Document.hDC, pic);
    }
    const Bytes now = encodeIcon(pic, 24, 0);
    // The current encoder writes no table, so its pixels start straight after the header at offset
    // 62.
    ASSERT_EQ(platform::le32(now, 54), 0u);
    const IconDecode d = decodeIconFile(now);
    ASSERT_TRUE(d.ok);
    expectPicture(d.picture, pic);
}

TEST(IconReader, EntriesBeyondTheDepthAreSkipped)
{
    const Surface pic = withWhite(5, 200);
    Bytes file = encodeIcon(pic, 8, 0);
    // Four more table entries after the 256 the depth uses.
    file.insert(file.begin() + 62 + 256 * 4, 16, 0x7F);
    platform::putU32(file.data() + 54, 260); // biClrUsed
    // The entry's byte count at offset 14 must grow by the 16 inserted bytes. 22 is the size of
    // the directory and its one entry.
    platform::putU32(file.data() + 14, std::uint32_t(file.size() - 22));
    const IconDecode d = decodeIconFile(file);
    ASSERT_TRUE(d.ok);
    // The result must match the unmodified file, so the reader skips the extra entries and finds
    // the pixels after them.
    expectPicture(d.picture, decodeIconFile(encodeIcon(pic, 8, 0)).picture);
}

struct ChooseCase {
    const char *name;
    std::vector<IconDirEntry> entries;
    int expected;
};

// Only width, height and depth are set; every other field is zero.
IconDirEntry entry(int w, int h, int depth) { return IconDirEntry{std::uint8_t(w), std::uint8_t(h), 0, 0, 0, 0, 0, 0, depth}; }

class Choose : public testing::TestWithParam<ChooseCase> {};

// ChooseIconEntry returns the index of the chosen entry, or -1 when none is chosen.
TEST_P(Choose, Entry) { EXPECT_EQ(ChooseIconEntry(GetParam().entries), GetParam().expected); }

// Only 32 x 32 entries are picked. 24 bits beats an earlier 8-bit entry, and equal depths keep the
// first. In "oneBitLast" the 1-bit entry is chosen over the 32-bit one, and the 48 x 48 entry is
// never taken. With no 32 x 32 entry the result is -1.
INSTANTIATE_TEST_SUITE_P(
    Passes, Choose,
    testing::Values(ChooseCase{"twentyFourWinsOverEarlierEight", {entry(16, 16, 8), entry(32, 32, 8), entry(32, 32, 24)}, 2},
                    ChooseCase{"firstOfTheBestDepth", {entry(32, 32, 4), entry(32, 32, 4)}, 0},
                    ChooseCase{"oneBitLast", {entry(32, 32, 1), entry(32, 32, 32), entry(48, 48, 24)}, 0},
                    ChooseCase{"noneFits", {entry(16, 16, 8), entry(48, 48, 24)}, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IconReader, DepthComesFromTheImageWhenTheDirectorySaysZero)
{
    // Our own files leave the directory's depth 0: the 24-bit image must
    // still win over the 8-bit one before it.
    const Surface pic = withWhite(8, 0);
    // The picture has all different colours, so only the 24-bit image can give it back exactly. An
    // exact match proves the depth was read from the bitmap header rather than from the zero in
    // the directory.
    const Bytes file = iconfiles::iconFile({{32, 32, 0, 0, iconfiles::payload(encodeIcon(pic, 8, 0))},
                                            {32, 32, 0, 0, iconfiles::payload(encodeIcon(pic, 24, 0))}});
    const IconDecode d = decodeIconFile(file);
    ASSERT_TRUE(d.ok);
    expectPicture(d.picture, pic);
}

TEST(IconReader, CursorEntriesHoldTheHotspotNotTheDepth)
{
    // Hotspot y 24 sits where an icon keeps its depth: a 4-bit image with
    // it must not pass for 24 bits.
    const Surface pic = withWhite(9, 0);
    // The final argument 2 makes a cursor file. Its third and fourth fields are the hotspot, and
    // the entry with hotspot y 24 holds the 4-bit image.
    const Bytes file = iconfiles::iconFile({{32, 32, 3, 24, iconfiles::payload(encodeIcon(pic, 4, 0))},
                                            {32, 32, 3, 8, iconfiles::payload(encodeIcon(pic, 24, 0))}},
                                           2);
    const IconDecode d = decodeIconFile(file);
    ASSERT_TRUE(d.ok);
    expectPicture(d.picture, pic);
}

Bytes smallEightBitImage()
{
    // 16 x 16 at 8 bits: left half red, right half blue, the top-left pixel
    // masked (black in the colour image, as icons keep it).
    Bytes out;
    // The bitmap header: width 16 and height 32, because the height counts the colour rows and the
    // mask rows together; 1 plane, 8 bits, then six zero fields.
    platform::ByteWriter w(out);
    w.u32(40);
    w.u32(16);
    w.u32(32);
    w.u16(1);
    w.u16(8);
    for (int i = 0; i < 6; ++i)
        w.u32(0);
    for (int i = 0; i < 256; ++i)
        w.u32(i == 1 ? 0x00FF0000u : i == 2 ? 0x000000FFu : 0u); // 1 red, 2 blue
    for (int row = 0; row < 16; ++row)
        for (int x = 0; x < 16; ++x)
            out.push_back(row == 15 && x == 0 ? 0 : x < 8 ? 1 : 2);
    for (int row = 0; row < 16; ++row) {
        // Each mask row holds 16 bits padded to 4 bytes. 0x80 in row 15 masks the top-left pixel.
        out.push_back(row == 15 ? 0x80 : 0);
        out.insert(out.end(), 3, 0);
    }
    return out;
}

TEST(IconReader, OtherSizesAreDrawnScaledOverWhite)
{
    for (int images : {1, 2}) {
        std::vector<iconfiles::Image> list{{16, 16, 1, 8, smallEightBitImage()}};
        if (images == 2)
            list.push_back({48, 48, 1, 8, Bytes(10, 0)}); // farther from 32 x 32: not used
        const IconDecode d = decodeIconFile(iconfiles::iconFile(list));
        ASSERT_TRUE(d.ok) << images;
        EXPECT_TRUE(d.drawnIcon);
        // Scaling 16 to 32 turns each source pixel into 2 x 2. So (0, 0) and (1, 1) both come from
        // the masked pixel, (2, 0) and (15, 31) come from red source pixels, and (16, 0) comes
        // from the first blue column.
        EXPECT_EQ(getPixel(d.picture, 0, 0), kWhite); // masked: the white shows
        EXPECT_EQ(getPixel(d.picture, 1, 1), kWhite);
        EXPECT_EQ(getPixel(d.picture, 2, 0), kRed);
        EXPECT_EQ(getPixel(d.picture, 15, 31), kRed);
        EXPECT_EQ(getPixel(d.picture, 16, 0), rgb(0, 0, 255));
    }
}

TEST(IconReader, ThirtyTwoBitAndPngImagesAreBlendedOverWhite)
{
    // Alpha is the top byte. Pixel 0 is fully clear and pixel 1 is blue at alpha 0x80.
    std::vector<std::uint32_t> argb(32 * 32, 0xFFFF0000u); // opaque red
    argb[0] = 0x00000000u;                                 // clear
    argb[1] = 0x800000FFu;                                 // half blue
    QImage png(32, 32, QImage::Format_ARGB32);
    for (int p = 0; p < 1024; ++p)
        png.setPixel(p % 32, p / 32, argb[std::size_t(p)]);
    for (const Bytes &data : {iconfiles::argbImage(32, 32, argb), iconfiles::pngImage(png)}) {
        const IconDecode d = decodeIconFile(iconfiles::iconFile({{32, 32, 1, 32, data}}));
        ASSERT_TRUE(d.ok);
        // These images are 32 x 32 yet still drawn, because alpha needs blending.
        EXPECT_TRUE(d.drawnIcon);
        EXPECT_EQ(getPixel(d.picture, 0, 0), kWhite);
        // Blue at alpha 128 over white: red and green are 255 * (1 - 128/255) = 127, and blue
        // stays 255.
        EXPECT_EQ(getPixel(d.picture, 1, 0), rgb(127, 127, 255));
        EXPECT_EQ(getPixel(d.picture, 5, 5), kRed);
    }
}

struct BadCase {
    const char *name;
    Bytes file;
};

Bytes good24() { return encodeIcon(withWhite(1, 0), 24, 0); }
Bytes with32(Bytes b, std::size_t at, std::uint32_t v)
{
    platform::putU32(b.data() + at, v);
    return b;
}
Bytes cut(Bytes b, std::size_t n)
{
    b.resize(b.size() - n);
    return b;
}

// Each file is broken in one way. The directory count is zero, or too large for its entries to
// fit. The image offset at 18 is past the end or near the top of the 32-bit range, so adding to it
// can wrap. biClrUsed at 54 is huge, or over 256 at 8 bits. The mask or colour data is cut short.
// biSize at 22 is 12, or the payload is a PNG signature with nothing after it. Or the only image
// has another size and cannot be read.
std::vector<BadCase> badFiles()
{
    Bytes countZero = good24();
    countZero[4] = 0;
    Bytes manyEntries = good24();
    // 255 directory entries of 16 bytes each would need more bytes than the whole file holds.
    manyEntries[4] = 0xFF; // 255 entries cannot fit
    return {
        {"empty", {}},
        {"tooShort", {0, 0, 1}},
        {"countZero", countZero},
        {"entriesPastTheEnd", manyEntries},
        {"offsetPastTheEnd", with32(good24(), 18, 100000)},
        {"offsetNearTheTop", with32(good24(), 18, 0xFFFFFFF0u)},
        {"hugeClrUsed", with32(good24(), 54, 0xFFFFFFFFu)},
        {"clrUsedOver256", with32(encodeIcon(withWhite(1, 0), 8, 0), 54, 257)},
        {"truncatedMask", cut(good24(), 1)},
        {"truncatedColours", cut(good24(), 200)},
        {"headerSizeTooSmall", with32(good24(), 22, 12)},
        {"pngTruncated", iconfiles::iconFile({{32, 32, 1, 32, Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}}})},
        {"unreadableOtherSize", iconfiles::iconFile({{16, 16, 1, 8, Bytes(40, 0)}})},
    };
}

class MalformedFiles : public testing::TestWithParam<BadCase> {};

TEST_P(MalformedFiles, DecodeFailsAndTheDocumentStays)
{
    // The byte-level decoder rejects the file on its own, before any document handling.
    EXPECT_FALSE(decodeIconFile(GetParam().file).ok);

    QTemporaryDir dir;
    const QString path = dir.filePath("bad.ico");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(GetParam().file.data()), qint64(GetParam().file.size()));
    }
    core::resetState();
    auto &doc = core::state().Document;
    core::newDocument(core::state());
    // A marked pixel, a file name and the modified flag form a document that a failed open would
    // visibly change.
    platform::gdi::setPixel(doc.hDC, 3, 3, kRed);
    doc.FileName = "old.ico";
    doc.Modified = true;
    bool touched = false;
    // The first hook takes the file name (the recent-file callback), the second repaints. Either
    // one running sets touched.
    ReaderHooks hooks{[&](const QString &) { touched = true; }, [&] { touched = true; }};
    const OpenResult r = OpenIconFile(path, hooks);
    EXPECT_EQ(r.status, OpenResult::Status::Failed);
    EXPECT_TRUE(r.message.contains(path));
    EXPECT_FALSE(touched);
    EXPECT_EQ(doc.FileName, "old.ico");
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(getPixel(doc.hDC, 3, 3), kRed);
    // (4, 4) is still white, so the red pixel is the one painted above rather than a replaced
    // surface.
    EXPECT_EQ(getPixel(doc.hDC, 4, 4), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedFiles, testing::ValuesIn(badFiles()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OpenIconFile, ReplacesTheDocumentAndCallsTheWindow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("good.ico");
    const Surface pic = withWhite(2, 0);
    ASSERT_TRUE(WriteIconFile(path, pic, 24, 0).ok);
    core::resetState();
    core::newDocument(core::state());
    core::state().Document.Modified = true;
    // A non-default stretch mode shows below whether the surface was replaced or reused.
    core::state().Document.hDC.stretchMode = platform::gdi::StretchMode::Halftone;
    QString recent;
    int repaints = 0;
    const OpenResult r = OpenIconFile(path, {[&](const QString &f) { recent = f; }, [&] { ++repaints; }});
    EXPECT_EQ(r.status, OpenResult::Status::Opened);
    const auto &doc = core::state().Document;
    EXPECT_EQ(doc.FileName, path);
    EXPECT_FALSE(doc.Modified);
    // BlackOnWhite here means the document got a new surface instead of being drawn into the old
    // one.
    EXPECT_EQ(doc.hDC.stretchMode, platform::gdi::StretchMode::BlackOnWhite); // a new surface
    expectPicture(doc.hDC, pic);
    EXPECT_EQ(recent, path);
    // The repaint hook runs exactly once per successful open.
    EXPECT_EQ(repaints, 1);
}

TEST(OpenIconFile, ADrawnIconOpensButIsNotRemembered)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("small.ico");
    // Only a 16 x 16 image can be used, so the picture is drawn scaled, as in the decoder test
    // above.
    const Bytes file = iconfiles::iconFile({{16, 16, 1, 8, smallEightBitImage()}, {48, 48, 1, 8, Bytes(10, 0)}});
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(file.data()), qint64(file.size()));
    }
    core::resetState();
    QString recent;
    // An empty repaint hook is accepted.
    const OpenResult r = OpenIconFile(path, {[&](const QString &f) { recent = f; }, {}});
    EXPECT_EQ(r.status, OpenResult::Status::Opened);
    // A drawn icon loads but is not passed to the recent-file hook.
    EXPECT_TRUE(recent.isEmpty());
    EXPECT_EQ(getPixel(core::state().Document.hDC, 2, 0), kRed);
}

// A file that is there but cannot be opened: the message names it and
// gives the system's reason, and the document stays.
TEST(OpenIconFile, AFileThatCannotBeOpenedGivesTheSystemsReason)
{
    if (!testing_io::failingDiskAvailable())
        GTEST_SKIP() << "the failing-disk library is not preloaded";
    QTemporaryDir dir;
    const QString path = dir.filePath("good.ico");
    ASSERT_TRUE(WriteIconFile(path, withWhite(2, 0), 24, 0).ok);
    core::resetState();
    core::state().Document.FileName = "keep.ico";
    OpenResult r;
    {
        // While this object is in scope, opens under the directory fail with EACCES. It is
        // released before the checks run.
        testing_io::FailingDisk locked(dir.path(), testing_io::FailingDisk::Open);
        r = OpenIconFile(path, {});
    }
    EXPECT_EQ(r.status, OpenResult::Status::Failed);
    // Not "no valid icon": nothing of it was read.
    EXPECT_EQ(r.message, QString::fromUtf8("Le fichier « %1 » ne peut pas être lu :\n%2")
                             .arg(path, platform::systemErrorText(EACCES)))
        << r.message.toStdString();
    EXPECT_EQ(core::state().Document.FileName, "keep.ico");
}

TEST(OpenIconFile, EmptyOrMissingNameChangesNothing)
{
    core::resetState();
    core::state().Document.FileName = "keep.ico";
    for (const QString &name : {QString(), QStringLiteral("/no/such/file.ico")}) {
        const OpenResult r = OpenIconFile(name, {});
        // A missing name or file gives Ignored, not Failed, unlike a file that exists but cannot
        // be opened.
        EXPECT_EQ(r.status, OpenResult::Status::Ignored);
        EXPECT_EQ(core::state().Document.FileName, "keep.ico");
    }
}

TEST(ExpandToRGB24, NibblesAndBitsInOrder)
{
    // Each table entry's first three fields are copied to the output in order, and the fourth (9)
    // is dropped.
    std::array<RgbQuad, 16> table{};
    table[1] = RgbQuad{1, 2, 3, 9};
    table[2] = RgbQuad{4, 5, 6, 9};
    // 512 bytes are 32 x 32 pixels at half a byte each; the output is 32 x 32 x 3.
    Bytes bits(512, 0);
    // 0x12 gives pixel 0 index 1 and pixel 1 index 2, high nibble first, so the output is 1, 2, 3,
    // 4, 5, 6.
    bits[0] = 0x12;
    std::array<std::uint8_t, 3072> out{};
    ExpandToRGB24(bits, 4, table, out);
    EXPECT_EQ((Bytes{out[0], out[1], out[2], out[3], out[4], out[5]}), (Bytes{1, 2, 3, 4, 5, 6}));
    Bytes mono(128, 0);
    // 0x40 is 0100 0000, so pixel 0 takes index 0 (all zero) and pixel 1 takes index 1, giving 1,
    // 2, 3 at bytes 3..5.
    mono[0] = 0x40;
    ExpandToRGB24(mono, 1, table, out);
    EXPECT_EQ((Bytes{out[0], out[3], out[4], out[5]}), (Bytes{0, 1, 2, 3}));
    out[0] = 77;
    ExpandToRGB24(bits, 24, table, out); // other depths leave the output alone
    EXPECT_EQ(out[0], 77);
}

} // namespace
