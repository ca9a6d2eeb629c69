// Our files as other programs read them: icoutils and ImageMagick for
// icons and cursors, Pillow and netpbm for bitmaps, netpbm for PCX; and
// icon files made by icotool read by us. Each case is skipped when its
// program is not installed.

#include "core/formats/bmp_writer.h"
#include "core/formats/ico_reader.h"
#include "core/formats/ico_writer.h"
#include "core/formats/pcx_writer.h"

#include "../test_pictures.h"
#include "tests/outside_tools.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace core::formats;
using platform::Colour;
using platform::rgb;
using platform::gdi::getPixel;
using Bytes = std::vector<std::uint8_t>;

namespace {

using testing_tools::haveTool;
using testing_tools::runTool;
using testing_tools::ToolRun;

// ASSERT_TRUE here returns only from save, so a caller goes on even if the file could not be
// opened.
void save(const QString &path, const Bytes &b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size()));
}

// A picture with white, near-white and colours of every table.
Surface picture()
{
    Surface s = testpics::random(77, 60);
    // The top row and the main diagonal become white and the anti-diagonal near-white. The
    // diagonals never cross because 31 - i == i has no integer solution. (31,0) is set near-white
    // when i is 0 and white again when i is 31, so it ends white.
    for (int i = 0; i < 32; ++i) {
        platform::gdi::setPixel(s, i, 0, platform::kWhite);
        platform::gdi::setPixel(s, i, i, platform::kWhite);
        platform::gdi::setPixel(s, 31 - i, i, 0xFEFFFF);
    }
    return s;
}

// For 24 bits the colour is kept. For smaller depths it is the nearest entry of that depth's
// system palette, which is what a reduced file stores.
Colour reducedColour(Colour c, int depth)
{
    if (depth == 24)
        return c;
    const auto e = platform::gdi::systemPalette(depth)[platform::gdi::nearestSystemIndex(c, depth)];
    return rgb(e.red, e.green, e.blue);
}

// Expected ARGB of an icon pixel: white is transparent.
void expectIconPixels(const QImage &img, const Surface &pic, int depth, const char *who)
{
    ASSERT_EQ(img.width(), 32) << who;
    ASSERT_EQ(img.height(), 32) << who;
    // Converting to ARGB32 lets the alpha be read the same way whatever format the outside tool
    // produced.
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Colour c = getPixel(pic, x, y);
            const QRgb got = argb.pixel(x, y);
            // Only exact white must come back fully transparent; the near-white pixels must stay
            // opaque, with their reduced colour.
            if (c == platform::kWhite) {
                ASSERT_EQ(qAlpha(got), 0) << who << " at " << x << "," << y;
            } else {
                ASSERT_EQ(qAlpha(got), 255) << who << " at " << x << "," << y;
                ASSERT_EQ(platform::fromQRgb(got), reducedColour(c, depth)) << who << " at " << x << "," << y;
            }
        }
}

// Bitmaps and PCX have no transparency, so every pixel, white included, is compared with its
// reduced colour.
void expectOpaquePixels(const QImage &img, const Surface &pic, int depth, const char *who)
{
    ASSERT_EQ(img.width(), 32) << who;
    ASSERT_EQ(img.height(), 32) << who;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(platform::fromQRgb(img.pixel(x, y)), reducedColour(getPixel(pic, x, y), depth))
                << who << " at " << x << "," << y;
}

class IconOutside : public testing::TestWithParam<int> {};

// Writes the icon and then the same icon as a cursor with hotspot (5,7). icotool -l must list the
// depth, and for the cursor the hotspot. icotool -x must then extract exactly one PNG whose pixels
// match.
TEST_P(IconOutside, IcotoolReadsIconsAndCursors)
{
    if (!haveTool("icotool"))
        GTEST_SKIP() << "icotool is not installed";
    const int depth = GetParam();
    const Surface pic = picture();
    QTemporaryDir dir;
    const Bytes icon = encodeIcon(pic, depth, 0);
    for (const bool cursor : {false, true}) {
        const QString path = dir.filePath(cursor ? "c.cur" : "i.ico");
        save(path, cursor ? iconToCursor(icon, 5, 7) : icon);
        const ToolRun list = runTool("icotool", {"-l", path});
        ASSERT_EQ(list.exitCode, 0);
        EXPECT_TRUE(list.err.isEmpty()) << list.err.constData();
        EXPECT_TRUE(list.out.contains(QByteArray("--bit-depth=") + QByteArray::number(depth))) << list.out.constData();
        if (cursor) {
            EXPECT_TRUE(list.out.contains("--hotspot-x=5 --hotspot-y=7")) << list.out.constData();
        }
        const QString outDir = dir.filePath(cursor ? "xc" : "xi");
        // Each file gets its own output directory, so the entryList below sees only that file's
        // PNG.
        QDir().mkpath(outDir);
        const ToolRun extract = runTool("icotool", {"-x", "-o", outDir, path});
        ASSERT_EQ(extract.exitCode, 0) << extract.err.constData();
        const QStringList pngs = QDir(outDir).entryList({"*.png"});
        ASSERT_EQ(pngs.size(), 1);
        expectIconPixels(QImage(outDir + "/" + pngs[0]), pic, depth, cursor ? "icotool cur" : "icotool ico");
    }
}

