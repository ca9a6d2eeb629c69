#pragma once
// Internal helpers shared by the drawing-surface operations: raster
// operations on pixel words, the brush as a per-pixel sampler, clipping
// arithmetic. Not part of the public surface API.

#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstdint>

namespace platform::gdi::detail {

// A pixel word is 0xFFRRGGBB; raster operations act on the colour bits and
// the top byte is forced back to 0xFF.
constexpr std::uint32_t kAlpha = 0xFF000000u;

// The truth table of a ternary raster operation: bit (P*4 + S*2 + D).
constexpr std::uint8_t ropCode(Rop rop) { return std::uint8_t((rop >> 16) & 0xFF); }
constexpr bool usesSource(std::uint8_t code) { return (((code >> 2) ^ code) & 0x33) != 0; }
constexpr bool usesPattern(std::uint8_t code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

// One operation applied to every bit of p, s and d at once.
inline std::uint32_t applyRop(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    switch (code) {
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0xCC: return s;
    case 0x33: return ~s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d;
    case 0x11: return ~(s | d);
    case 0xBB: return ~s | d;
    case 0xC0: return p & s;
    case 0xF0: return p;
    case 0x0F: return ~p;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0xA0: return p & d;
    case 0xFB: return p | ~s | d;
    default: break;
    }
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if ((code >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

inline bool applyRopBit(std::uint8_t code, bool p, bool s, bool d)
{
    return ((code >> ((p ? 4 : 0) + (s ? 2 : 0) + (d ? 1 : 0))) & 1) != 0;
}

// A colour of the editor (possibly a system colour) as a pixel word.
inline std::uint32_t pixelOf(const Surface &s, Colour c)
{
    return toQRgb(resolveColour(c, s.systemColours));
}

inline int mod8(long long v) { return int(((v % 8) + 8) % 8); }

// The brush of a surface, ready to give the pattern colour of any pixel.
// Hatch lines take the brush colour and their gaps the background colour,
// or are left alone in transparent mode; pattern brushes take the text
// colour for 0 bits and the background colour for 1 bits.
class BrushSampler {
public:
    BrushSampler(const Surface &s, const Brush &brush)
        : m_originX(s.brushOrigin.x), m_originY(s.brushOrigin.y)
    {
        switch (brush.style) {
        case BrushStyle::Hollow:
            m_hollow = true;
            break;
        case BrushStyle::Solid:
            m_solid = true;
            m_one = pixelOf(s, brush.colour);
            break;
        case BrushStyle::Hatched:
            m_rows = hatchRows(brush.hatch);
            m_one = pixelOf(s, brush.colour);
            m_zero = pixelOf(s, s.bkColour);
            m_zeroSkipped = s.bkMode == BkMode::Transparent;
            break;
        case BrushStyle::Pattern:
            m_rows = brush.pattern;
            m_one = pixelOf(s, s.bkColour);
            m_zero = pixelOf(s, s.textColour);
            break;
        }
    }

    bool hollow() const { return m_hollow; }
    bool solid() const { return m_solid; }
    std::uint32_t solidPixel() const { return m_one; }

    // False where the brush leaves the pixel alone (a hatch gap in
    // transparent mode, or a hollow brush).
    bool at(int x, int y, std::uint32_t &out) const
    {
        if (m_hollow)
            return false;
        if (m_solid) {
            out = m_one;
            return true;
        }
        const std::uint8_t row = m_rows[std::size_t(mod8(static_cast<long long>(y) - m_originY))];
        const bool on = (row >> (7 - mod8(static_cast<long long>(x) - m_originX))) & 1;
        if (!on && m_zeroSkipped)
            return false;
        out = on ? m_one : m_zero;
        return true;
    }

    static std::array<std::uint8_t, 8> hatchRows(HatchStyle h)
    {
        switch (h) {
        case HatchStyle::Horizontal: return {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00};
        case HatchStyle::Vertical: return {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08};
        case HatchStyle::ForwardDiagonal: return {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
        case HatchStyle::BackwardDiagonal: return {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
        case HatchStyle::Cross: return {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08};
        case HatchStyle::DiagonalCross: return {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
        }
        // A style value outside the six: GDI draws such a brush as solid.
        return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    }

private:
    int m_originX = 0;
    int m_originY = 0;
    bool m_hollow = false;
    bool m_solid = false;
    bool m_zeroSkipped = false;
    std::uint32_t m_one = 0;
    std::uint32_t m_zero = 0;
    std::array<std::uint8_t, 8> m_rows{};
};

// A rectangle clipped to [0, w) x [0, h), computed in 64 bits so that no
// sum of huge coordinates overflows.
inline Rect clipRect(long long left, long long top, long long right, long long bottom, int w, int h)
{
    const long long l = std::max<long long>(left, 0);
    const long long t = std::max<long long>(top, 0);
    const long long r = std::min<long long>(right, w);
    const long long b = std::min<long long>(bottom, h);
    if (r <= l || b <= t)
        return {};
    return {int(l), int(t), int(r), int(b)};
}

// Fills the clipped rectangle with the brush through a raster operation
// that uses no source. Shared by patBlt, fillRect and the shapes.
void patRect(Surface &s, const Rect &clipped, std::uint8_t code, const BrushSampler &brush);

} // namespace platform::gdi::detail
