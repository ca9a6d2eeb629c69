// The import's picture reader on its own, in a program with no window
// system and no widgets: metafiles told by their first bytes, pictures
// read, pictures refused by their content whatever their name, and bitmaps
// cut short, stored top row first or compressed in runs.

#include "core/formats/picture_reader.h"

#include "platform/bytes.h"
#include "tests/core/test_pictures.h"
#include "tests/support/bmp_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace core::formats;
using platform::Colour;
using platform::rgb;
using platform::gdi::getPixel;
using platform::gdi::Surface;
using testbmp::Bytes;
using testbmp::qbytes;

namespace {

// A head of `size` zero bytes with the given 16-bit fields at its start.
Bytes head(std::initializer_list<unsigned> words, std::size_t size = 64)
{
    Bytes b;
    platform::ByteWriter put(b);
    for (unsigned w : words)
        put.u16(w);
    b.resize(size);
    return b;
}

// An enhanced metafile's header record: its type, then " EMF" at 40.
Bytes emfHead(std::uint32_t type, std::size_t size = 64)
{
    Bytes b(std::max<std::size_t>(size, 44));
    platform::putU32(b.data(), type);
    std::copy_n(" EMF", 4, b.begin() + 40);
    b.resize(size);
    return b;
}

struct SniffCase {
    const char *name;
    Bytes head;
    bool metafile;
};

class MetafileSniff : public testing::TestWithParam<SniffCase> {};

TEST_P(MetafileSniff, ByTheFirstBytes)
{
    EXPECT_EQ(looksLikeMetafile(GetParam().head), GetParam().metafile);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, MetafileSniff,
    testing::Values(SniffCase{"placeableKey", head({0xCDD7, 0x9AC6}), true},
                    SniffCase{"plainInMemoryVersion1", head({1, 9, 0x0100}), true},
                    SniffCase{"plainOnDiskVersion3", head({2, 9, 0x0300}), true},
                    SniffCase{"enhanced", emfHead(1), true},
                    // Near misses: each one field away from a metafile.
                    SniffCase{"plainHeaderOfEightWords", head({1, 8, 0x0300}), false},
                    SniffCase{"plainOfUnknownVersion", head({1, 9, 0x0200}), false},
                    SniffCase{"plainOfUnknownType", head({3, 9, 0x0300}), false},
                    SniffCase{"enhancedSignatureAfterAnotherRecord", emfHead(2), false},
                    SniffCase{"enhancedCutBeforeItsSignatureEnds", emfHead(1, 43), false},
                    SniffCase{"placeableKeyCut", head({0xCDD7}, 2), false},
                    SniffCase{"empty", Bytes{}, false},
                    SniffCase{"bitmap", head({0x4D42, 70, 0}), false}),
    [](const auto &info) { return std::string(info.param.name); });

// A 4 x 3 GIF: rows RRGG, BBYY, RTGT, T transparent.
const char kGifHex[] = "47494638396104000300820000c81e2814b43c1e32d2e6dc1400000000000000000000000021f90401000004"
                       "002c000000000400030000081000010008104080800103001008402020003b";

class PictureReader : public testing::Test {
protected:
    // Reads two other pictures, a 24-bit and an 8-bit one, so that the
    // memory the reader frees is taken again and filled with their pixels.
    void readOthers()
    {
        for (int bits : {24, 8}) {
            const LoadedPicture other = loadPicture(
                write("other.bmp", qbytes(core::formats::encodeBitmap(testpics::random(99), bits))));
            ASSERT_TRUE(other.picture) << other.error.toStdString();
        }
    }

    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(PictureReader, ReadsPicturesWithoutAWindowSystem)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    img.setPixel(2, 1, qRgb(200, 100, 50));
    const QString bmp = write("small.bmp", [&img] {
        QByteArray b;
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "BMP");
        return b;
    }());
    const LoadedPicture a = loadPicture(bmp);
    ASSERT_TRUE(a.picture) << a.error.toStdString();
    EXPECT_EQ(a.picture->width(), 3);
    EXPECT_EQ(a.picture->height(), 2);
    EXPECT_EQ(getPixel(*a.picture, 0, 0), rgb(10, 20, 30));
    EXPECT_EQ(getPixel(*a.picture, 2, 1), rgb(200, 100, 50));