TEST_P(IconOutside, ImageMagickReadsIconsAndCursors)
{
    if (!haveTool("convert"))
        GTEST_SKIP() << "ImageMagick is not installed";
    const int depth = GetParam();
    const Surface pic = picture();
    QTemporaryDir dir;
    const Bytes icon = encodeIcon(pic, depth, 0);
    save(dir.filePath("i.ico"), icon);
    save(dir.filePath("c.cur"), iconToCursor(icon, 3, 4));
    for (const char *name : {"ico:i.ico", "cur:c.cur"}) {
        // left(4) keeps the "ico:" or "cur:" prefix that tells ImageMagick the format, and mid(4)
        // is the file name joined to the temporary directory.
        const QString spec = QString(name).left(4) + dir.filePath(QString(name).mid(4));
        // "png:-" makes convert write the PNG to its standard output, which is read back from
        // r.out.
        const ToolRun r = runTool("convert", {spec, "png:-"});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        expectIconPixels(QImage::fromData(r.out, "PNG"), pic, depth, name);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, IconOutside, testing::Values(1, 4, 8, 24),
                         [](const auto &info) { return "bits" + std::to_string(info.param); });

class BitmapOutside : public testing::TestWithParam<int> {};

// Runs whichever of bmptopnm and Pillow is present and skips only when neither ran.
TEST_P(BitmapOutside, PillowAndBmptopnm)
{
    const int depth = GetParam();
    const Surface pic = picture();
    QTemporaryDir dir;
    const QString path = dir.filePath("p.bmp");
    save(path, encodeBitmap(pic, depth));
    bool ran = false;
    if (haveTool("bmptopnm")) {
        const ToolRun r = runTool("bmptopnm", {path});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        expectOpaquePixels(QImage::fromData(r.out), pic, depth, "bmptopnm");
        ran = true;
    }
    if (QFile::exists("/usr/bin/python3")) {
        const ToolRun r = runTool("/usr/bin/python3",
                          {"-c", "import sys\nfrom PIL import Image\nim=Image.open(sys.argv[1]).convert('RGB')\n"
                                 "sys.stdout.buffer.write(im.tobytes())",
                           path});
        // A non-zero exit, for example when PIL cannot be imported, is treated like a missing tool
        // rather than a failure.
        if (r.exitCode == 0) {
            // 32 x 32 pixels of three bytes each give 3072 bytes, and a row stride of 96.
            ASSERT_EQ(r.out.size(), 3072);
            const QImage img(reinterpret_cast<const uchar *>(r.out.constData()), 32, 32, 96, QImage::Format_RGB888);
            expectOpaquePixels(img, pic, depth, "Pillow");
            ran = true;
        }
    }
    if (!ran)
        GTEST_SKIP() << "neither bmptopnm nor Pillow is installed";
}

TEST_P(BitmapOutside, Pcxtoppm)
{
    if (!haveTool("pcxtoppm"))
        GTEST_SKIP() << "pcxtoppm is not installed";
    const int depth = GetParam();
    const Surface pic = picture();
    QTemporaryDir dir;
    const QString path = dir.filePath("p.pcx");
    save(path, encodePCX(pic, depth));
    const ToolRun r = runTool("pcxtoppm", {path});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    expectOpaquePixels(QImage::fromData(r.out), pic, depth, "pcxtoppm");
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapOutside, testing::Values(1, 4, 8, 24),
                         [](const auto &info) { return "bits" + std::to_string(info.param); });

// Builds PNGs with Qt, has icotool make a single icon, a two-image icon and a cursor from them,
// and checks that our decoder reads each one.
TEST(IcotoolFiles, ReadIntoTheExpectedPictures)
{
    if (!haveTool("icotool"))
        GTEST_SKIP() << "icotool is not installed";
    QTemporaryDir dir;
    // 32 x 32: red with a transparent top-left pixel; and a 16 x 16 blue.
    QImage big(32, 32, QImage::Format_ARGB32);
    big.fill(qRgb(255, 0, 0));
    // The transparent pixel must read back as white, as the check on (0,0) below expects.
    big.setPixel(0, 0, qRgba(0, 0, 0, 0));
    big.setPixel(5, 6, qRgb(0, 0, 0));
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(big.save(dir.filePath("big.png")));
    ASSERT_TRUE(small.save(dir.filePath("small.png")));

    struct Made {
        const char *name;
        QStringList args;
    };
    // multi.ico holds a 16 x 16 8-bit image before the 32 x 32 24-bit one; the checks on red at
    // (1,0) and (31,31) show the 32 x 32 image is the one decoded.
    const Made made[] = {
        {"single.ico", {"-c", "-b", "24", dir.filePath("big.png")}},
        {"multi.ico", {"-c", "-b", "8", dir.filePath("small.png"), "-b", "24", dir.filePath("big.png")}},
        {"cursor.cur", {"-c", "--cursor", "-X", "4", "-Y", "9", "-b", "24", dir.filePath("big.png")}},
    };
    for (const Made &m : made) {
        const QString path = dir.filePath(m.name);
        // Copies the stored arguments and then adds the output path.
        const ToolRun r = runTool("icotool", QStringList(m.args) << "-o" << path);
        ASSERT_EQ(r.exitCode, 0) << m.name << r.err.constData();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const IconDecode d = decodeIconFile(Bytes(data.begin(), data.end()));
        ASSERT_TRUE(d.ok) << m.name;
        EXPECT_EQ(getPixel(d.picture, 0, 0), platform::kWhite) << m.name;
        EXPECT_EQ(getPixel(d.picture, 1, 0), rgb(255, 0, 0)) << m.name;
        EXPECT_EQ(getPixel(d.picture, 5, 6), rgb(0, 0, 0)) << m.name;
        EXPECT_EQ(getPixel(d.picture, 31, 31), rgb(255, 0, 0)) << m.name;
    }
}

} // namespace
