/*
 * Checks the basic contract of Surface and MonoSurface. It covers the pixels and default drawing
 * state of a new surface, rejection of unreasonable sizes, bounds-checked pixel access, and system
 * colours resolved through the surface's systemColours function. It also covers a QImage view that
 * shares the pixel buffer, conversion from any QImage format with opaque results, and single-bit
 * access on MonoSurface.
 */
#include "platform/gdi/surface.h"

#include "gdi_pictures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <climits>

namespace {

using namespace platform;
using namespace platform::gdi;
using gdi_test::grid;

TEST(GdiSurface, NewSurfaceIsBlackWithGdiDefaults)
{
    const Surface s(3, 2);
    EXPECT_EQ(grid(s), grid({"###", "###"}));
    EXPECT_EQ(s.bkColour, kWhite);
    EXPECT_EQ(s.textColour, kBlack);
    EXPECT_EQ(s.bkMode, BkMode::Opaque);
    EXPECT_EQ(s.stretchMode, StretchMode::BlackOnWhite);
    EXPECT_EQ(s.drawMode, DrawMode::CopyPen);
    EXPECT_EQ(s.brushOrigin, (Point{0, 0}));
    // The numeric values of DrawMode are pinned as well, so a cast of CopyPen or Not to int gives
    // exactly 13 or 6.
    EXPECT_EQ(static_cast<int>(DrawMode::Not), 6);
    EXPECT_EQ(static_cast<int>(DrawMode::CopyPen), 13);
}

TEST(GdiSurface, UnreasonableSizesGiveAnEmptySurface)
{
    // Zero, negative, one past kMaxSurfaceSide and INT_MAX in either dimension all must give a
    // null surface.
    const int cases[][2] = {{0, 5}, {5, 0}, {-1, 5}, {5, -1}, {INT_MIN, INT_MIN}, {kMaxSurfaceSide + 1, 1}, {1, INT_MAX}};
    for (const auto &c : cases) {
        Surface s(c[0], c[1]);
        EXPECT_TRUE(s.isNull()) << c[0] << " x " << c[1];
        EXPECT_TRUE(s.image().isNull());
        // Every operation on an empty surface is harmless.
        fillRect(s, {0, 0, 10, 10}, Brush::solid(kWhite));
        lineTo(s, 10, 10);
        ellipse(s, 0, 0, 5, 5);
        floodFill(s, 0, 0);
        // A null surface reports kInvalidColour, the same value getPixel gives for coordinates
        // outside a real surface.
        EXPECT_EQ(getPixel(s, 0, 0), kInvalidColour);
    }
    MonoSurface m(-3, 4);
    EXPECT_EQ(m.width(), 0);
}

TEST(GdiSurface, PixelAccessOutsideIsRefused)
{
    Surface s(2, 2);
    const Point outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MIN, INT_MAX}};
    for (const Point p : outside) {
        EXPECT_FALSE(setPixel(s, p.x, p.y, kWhite));
        EXPECT_EQ(getPixel(s, p.x, p.y), kInvalidColour);
    }
    EXPECT_TRUE(setPixel(s, 1, 1, rgb(1, 2, 3)));
    EXPECT_EQ(getPixel(s, 1, 1), rgb(1, 2, 3));
    // Bytes B, G, R, X in memory: the RGB32 word.
    EXPECT_EQ(s.scanLine(1)[1], 0xFF010203u);
}

TEST(GdiSurface, SystemColoursGoThroughTheSurfaceTable)
{
    Surface s(2, 1);
    // Index 15 with kSystemColourFlag set resolves to grey 192 through the default table.
    // Replacing systemColours changes what the same flagged value produces on a later write.
    setPixel(s, 0, 0, kSystemColourFlag | 15); // button face, classic scheme
    EXPECT_EQ(getPixel(s, 0, 0), rgb(192, 192, 192));
    s.systemColours = [](int index) { return index == 15 ? rgb(10, 20, 30) : kBlack; };
    setPixel(s, 1, 0, kSystemColourFlag | 15);
    EXPECT_EQ(getPixel(s, 1, 0), rgb(10, 20, 30));
}

TEST(GdiSurface, ImageSharesTheSurfaceBuffer)
{
    Surface s(4, 3);
    QImage img = s.image();
    ASSERT_EQ(img.format(), QImage::Format_RGB32);
    // An equal address means image() wraps the surface buffer rather than copying it, so painting
    // through QPainter shows up in grid(s).
    EXPECT_EQ(img.constBits(), reinterpret_cast<const uchar *>(s.bits()));
    {
        QPainter p(&img);
        p.fillRect(1, 1, 2, 1, QColor(255, 0, 0));
    }
    EXPECT_EQ(grid(s), grid({"####", "#rr#", "####"}));
    setPixel(s, 0, 0, rgb(0, 0, 255));
    // constImage sees a later setPixel and reads the blue pixel with its alpha byte set to 0xFF.
    EXPECT_EQ(s.constImage().pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(s.constImage().constBits(), reinterpret_cast<const uchar *>(s.bits()));
}

TEST(GdiSurface, FromImageCopiesAnyFormatAsOpaquePixels)
{
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, 0xFF00FF00u);
    // A half-transparent red pixel: after fromImage its top byte is 0xFF, as the scanLine check
    // shows.
    argb.setPixel(1, 0, 0x80FF0000u);
    const Surface s = Surface::fromImage(argb);
    ASSERT_EQ(s.width(), 2);
    EXPECT_EQ(getPixel(s, 0, 0), rgb(0, 255, 0));
    EXPECT_EQ(s.scanLine(0)[1] >> 24, 0xFFu);

    QImage rgb32(3, 2, QImage::Format_RGB32);
    rgb32.fill(QColor(1, 2, 3));
    const Surface t = Surface::fromImage(rgb32);
    EXPECT_EQ(getPixel(t, 2, 1), rgb(1, 2, 3));
    EXPECT_TRUE(Surface::fromImage(QImage()).isNull());
}

TEST(GdiSurface, MonoSurfaceBits)
{
    MonoSurface m(3, 2);
    EXPECT_FALSE(m.bit(2, 1));
    m.setBit(2, 1, true);
    // Column 3 is one past the width of 3.
    m.setBit(3, 1, true); // outside: ignored
    EXPECT_TRUE(m.bit(2, 1));
    EXPECT_FALSE(m.bit(3, 1));
}

} // namespace
