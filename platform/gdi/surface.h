#pragma once
// Drawing surfaces: our stand-in for GDI memory device contexts with a
// bitmap selected into them. A Surface holds 32-bit pixels laid out as
// QImage::Format_RGB32 (bytes B, G, R, X; rows top-down) so that Qt can
// paint it and draw text into it without a copy. Each surface carries the
// drawing state GDI keeps per device context.
//
// Every operation clips to the surface, treats empty or inverted
// rectangles as nothing and never allocates by a size it was handed.

#include "platform/colour.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::gdi {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

// Left and top inclusive, right and bottom exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const Rect &, const Rect &) = default;
};

enum class BkMode { Transparent = 1, Opaque = 2 };
enum class StretchMode { BlackOnWhite = 1, WhiteOnBlack = 2, ColorOnColor = 3, Halftone = 4 };
// How pens and the brush of a shape combine with the surface (GDI's binary
// raster operation codes): CopyPen paints their colour, Not inverts every
// pixel they touch, so drawing the same figure twice restores the surface.
enum class DrawMode { CopyPen = 13, Not = 6 };

// One pixel wide. A dotted pen draws every other pixel, starting with the
// first pixel of a line; a dashed pen 18 pixels on, 6 off. The gaps are
// always left alone, whatever the background mode.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, Null = 5 };
struct Pen {
    PenStyle style = PenStyle::Solid;
    Colour colour = kBlack;
    static Pen solid(Colour c) { return {PenStyle::Solid, c}; }
    static Pen null() { return {PenStyle::Null, kBlack}; }
};

enum class BrushStyle { Solid, Hollow, Hatched, Pattern };
enum class HatchStyle { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3, Cross = 4, DiagonalCross = 5 };
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Colour colour = kWhite;
    HatchStyle hatch = HatchStyle::Horizontal;
    // 8 x 8 pattern: one byte a row, most significant bit leftmost;
    // 0 bits take the text colour, 1 bits the background colour.
    std::array<std::uint8_t, 8> pattern{};
    static Brush solid(Colour c) { return {BrushStyle::Solid, c, HatchStyle::Horizontal, {}}; }
    static Brush hollow() { return {BrushStyle::Hollow, kBlack, HatchStyle::Horizontal, {}}; }
    static Brush hatched(HatchStyle h, Colour c) { return {BrushStyle::Hatched, c, h, {}}; }
    static Brush patterned(const std::array<std::uint8_t, 8> &rows) { return {BrushStyle::Pattern, kBlack, HatchStyle::Horizontal, rows}; }
};

// Ternary raster operations: result bit = (rop >> 16) >> (P*4 + S*2 + D) & 1.
using Rop = std::uint32_t;
constexpr Rop SRCCOPY = 0x00CC0020;
constexpr Rop SRCPAINT = 0x00EE0086;
constexpr Rop SRCAND = 0x008800C6;
constexpr Rop SRCINVERT = 0x00660046;
constexpr Rop SRCERASE = 0x00440328;
constexpr Rop NOTSRCCOPY = 0x00330008;
constexpr Rop NOTSRCERASE = 0x001100A6;
constexpr Rop MERGECOPY = 0x00C000CA;
constexpr Rop MERGEPAINT = 0x00BB0226;
constexpr Rop PATCOPY = 0x00F00021;
constexpr Rop PATPAINT = 0x00FB0A09;
constexpr Rop PATINVERT = 0x005A0049;
constexpr Rop DSTINVERT = 0x00550009;
constexpr Rop BLACKNESS = 0x00000042;
constexpr Rop WHITENESS = 0x00FF0062;

// Largest side a surface may have; larger requests give an empty surface.
constexpr int kMaxSurfaceSide = 16384;

