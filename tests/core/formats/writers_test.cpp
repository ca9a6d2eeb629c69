/*
 * Checks the exact bytes that the icon, bitmap and PCX encoders write, plus how the file writers
 * behave on disk. Parameterised tables give each depth's expected size and header fields, and
 * single tests pin down the mask, palette choice and cursor patching. The PCX line encoder is
 * checked against hand-made cases and against plainRuns, a simple byte-at-a-time oracle, over
 * seeded random lines. The file-writing tests use temporary directories and check both the written
 * bytes and what is left in the directory.
 */
#include "core/formats/bmp_writer.h"
#include "core/formats/ico_writer.h"
#include "core/formats/pcx_writer.h"

#include "../test_pictures.h"
#include "platform/bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

using namespace core::formats;
using platform::rgb;
using platform::le16;
using platform::le32;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Expected values for one icon depth: total size, the directory's colour count, and the bitmap
// header's biSizeImage and biClrUsed. tableBytes holds the size of the colour table.
struct IcoLayout {
    int depth;
    std::size_t size;
    unsigned colorCount;
    std::uint32_t sizeImage;
    std::uint32_t clrUsed;
    std::size_t tableBytes;
};

class IconLayout : public testing::TestWithParam<IcoLayout> {};

TEST_P(IconLayout, HeaderFieldByField)
{
    const IcoLayout l = GetParam();
    const Bytes b = encodeIcon(testpics::random(3), l.depth, 0);
    ASSERT_EQ(b.size(), l.size);
    EXPECT_EQ(le16(b, 0), 0);       // idReserved
    EXPECT_EQ(le16(b, 2), 1);       // idType
    EXPECT_EQ(le16(b, 4), 1);       // idCount
    // The one directory entry starts at offset 6. Its planes and bit count stay 0; the depth is
    // found only in the bitmap header.
    EXPECT_EQ(b[6], 32);           // bWidth
    EXPECT_EQ(b[7], 32);           // bHeight
    EXPECT_EQ(b[8], l.colorCount); // bColorCount
    EXPECT_EQ(b[9], 0);
    EXPECT_EQ(le16(b, 10), 0); // wPlanes
    EXPECT_EQ(le16(b, 12), 0); // wBitCount
    // Offset 14 holds the image's byte count (everything after the 22-byte directory), and offset
    // 18 holds where the image starts.
    EXPECT_EQ(le32(b, 14), l.size - 22);
    EXPECT_EQ(le32(b, 18), 22u);
    EXPECT_EQ(le32(b, 22), 40u);
    EXPECT_EQ(le32(b, 26), 32u);
    // Height 64 is twice 32, because it counts the colour rows and the mask rows together.
    EXPECT_EQ(le32(b, 30), 64u);
    EXPECT_EQ(le16(b, 34), 1);
    EXPECT_EQ(le16(b, 36), l.depth);
    EXPECT_EQ(le32(b, 38), 0u);
    EXPECT_EQ(le32(b, 42), l.sizeImage);
    EXPECT_EQ(le32(b, 46), 0u);
    EXPECT_EQ(le32(b, 50), 0u);
    EXPECT_EQ(le32(b, 54), l.clrUsed);
    EXPECT_EQ(le32(b, 58), 0u);
    if (l.depth == 24) {
        // No table: the bottom-left pixel is the first byte after the header.
        const platform::Colour c = platform::gdi::getPixel(testpics::random(3), 0, 31);
        // Rows are stored bottom-up, so the first pixel is (0, 31). It is stored blue, green, red:
        // c >> 16 takes blue from a Colour that keeps red in the low byte.
        EXPECT_EQ((Bytes{b[62], b[63], b[64]}), (Bytes{std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)}));
    }
}

// Sizes are the header (62) + table + colour rows + 128 mask bytes. At 4 bits, for example: 62 +
// 64 + 512 + 128 = 766.
INSTANTIATE_TEST_SUITE_P(Depths, IconLayout,
                         testing::Values(IcoLayout{1, 326, 0, 128, 0, 8}, IcoLayout{4, 766, 16, 640, 0, 64},
                                         IcoLayout{8, 2238, 0, 1152, 256, 1024}, IcoLayout{24, 3262, 0, 3200, 0, 0}),
                         [](const auto &info) { return "bits" + std::to_string(info.param.depth); });

