// The import's picture reader on its own, in a program with no window
// system and no widgets: metafiles told by their first bytes, pictures
// read, and pictures refused by their content whatever their name.

#include "core/formats/picture_reader.h"

#include "platform/bytes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace core::formats;
using platform::rgb;
using platform::gdi::getPixel;
using Bytes = std::vector<std::uint8_t>;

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

} // namespace