class Surface {
public:
    Surface() = default;
    // A new surface is black, like a fresh DIB section.
    Surface(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isNull() const { return m_width == 0 || m_height == 0; }
    Rect rect() const { return {0, 0, m_width, m_height}; }

    // Raw pixels, Format_RGB32 (0xFFRRGGBB in a native 32-bit word).
    std::uint32_t *scanLine(int y) { return m_pixels.data() + std::size_t(y) * std::size_t(m_width); }
    const std::uint32_t *scanLine(int y) const { return m_pixels.data() + std::size_t(y) * std::size_t(m_width); }
    std::uint32_t *bits() { return m_pixels.data(); }
    const std::uint32_t *bits() const { return m_pixels.data(); }

    // A QImage over this surface's own buffer: no copy. It stays valid
    // while the surface lives and is not resized.
    QImage image();
    QImage constImage() const;
    // A surface holding a copy of any image, converted to RGB32.
    static Surface fromImage(const QImage &image);

    // Per-surface drawing state, as GDI keeps it per device context.
    Colour bkColour = kWhite;
    Colour textColour = kBlack;
    BkMode bkMode = BkMode::Opaque;
    StretchMode stretchMode = StretchMode::BlackOnWhite;
    Pen pen = Pen::solid(kBlack);
    Brush brush = Brush::solid(kWhite);
    Point brushOrigin{0, 0};
    Point penPosition{0, 0};
    DrawMode drawMode = DrawMode::CopyPen;
    // Resolves colours with bit 31 set; empty means the classic scheme.
    SystemColourTable systemColours;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

// One bit per pixel; 1 is the "white" (background) bit.
class MonoSurface {
public:
    MonoSurface() = default;
    MonoSurface(int width, int height); // all 0 (black)

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect rect() const { return {0, 0, m_width, m_height}; }
    bool bit(int x, int y) const;
    void setBit(int x, int y, bool on);

    Colour bkColour = kWhite;
    Colour textColour = kBlack;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bits; // one byte a pixel, 0 or 1
};

// Pixel access. getPixel answers kInvalidColour outside the surface.
constexpr Colour kInvalidColour = 0xFFFFFFFFu;
Colour getPixel(const Surface &s, int x, int y);
bool setPixel(Surface &s, int x, int y, Colour c);

// Rectangles (right column and bottom row excluded). fillRect and frameRect
// paint with the brush given, in the surface's colours, background mode and
// brush origin; the draw mode does not apply.
void fillRect(Surface &s, const Rect &r, const Brush &brush);
void frameRect(Surface &s, const Rect &r, const Brush &brush);
void invertRect(Surface &s, const Rect &r);

// Bit transfers. Same-surface transfers behave as if the source was copied
// first. Colour to mono: 1 where the pixel equals the source's background
// colour. Mono to colour: 1 becomes the destination's background colour,
// 0 its text colour. The pattern is the destination's current brush (a
// mono destination has none: its pattern is white, GDI's default brush).
// Pixels whose source lies outside the source surface are left alone.
// They answer false for a negative width or height, true otherwise (also
// when everything was clipped away). A raster operation that uses the
// pattern does nothing with a hollow brush.
bool bitBlt(Surface &dst, int x, int y, int w, int h, const Surface &src, int sx, int sy, Rop rop);
bool bitBlt(Surface &dst, int x, int y, int w, int h, const MonoSurface &src, int sx, int sy, Rop rop);
bool bitBlt(MonoSurface &dst, int x, int y, int w, int h, const Surface &src, int sx, int sy, Rop rop);
bool bitBlt(MonoSurface &dst, int x, int y, int w, int h, const MonoSurface &src, int sx, int sy, Rop rop);
// Answers false for a negative extent or an operation that reads a source.
bool patBlt(Surface &dst, int x, int y, int w, int h, Rop rop);

// Negative extents mirror; the destination's stretch mode decides how a
// shrink combines pixels. An extent runs from its origin pixel included:
// from (31, 0) with width -32 covers columns 31 down to 0. Destination
// pixels that would read outside the source surface are left alone.
// Answers false when an extent is 0.
bool stretchBlt(Surface &dst, int x, int y, int w, int h, const Surface &src, int sx, int sy, int sw, int sh, Rop rop);

// Lines and shapes with the surface's pen and brush, in its draw mode (which
// also applies to the brush of a shape, as in GDI). A shape's corners may
// come in any order. Ellipses: a pixel is inside when its centre lies in
// the ellipse inscribed in the region, and the middle row and column always
// reach the region's edges, so the shape touches all four sides. Ellipse
// and rounded-rectangle coordinates beyond +-2^27 (GDI's own limit) draw
// nothing. Dotted outlines of shapes light the pixels whose distance from
// the region's top-left corner (dx + dy) is even, which is the dot pattern
// running round a rectangle; a dashed pen draws shapes solid.
void moveTo(Surface &s, int x, int y);
void lineTo(Surface &s, int x, int y); // the end point is not drawn
void rectangle(Surface &s, int left, int top, int right, int bottom);
void ellipse(Surface &s, int left, int top, int right, int bottom);
void roundRect(Surface &s, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

// Surface flood fill: 4-connected, iterative, with the current brush,
// over every pixel of the seed's colour.
void floodFill(Surface &s, int x, int y);

// Bits. Raw bits are top-down rows of width*3 bytes (B, G, R).
std::vector<std::uint8_t> getBitmapBits(const Surface &s);
void setBitmapBits(Surface &s, std::span<const std::uint8_t> bits);

struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const RgbQuad &, const RgbQuad &) = default;
};

// DIB bits: bottom-up rows at 1, 4, 8 or 24 bits, each padded to 4 bytes.
struct DibBits {
    int bitCount = 24;
    std::vector<RgbQuad> palette; // 2, 16 or 256 entries; empty at 24 bits
    std::vector<std::uint8_t> bits;
};
int dibStride(int width, int bitCount);
// Reduces with the platform's colour tables (nearest entry, lowest index
// on ties; at 8 bits each channel first becomes (c & 0xF8) + 4).
DibBits getDIBits(const Surface &s, int bitCount);
// Writes `height` rows of DIB bits (bottom-up) into the surface, expanding
// through the palette. Answers false when the data is too short.
bool setDIBits(Surface &s, int bitCount, std::span<const std::uint8_t> bits, std::span<const RgbQuad> palette);

// The platform's colour tables and the reduction of one colour.
std::span<const RgbQuad> systemPalette(int bitCount);
std::uint8_t nearestSystemIndex(Colour c, int bitCount);

} // namespace platform::gdi