TEST(IconWriter, AllWhiteIsBlackColourAndFullMask)
{
    const Bytes b = encodeIcon(testpics::filled(platform::kWhite), 24, 0);
    ASSERT_EQ(b.size(), 3262u);
    // White pixels are written black in the colour data, so the 3072 bytes after the header are
    // zero and every mask byte is 0xFF.
    EXPECT_TRUE(std::all_of(b.begin() + 62, b.begin() + 62 + 3072, [](auto v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(b.end() - 128, b.end(), [](auto v) { return v == 0xFF; }));
}

TEST(IconWriter, NearWhiteIsOpaqueAndBlackDiffersFromWhiteOnlyInTheMask)
{
    // Top row: near-white, black, white; everything else white.
    const auto pic = testpics::fromArt({"nkw"}, {{'n', 0xFEFFFF}, {'k', platform::kBlack}, {'w', platform::kWhite}});
    const Bytes b = encodeIcon(pic, 24, 0);
    // A 24-bit row is 32 * 3 = 96 bytes, and the picture's top row is the 32nd and last row in the
    // file.
    const std::size_t topRow = 62 + 31 * 96;
    const Bytes nearWhite = {b[topRow], b[topRow + 1], b[topRow + 2]};
    // Near-white is kept as a colour, stored as blue FE, green FF, red FF.
    EXPECT_EQ(nearWhite, (Bytes{0xFE, 0xFF, 0xFF}));
    // Black and white pixels: both black in the colour image.
    EXPECT_EQ((Bytes{b[topRow + 3], b[topRow + 4], b[topRow + 5]}), (Bytes{0, 0, 0}));
    EXPECT_EQ((Bytes{b[topRow + 6], b[topRow + 7], b[topRow + 8]}), (Bytes{0, 0, 0}));
    // Mask: the top row is the last of the 32 rows; bits 1 0 0 1 1 ...
    const std::size_t maskTop = b.size() - 4;
    // The high bit is x 0. Near-white and black are opaque (0), and white and the rest of the row
    // are masked (1).
    EXPECT_EQ(b[maskTop], 0b0011'1111);
    EXPECT_EQ(b[maskTop + 1], 0xFF);
}

TEST(IconWriter, EightBitOptionChoosesThePaletteMethod)
{
    const auto pic = testpics::distinctColours(40);
    const Bytes none = encodeIcon(pic, 8, 0);
    const Bytes high = encodeIcon(pic, 8, 1);
    const Bytes extreme = encodeIcon(pic, 8, 2);
    // Option 3 gives the same bytes as option 1.
    EXPECT_EQ(encodeIcon(pic, 8, 3), high);
    EXPECT_NE(none, high);
    EXPECT_NE(high, extreme);
    // "High": entry 0 is the top-left colour (0, 1, 7) as B, G, R, 0.
    EXPECT_EQ((Bytes{high[62], high[63], high[64], high[65]}), (Bytes{7, 1, 0, 0}));
    // "None": the platform table (entry 7 silver).
    EXPECT_EQ((Bytes{none[62 + 28], none[63 + 28], none[64 + 28]}), (Bytes{192, 192, 192}));
}

TEST(IconWriter, BadDepthOrSizeGivesNothingAndAFailure)
{
    // Depth 16 is refused, as is a picture that is not 32 x 32.
    EXPECT_TRUE(encodeIcon(testpics::filled(0), 16, 0).empty());
    EXPECT_TRUE(encodeIcon(testpics::filled(0, 16, 16), 24, 0).empty());
    QTemporaryDir dir;
    const auto result = WriteIconFile(dir.filePath("x.ico"), testpics::filled(0), 32, 0);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    // A refused depth leaves no file behind, even a partial one.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.ico")));
}

class CursorPatch : public testing::TestWithParam<int> {};

TEST_P(CursorPatch, DiffersFromTheIconOnlyInTypeAndHotspot)
{
    const auto pic = testpics::random(11, 30);
    const Bytes icon = encodeIcon(pic, GetParam(), 2);
    const Bytes cursor = iconToCursor(icon, 5, 7);
    ASSERT_EQ(cursor.size(), icon.size());
    for (std::size_t i = 0; i < icon.size(); ++i) {
        // Bytes 2..3 are the file type. Bytes 10..13 are the entry's planes and bit count in an
        // icon, and hold the hotspot in a cursor.
        const bool patched = (i >= 2 && i <= 3) || (i >= 10 && i <= 13);
        if (!patched) {
            ASSERT_EQ(cursor[i], icon[i]) << i;
        }
    }
    EXPECT_EQ(le16(cursor, 2), 2);
    EXPECT_EQ(le16(cursor, 10), 5);
    EXPECT_EQ(le16(cursor, 12), 7);
}

INSTANTIATE_TEST_SUITE_P(Depths, CursorPatch, testing::Values(1, 4, 8, 24));

TEST(FileWrites, AnExistingLongerFileIsReplacedWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("over.ico");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(10000, 'x'));
    }
    const auto pic = testpics::random(5);
    // The earlier file is 10000 bytes, far longer than a 1-bit icon, so any leftover tail would
    // make the comparison fail.
    ASSERT_TRUE(WriteIconFile(path, pic, 1, 0).ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    const Bytes expected = encodeIcon(pic, 1, 0);
    EXPECT_EQ(Bytes(data.begin(), data.end()), expected);
    // Nothing else is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(FileWrites, AnUnwritablePlaceIsReportedAndTheOldFileStays)
{
    QTemporaryDir dir;
    const auto pic = testpics::random(5);
    const auto missing = WriteBitmapFile(dir.filePath("no/such/folder/x.bmp"), pic, 24);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    // A folder in the way of the name: the write fails, the folder stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.pcx"));
    // Bytes(3072) is a 24-bit picture's worth of pixel data.
    const auto taken = WritePCXFile(dir.filePath("taken.pcx"), Bytes(3072), 32, 32, 24, {});
    EXPECT_FALSE(taken.ok);
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.pcx")).isDir());
    // The directory is still writable, so the earlier failures came from the paths alone.
    EXPECT_TRUE(WriteCursorFile(dir.filePath("c.cur"), pic, 4, 0, 1, 2).ok);
}

// Expected values for one bitmap depth: total size, the offset of the pixels, biSizeImage and
// biClrUsed.
struct BmpLayout {
    int depth;
    std::size_t size;
    std::uint32_t offBits;
    std::uint32_t sizeImage;
    std::uint32_t clrUsed;
};

class BitmapLayout : public testing::TestWithParam<BmpLayout> {};

TEST_P(BitmapLayout, HeaderFieldByFieldAndBottomRowFirst)
{
    const BmpLayout l = GetParam();
    // Top row red, the rest black.
    auto pic = testpics::filled(platform::kBlack);
    for (int x = 0; x < 32; ++x)
        platform::gdi::setPixel(pic, x, 0, rgb(255, 0, 0));
    const Bytes b = encodeBitmap(pic, l.depth);
    ASSERT_EQ(b.size(), l.size);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b, 2), l.size);
    EXPECT_EQ(le32(b, 6), 0u);
    EXPECT_EQ(le32(b, 10), l.offBits);
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), 32u);
    EXPECT_EQ(le32(b, 22), 32u);
    EXPECT_EQ(le16(b, 26), 1);
    EXPECT_EQ(le16(b, 28), l.depth);
    EXPECT_EQ(le32(b, 30), 0u);
    EXPECT_EQ(le32(b, 34), l.sizeImage);
    EXPECT_EQ(le32(b, 38), 0u);
    EXPECT_EQ(le32(b, 42), 0u);
    EXPECT_EQ(le32(b, 46), l.clrUsed);
    // The same value is expected at offsets 46 and 50, so the palette's used and important counts
    // are equal.
    EXPECT_EQ(le32(b, 50), l.clrUsed);
    // The first row in the file is the picture's bottom row (black); the
    // last holds the red top row.
    EXPECT_EQ(b[l.offBits], 0);
    if (l.depth == 24) {
        // The file's last byte is the red channel of the top row's last pixel, because each pixel
        // is stored blue, green, red.
        EXPECT_EQ(b[b.size() - 1], 255);
    } else if (l.depth != 1) { // red is nearer black than white
        // The last byte is part of the top row's palette index, which cannot be 0 because that
        // index is black.
        EXPECT_NE(b[b.size() - 1], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapLayout,
                         testing::Values(BmpLayout{1, 190, 62, 0, 2}, BmpLayout{4, 630, 118, 0, 16},
                                         BmpLayout{8, 2102, 1078, 0, 256}, BmpLayout{24, 3126, 54, 3072, 0}),
                         [](const auto &info) { return "bits" + std::to_string(info.param.depth); });

TEST(BitmapWriter, AllWhiteStaysWhite)
{
    const Bytes b = encodeBitmap(testpics::filled(platform::kWhite), 24);
    EXPECT_TRUE(std::all_of(b.begin() + 54, b.end(), [](auto v) { return v == 0xFF; }));
    // Depth 2 is refused with an empty result.
    EXPECT_TRUE(encodeBitmap(testpics::filled(0), 2).empty());
}

struct RunCase {
    const char *name;
    Bytes line;
    Bytes encoded;
};

Bytes repeat(std::uint8_t v, std::size_t n) { return Bytes(n, v); }
class PcxRuns : public testing::TestWithParam<RunCase> {};

TEST_P(PcxRuns, OneLine)
{
    Bytes out;
    // Arguments: the data, the output, the bytes per line, and the number of lines.
    EncodePCXPlane(GetParam().line, out, int(GetParam().line.size()), 1);
    EXPECT_EQ(out, GetParam().encoded);
}

// A count byte is 0xC0 plus the run length, at most 63. So a run of 64 becomes 63 plus one plain
// byte, and a run of 65 becomes 63 plus a run of 2. Any single byte from 0xC0 up needs a count of
// 1 so it is not taken for a count; 0xBF and below are written plain.
INSTANTIATE_TEST_SUITE_P(
    Encoding, PcxRuns,
    testing::Values(RunCase{"run63", repeat(7, 63), {0xFF, 7}},
                    RunCase{"run64SplitsAt63", repeat(7, 64), {0xFF, 7, 7}},
                    RunCase{"run65", repeat(0xC8, 65), {0xFF, 0xC8, 0xC2, 0xC8}},
                    RunCase{"loneHighByte", {1, 0xC5, 2}, {1, 0xC1, 0xC5, 2}},
                    RunCase{"loneC0", {0xC0}, {0xC1, 0xC0}},
                    RunCase{"loneBF", {1, 0xBF, 2}, {1, 0xBF, 2}},
                    RunCase{"pairHigh", {0xC5, 0xC5}, {0xC2, 0xC5}},
                    RunCase{"loneFF", {0xFF, 0}, {0xC1, 0xFF, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

// Runs written one byte at a time, as an oracle for the line encoder.
Bytes plainRuns(const Bytes &line)
{
    // Each step takes the run starting at x, up to 63 long. {9, 9, 9} gives C3 9, 0xC5 alone gives
    // C1 C5, and 5 alone gives just 5.
    Bytes out;
    for (std::size_t x = 0; x < line.size();) {
        std::size_t n = 1;
        while (x + n < line.size() && line[x + n] == line[x] && n < 63)
            ++n;
        if (n >= 2 || line[x] >= 0xC0)
            out.push_back(std::uint8_t(0xC0 + n));
        out.push_back(line[x]);
        x += n;
    }
    return out;
}

struct LineMix {
    const char *name;
    int highPercent;   // bytes from 0xC0 up, which need a count of their own
    int repeatPercent; // chance that a byte repeats the one before it
};

class PcxLines : public testing::TestWithParam<LineMix> {};

// Every line length from 1 to 70 around whole groups of eight bytes; busy
// lines, lines of only counted bytes, and lines where runs appear.
TEST_P(PcxLines, SameAsPlainRuns)
{
    // A fixed seed keeps every generated line the same from run to run.
    std::mt19937 gen(11);
    for (int length = 1; length <= 70; ++length)
        for (int trial = 0; trial < 20; ++trial) {
            Bytes line(static_cast<std::size_t>(length), 0);
            for (std::size_t x = 0; x < line.size(); ++x) {
                // The random draws happen in a fixed order, so a repeated byte skips the high/low
                // draws that a fresh byte takes.
                if (x > 0 && int(gen() % 100) < GetParam().repeatPercent)
                    line[x] = line[x - 1];
                else if (int(gen() % 100) < GetParam().highPercent)
                    line[x] = std::uint8_t(0xC0 + gen() % 64);
                else
                    line[x] = std::uint8_t(gen() % 0xC0);
            }
            // The leading 0xAA must survive, which shows that the encoder appends rather than
            // clears.
            Bytes out = {0xAA}; // appends after what is there
            EncodePCXPlane(line, out, length, 1);
            Bytes expected = plainRuns(line);
            expected.insert(expected.begin(), 0xAA);
            ASSERT_EQ(out, expected) << "length " << length << " trial " << trial;
        }
}

INSTANTIATE_TEST_SUITE_P(Mixes, PcxLines,
                         testing::Values(LineMix{"busy", 25, 0}, LineMix{"allCounted", 100, 0},
                                         LineMix{"noneCounted", 0, 0}, LineMix{"someRuns", 50, 30},
                                         LineMix{"longRuns", 50, 97}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PcxWriter, RunsStopAtLineEnds)
{
    // Two lines of 4 bytes; equal bytes across the line end make two runs.
    const Bytes bits = {1, 2, 9, 9, 9, 9, 3, 4};
    Bytes out;
    EncodePCXPlane(bits, out, 4, 2);
    // The second 9, 9 pair starts a new line, so it is a fresh run instead of joining the first.
    EXPECT_EQ(out, (Bytes{1, 2, 0xC2, 9, 0xC2, 9, 3, 4}));
}

TEST(PcxWriter, WhiteAt24BitsIsOneRunAPlaneLine)
{
    const Bytes b = encodePCX(testpics::filled(platform::kWhite), 24);
    // 32 rows times 3 plane lines, each written as E0 FF (a run of 32 white bytes), give 192 bytes
    // after the 128-byte header: 320.
    ASSERT_EQ(b.size(), 320u);
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[1], 5);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 8);
    EXPECT_EQ(le16(b, 4), 0);
    EXPECT_EQ(le16(b, 6), 0);
    // The last two window values are 31, the right and bottom edges, inclusive.
    EXPECT_EQ(le16(b, 8), 31);
    EXPECT_EQ(le16(b, 10), 31);
    EXPECT_EQ(le16(b, 12), 96);
    EXPECT_EQ(le16(b, 14), 96);
    // Offset 65 is the plane count and offset 66 the bytes in each plane line.
    EXPECT_EQ(b[65], 3);
    EXPECT_EQ(le16(b, 66), 32);
    EXPECT_EQ(le16(b, 68), 0);
    for (std::size_t i = 128; i < 320; i += 2) {
        ASSERT_EQ(b[i], 0xE0);
        ASSERT_EQ(b[i + 1], 0xFF);
    }
}

TEST(PcxWriter, PlaneLinesAt24BitsAreRedGreenBlue)
{
    // The top row: 32 pixels of (R 1, G 2, B 3) -> runs C0+32 of 1, 2, 3.
    const Bytes b = encodePCX(testpics::filled(rgb(1, 2, 3)), 24);
    EXPECT_EQ((Bytes{b[128], b[129], b[130], b[131], b[132], b[133]}), (Bytes{0xE0, 1, 0xE0, 2, 0xE0, 3}));
    // Equal bytes at the end of a red line and the start of the green line.
    const Bytes grey = encodePCX(testpics::filled(rgb(5, 5, 5)), 24);
    // 320 is the same as for white, so equal bytes at the end of one plane line and the start of
    // the next still form separate runs.
    EXPECT_EQ(grey.size(), 320u);
}

// Expected output for a one-colour picture at one depth: size, bits per pixel, plane count, bytes
// per plane line, the first encoded bytes after the header, and the start of the 48-byte header
// colour map.
struct PcxDepthCase {
    int depth;
    platform::Colour colour;
    std::size_t size;
    unsigned bitsPerPixel;
    unsigned planes;
    unsigned bytesPerLine;
    Bytes firstLine;
    Bytes colourMap; // its first bytes; the rest of the 48 are 0
};

class PcxDepths : public testing::TestWithParam<PcxDepthCase> {};

TEST_P(PcxDepths, OneColourPicture)
{
    const auto c = GetParam();
    const Bytes b = encodePCX(testpics::filled(c.colour), c.depth);
    ASSERT_EQ(b.size(), c.size);
    EXPECT_EQ(b[3], c.bitsPerPixel);
    // The picture starts at 0, 0 and ends at 31, 31 whatever the depth.
    EXPECT_EQ((std::array<unsigned, 4>{le16(b, 4), le16(b, 6), le16(b, 8), le16(b, 10)}),
              (std::array<unsigned, 4>{0, 0, 31, 31}));
    EXPECT_EQ(b[65], c.planes);
    EXPECT_EQ(le16(b, 66), c.bytesPerLine);
    EXPECT_EQ(Bytes(b.begin() + 128, b.begin() + 128 + std::ptrdiff_t(c.firstLine.size())), c.firstLine);
    Bytes map(48);
    std::copy(c.colourMap.begin(), c.colourMap.end(), map.begin());
    EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 64), map);
    if (c.depth == 8) {
        // The 8-bit palette follows a 0x0C byte and takes the last 768 bytes.
        EXPECT_EQ(b[b.size() - 769], 0x0C);
        // Palette entry 249 is red in the trailer, as R, G, B.
        EXPECT_EQ((Bytes{b[b.size() - 768 + 249 * 3], b[b.size() - 768 + 249 * 3 + 1]}), (Bytes{255, 0}));
    }
    if (c.depth == 4) {
        // Entry 1 is dark red, entry 15 white.
        EXPECT_EQ((Bytes{b[19], b[20], b[21]}), (Bytes{128, 0, 0}));
        EXPECT_EQ((Bytes{b[61], b[62], b[63]}), (Bytes{255, 255, 255}));
    }
}

// The 16 colours of the 4-bit palette as R, G, B.
Bytes fourBitColourMap()
{
    // 16 entries of 3 bytes fill the whole 48-byte map in the header.
    Bytes map;
    for (const auto &e : platform::gdi::systemPalette(4))
        map.insert(map.end(), {e.red, e.green, e.blue});
    return map;
}

// At 1 bit each line is 4 bytes of FF, so 128 + 32 * 2 = 192. At 8 bits the size is 128 + 32 * 2 +
// 1 + 768 = 961.
INSTANTIATE_TEST_SUITE_P(Depths, PcxDepths,
                         testing::Values(PcxDepthCase{1, platform::kWhite, 192, 1, 1, 4, {0xC4, 0xFF},
                                                      {0, 0, 0, 255, 255, 255}},
                                         // Red is index 9 (1001): planes 0 and 3 all ones, each
                                         // plane line a run of its own.
                                         PcxDepthCase{4, rgb(255, 0, 0), 128 + 32 * 8, 1, 4, 4,
                                                      {0xC4, 0xFF, 0xC4, 0x00, 0xC4, 0x00, 0xC4, 0xFF},
                                                      fourBitColourMap()},
                                         // Index 249 (>= 0xC0) still takes the run form.
                                         PcxDepthCase{8, rgb(255, 0, 0), 961, 8, 1, 32, {0xE0, 249}, {}},
                                         PcxDepthCase{24, rgb(1, 2, 3), 320, 8, 3, 32, {0xE0, 1}, {}}),
                         [](const auto &info) { return "bits" + std::to_string(info.param.depth); });

TEST(PcxWriter, FourBitPlanesHoldOneBitOfEachIndexLeftmostHigh)
{
    // Red (index 9, 1001) then dark red (index 1, 0001) on white (15, 1111).
    const Bytes b = encodePCX(testpics::fromArt({"rm"}, {{'r', rgb(255, 0, 0)}, {'m', rgb(128, 0, 0)}}), 4);
    ASSERT_GT(b.size(), 139u);
    // Plane 0: every bit is 1, so C4 FF. Planes 1 and 2: red and dark red have 0 and white has 1,
    // giving 0x3F, then C3 FF for the rest. Plane 3: red 1, dark red 0, white 1, giving 0xBF. 0x3F
    // and 0xBF are below 0xC0, so they are written plain.
    EXPECT_EQ(Bytes(b.begin() + 128, b.begin() + 139),
              (Bytes{0xC4, 0xFF, 0x3F, 0xC3, 0xFF, 0x3F, 0xC3, 0xFF, 0xBF, 0xC3, 0xFF}));
}

TEST(PcxWriter, BadInputGivesNothing)
{
    // The raw-bits overload returns nothing for each of these inputs, among them too few bytes for
    // 24 bits, depth 16, and 8 bits without a palette.
    EXPECT_TRUE(encodePCX(Bytes(10), 32, 32, 24, {}).empty());
    EXPECT_TRUE(encodePCX(Bytes(3072), 32, 32, 16, {}).empty());
    EXPECT_TRUE(encodePCX(Bytes(1024), 32, 32, 8, {}).empty()); // no palette
    EXPECT_TRUE(encodePCX(Bytes(128), 32, 32, 1, {}).empty());
}

} // namespace
