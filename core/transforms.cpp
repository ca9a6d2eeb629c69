#include "core/transforms.h"

#include "core/blits.h"

#include <algorithm>
#include <vector>

namespace core {

namespace {

using platform::gdi::MonoSurface;

constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu; // Format_RGB32 white
constexpr std::uint32_t kBlackPixel = 0xFF000000u;
constexpr int kHighlightIndex = 13;

// The part of the rectangle (x, y, w, h) that lies inside a w x h area at
// the origin, worked out in 64 bits so that no corner overflows.
struct Span {
    int first = 0;
    int last = 0; // exclusive
    bool empty() const { return last <= first; }
};

Span clip(long long start, long long length, int limit)
{
    const long long first = std::max<long long>(start, 0);
    const long long last = std::min<long long>(start + length, limit);
    if (last <= first)
        return {};
    return {int(first), int(last)};
}

bool inside(const Surface &s, long long x, long long y) { return x >= 0 && y >= 0 && x < s.width() && y < s.height(); }

// A positive remainder, also for a negative dividend.
long long wrapIndex(long long i, long long n)
{
    const long long r = i % n;
    return r < 0 ? r + n : r;
}

} // namespace

RGBTriple SplitRGB(Colour Color)
{
    return {std::int32_t(Color & 0xFF), std::int32_t((Color & 0xFF00) / 256), std::int32_t((Color & 0xFF0000) / 65536)};
}

bool TirageBlt(const Surface &hdcSrc, int x, int y, std::int16_t w, std::int16_t h, std::int16_t Shift,
               Surface &hdcDest, bool Wrap)
{
    if (w <= 0 || h <= 0)
        return false;
    const Span cols = clip(x, w, hdcDest.width());
    const Span rows = clip(y, h, hdcDest.height());
    if (cols.empty() || rows.empty())
        return true;
    // Each destination row depends only on the same source row, so one row
    // is built aside before it is written: the source may be the destination.
    std::vector<std::uint32_t> row(std::size_t(cols.last - cols.first));
    for (int py = rows.first; py < rows.last; ++py) {
        const long long i = (long long)py - y;
        const long long move = (i % 2 == 0) ? Shift : -Shift;
        for (int px = cols.first; px < cols.last; ++px) {
            long long from = (long long)px - x - move; // column within the rectangle
            std::uint32_t pixel = kWhitePixel;
            if (from < 0 || from >= w) {
                if (Wrap)
                    from = wrapIndex(from, w);
                else
                    from = -1;
            }
            if (from >= 0 && inside(hdcSrc, x + from, py))
                pixel = hdcSrc.scanLine(py)[x + from];
            row[std::size_t(px - cols.first)] = pixel;
        }
        std::copy(row.begin(), row.end(), hdcDest.scanLine(py) + cols.first);
    }
    return true;
}

bool NocturneBlt(const Surface &hdcSrc, int x, int y, int w, int h, Colour Tint, Surface &hdcDest)
{
    if (w <= 0 || h <= 0)
        return false;
    const Span cols = clip(x, w, std::min(hdcSrc.width(), hdcDest.width()));
    const Span rows = clip(y, h, std::min(hdcSrc.height(), hdcDest.height()));
    if (cols.empty() || rows.empty())
        return true;
    const int cw = cols.last - cols.first;
    const int ch = rows.last - rows.first;
    const std::uint32_t tint = platform::toQRgb(platform::resolveColour(Tint, hdcSrc.systemColours));
    MonoSurface white(cw, ch);
    MakeColorMask(hdcSrc, cols.first, rows.first, cw, ch, white, platform::kWhite);
    for (int j = 0; j < ch; ++j) {
        const std::uint32_t *src = hdcSrc.scanLine(rows.first + j) + cols.first;
        std::uint32_t *dst = hdcDest.scanLine(rows.first + j) + cols.first;
        for (int i = 0; i < cw; ++i) {
            // Read the source before writing: it may be the destination.
            const std::uint32_t filtered = src[i] & tint;
            dst[i] = (white.bit(i, j) ? dst[i] : kBlackPixel) | filtered;
        }
    }
    return true;
}

void PixelateBlt(const Surface &hdcSrc, int w, int h, int Block, Surface &hdcDest)
{
    // A block of 0 or less has no size to step by.
    if (Block < 1)
        return;
    const int cw = std::min({w, hdcSrc.width(), hdcDest.width()});
    const int ch = std::min({h, hdcSrc.height(), hdcDest.height()});
    // The top-left pixel of every block keeps its own colour, so the source
    // may be the destination and still be read as it was.
    for (int Y = 0; Y < ch; ++Y) {
        const std::uint32_t *from = hdcSrc.scanLine(Y - Y % Block);
        std::uint32_t *to = hdcDest.scanLine(Y);
        for (int X = 0; X < cw; ++X)
            to[X] = from[X - X % Block];
    }
}

void ZigzagBlt(Surface &hdc, int x, int y, int w, int h, bool UseKey, Colour KeyColor)
{
    if (w <= 0 || h <= 0)
        return;
    const Span cols = clip(x, w, hdc.width());
    const Span rows = clip(y, h, hdc.height());
    if (cols.empty() || rows.empty())
        return;
    const int cw = cols.last - cols.first;
    const int ch = rows.last - rows.first;
    const std::uint32_t highlight = platform::toQRgb(
        platform::resolveColour(platform::kSystemColourFlag | kHighlightIndex, hdc.systemColours));
    MonoSurface key;
    if (UseKey) {
        key = MonoSurface(cw, ch);
        MakeColorMask(hdc, cols.first, rows.first, cw, ch, key, KeyColor);
    }
    for (int j = 0; j < ch; ++j) {
        std::uint32_t *line = hdc.scanLine(rows.first + j) + cols.first;
        // The checkerboard starts at the rectangle's corner, also when the
        // corner lies outside the surface.
        const long long rowParity = (long long)rows.first + j - y + cols.first - x;
        for (int i = 0; i < cw; ++i) {
            const bool lit = (rowParity + i) % 2 == 0;
            const std::uint32_t board = lit ? highlight : line[i];
            line[i] = UseKey ? ((key.bit(i, j) ? line[i] : kBlackPixel) | board) : board;
        }
    }
}

} // namespace core