    // The transparent pixel of a GIF is flattened onto white.
    const LoadedPicture g = loadPicture(write("tiny.gif", QByteArray::fromHex(kGifHex)));
    ASSERT_TRUE(g.picture) << g.error.toStdString();
    EXPECT_EQ(getPixel(*g.picture, 0, 0), rgb(200, 30, 40));
    EXPECT_EQ(getPixel(*g.picture, 1, 2), platform::kWhite);
}

TEST_F(PictureReader, RefusesByContentNotByName)
{
    const Bytes wmf = head({0xCDD7, 0x9AC6});
    const LoadedPicture m = loadPicture(write("drawing.bmp", QByteArray(reinterpret_cast<const char *>(wmf.data()),
                                                                         qsizetype(wmf.size()))));
    EXPECT_FALSE(m.picture);
    EXPECT_TRUE(m.error.startsWith(QString::fromUtf8("Les métafichiers WMF et EMF"))) << m.error.toStdString();

    const LoadedPicture t = loadPicture(write("cut.gif", QByteArray::fromHex(kGifHex).left(20)));
    EXPECT_FALSE(t.picture);
    EXPECT_TRUE(t.error.startsWith(QString::fromUtf8("Image non valide"))) << t.error.toStdString();
}

const QString kBadPicture =
    QString::fromUtf8("Image non valide : ce fichier n'est pas une image BMP, DIB, GIF ou JPEG lisible.");

// The picture the bitmap fixtures hold: few colours, so that runs of one
// colour and stretches of several both occur.
Surface sourcePicture()
{
    return testpics::random(7, 5);
}
Bytes plainBitmap(int bits)
{
    return core::formats::encodeBitmap(sourcePicture(), bits);
}

struct CutCase {
    std::string name;
    Bytes file;
};

std::vector<CutCase> cutCases()
{
    using namespace testbmp;
    std::vector<CutCase> cases;
    for (int bits : {1, 4, 8, 24})
        for (int percent : {30, 60, 90})
            cases.push_back({"bits" + std::to_string(bits) + "At" + std::to_string(percent),
                             cut(plainBitmap(bits), percent)});
    for (int bits : {4, 8})
        for (int percent : {30, 60, 90})
            cases.push_back({"runLength" + std::to_string(bits) + "At" + std::to_string(percent),
                             cut(runLength(plainBitmap(bits)), percent)});
    // The pixels are all there, but the run of the top row is cut before
    // its end-of-line mark.
    Bytes lastRowCut = runLength(plainBitmap(8), Runs::WithoutEndMark);
    lastRowCut.resize(lastRowCut.size() - 2);
    cases.push_back({"runLength8BeforeItsLastRowEnds", lastRowCut});
    Bytes header24 = plainBitmap(24);
    header24.resize(54);
    cases.push_back({"headerAlone", header24});
    header24.resize(54 + 16);
    cases.push_back({"headerAndSixteenBytes", header24});
    Bytes header8 = plainBitmap(8);
    header8.resize(layoutOf(header8).offBits);
    cases.push_back({"headerAndPaletteAlone", header8});
    cases.push_back({"topDown24At60", cut(topDown(plainBitmap(24)), 60)});
    cases.push_back({"topDown8At90", cut(topDown(plainBitmap(8)), 90)});
    return cases;
}

class CutBitmap : public PictureReader, public testing::WithParamInterface<CutCase> {};

