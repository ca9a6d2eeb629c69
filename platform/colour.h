#pragma once
// Colours as the editor thinks of them: 0x00BBGGRR (red in the low byte).
// With bit 31 set the value names a system colour instead, resolved through
// a table the caller injects. The conversion to and from Qt's 0xAARRGGBB
// lives here and nowhere else.

#include <cstdint>
#include <functional>

namespace platform {

using Colour = std::uint32_t;

constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kBlack = 0x00000000;
constexpr Colour kSystemColourFlag = 0x80000000u;

constexpr Colour rgb(int r, int g, int b)
{
    return Colour(r & 0xFF) | (Colour(g & 0xFF) << 8) | (Colour(b & 0xFF) << 16);
}
constexpr int red(Colour c) { return int(c & 0xFF); }
constexpr int green(Colour c) { return int((c >> 8) & 0xFF); }
constexpr int blue(Colour c) { return int((c >> 16) & 0xFF); }

// Qt's QRgb layout, also the layout of one pixel of a Surface.
constexpr std::uint32_t toQRgb(Colour c)
{
    return 0xFF000000u | (std::uint32_t(red(c)) << 16) | (std::uint32_t(green(c)) << 8) | std::uint32_t(blue(c));
}
constexpr Colour fromQRgb(std::uint32_t q)
{
    return rgb(int((q >> 16) & 0xFF), int((q >> 8) & 0xFF), int(q & 0xFF));
}

// Resolves system colours (bit 31 set, index in the low byte). Tests use the
// classic Windows values; the application maps the indexes to its palette.
using SystemColourTable = std::function<Colour(int index)>;

Colour classicSystemColour(int index);

inline Colour resolveColour(Colour c, const SystemColourTable &table)
{
    if ((c & kSystemColourFlag) == 0)
        return c;
    const int index = int(c & 0xFF);
    return (table ? table(index) : classicSystemColour(index)) & 0x00FFFFFF;
}

} // namespace platform