// A bitmap whose pixels end before its picture does is refused each time it
// is read, whatever the memory the decoder is given held before.
TEST_P(CutBitmap, IsRefusedEveryTime)
{
    const QString file = write("cut.bmp", qbytes(GetParam().file));
    for (int read = 1; read <= 2; ++read) {
        readOthers();
        const LoadedPicture cut = loadPicture(file);
        EXPECT_FALSE(cut.picture) << "read " << read;
        EXPECT_EQ(cut.error, kBadPicture) << "read " << read;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CutBitmap, testing::ValuesIn(cutCases()),
                         [](const auto &info) { return info.param.name; });

struct TwinCase {
    std::string name;
    Bytes file;
    Bytes twin; // an uncompressed bottom-up file of the same picture
};

std::vector<TwinCase> twinCases()
{
    using namespace testbmp;
    return {
        {"topDown24", topDown(plainBitmap(24)), plainBitmap(24)},
        {"topDown8", topDown(plainBitmap(8)), plainBitmap(8)},
        {"runLength8", runLength(plainBitmap(8)), plainBitmap(8)},
        {"runLength4", runLength(plainBitmap(4)), plainBitmap(4)},
        // Every row ends with its mark: the picture is whole without the
        // end mark.
        {"runLength8WithoutEndMark", runLength(plainBitmap(8), Runs::WithoutEndMark), plainBitmap(8)},
    };
}

class WholeBitmap : public PictureReader, public testing::WithParamInterface<TwinCase> {};

// Stored top row first or compressed, a whole bitmap gives the pixels of its
// plain twin, each time it is read.
TEST_P(WholeBitmap, GivesThePixelsOfItsPlainTwin)
{
    const LoadedPicture twin = loadPicture(write("twin.bmp", qbytes(GetParam().twin)));
    ASSERT_TRUE(twin.picture) << twin.error.toStdString();
    const QString file = write("whole.bmp", qbytes(GetParam().file));
    for (int read = 1; read <= 2; ++read) {
        readOthers();
        const LoadedPicture whole = loadPicture(file);
        ASSERT_TRUE(whole.picture) << "read " << read << ": " << whole.error.toStdString();
        EXPECT_TRUE(testpics::samePixels(*whole.picture, *twin.picture)) << "read " << read;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, WholeBitmap, testing::ValuesIn(twinCases()),
                         [](const auto &info) { return info.param.name; });

TEST_F(PictureReader, PlainBitmapIsItsPicture)
{
    const LoadedPicture plain = loadPicture(write("plain.bmp", qbytes(plainBitmap(24))));
    ASSERT_TRUE(plain.picture) << plain.error.toStdString();
    EXPECT_TRUE(testpics::samePixels(*plain.picture, sourcePicture()));
}

class SkippingBitmap : public PictureReader, public testing::WithParamInterface<int> {};

// The pixels a run-length bitmap jumps over, or leaves when a row or the
// picture ends early, take the first colour of its palette, each time.
TEST_P(SkippingBitmap, LeavesThePaletteFirstColourWhereItSkips)
{
    using namespace testbmp;
    const Colour first = rgb(10, 200, 150);
    const Bytes plain = withPaletteEntry(plainBitmap(GetParam()), 0, 10, 200, 150);
    const LoadedPicture twin = loadPicture(write("twin.bmp", qbytes(plain)));
    ASSERT_TRUE(twin.picture) << twin.error.toStdString();
    const QString file = write("skipping.bmp", qbytes(runLength(plain, Runs::Skipping)));
    for (int read = 1; read <= 2; ++read) {
        readOthers();
        const LoadedPicture skipping = loadPicture(file);
        ASSERT_TRUE(skipping.picture) << "read " << read << ": " << skipping.error.toStdString();
        int skipped = 0, wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool skip = skippedPixel(31 - y, x, 32);
                skipped += skip;
                wrong += getPixel(*skipping.picture, x, y) != (skip ? first : getPixel(*twin.picture, x, y));
            }
        EXPECT_EQ(skipped, 2 * 32 + 8 + 12 + 4 * 32);
        EXPECT_EQ(wrong, 0) << "read " << read;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, SkippingBitmap, testing::Values(4, 8),
                         [](const auto &info) { return "bits" + std::to_string(info.param); });

// A GIF or JPEG cut short is decoded the same way each time: their decoders
// fill what the file does not hold (or refuse it), whatever memory held.
TEST_F(PictureReader, CutGifAndJpegAreTheSameEachTime)
{
    QImage gradient(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(gradient.save(&buffer, "JPEG", 90));
    const QByteArray gif = QByteArray::fromHex(kGifHex);

    std::vector<std::pair<std::string, QByteArray>> cuts;
    for (int percent = 30; percent < 100; percent += 10)
        cuts.emplace_back("jpeg at " + std::to_string(percent) + " %", jpeg.left(jpeg.size() * percent / 100));
    for (qsizetype kept = 20; kept < gif.size(); ++kept)
        cuts.emplace_back("gif of " + std::to_string(kept) + " bytes", gif.left(kept));
    for (const auto &[name, bytes] : cuts) {
        const QString file = write("cut.pic", bytes);
        readOthers();
        const LoadedPicture first = loadPicture(file);
        readOthers();
        const LoadedPicture second = loadPicture(file);
        ASSERT_EQ(bool(first.picture), bool(second.picture)) << name;
        EXPECT_EQ(first.error, second.error) << name;
        if (first.picture) {
            EXPECT_TRUE(testpics::samePixels(*first.picture, *second.picture)) << name;
        }
    }
}

} // namespace
