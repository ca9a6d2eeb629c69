// Bit transfers without stretching, pattern fills and rectangle fills.

#include "platform/gdi/raster.h"
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::gdi {

using namespace detail;

namespace {

// One axis of a transfer after clipping: destination start, source start,
// length. Both ends must stay inside their surfaces (the source only when
// the raster operation reads it).
struct AxisClip {
    int dst = 0;
    // When the operation reads no source, src is not clipped to the source and must not be used.
    int src = 0;
    int len = 0;
};

// Works in long long so that negative starts and start plus length cannot overflow an int. lo is
// the first offset inside both surfaces and hi is one past the last. For d = -3, s = 5, n = 10,
// dsize = 6, ssize = 12, the destination gives lo 3 and hi 9, and the source cuts hi to 7, so the
// result is dst 0, src 8, len 4.
std::optional<AxisClip> clipAxis(long long d, long long s, long long n, int dsize, int ssize, bool useSource)
{
    long long lo = std::max(0LL, -d);
    long long hi = std::min<long long>(n, dsize - d);
    if (useSource) {
        lo = std::max(lo, -s);
        hi = std::min<long long>(hi, ssize - s);
    }
    if (hi <= lo)
        return std::nullopt;
    return AxisClip{int(d + lo), int(s + lo), int(hi - lo)};
}

// The source rows of a transfer as pixel words: either the source surface
// itself or a copy (same-surface transfers, mono sources).
struct SourceRows {
    // Null when the operation reads no source; row() then gives null, and each pixel is combined
    // with a source of 0.
    const std::uint32_t *base = nullptr;
    std::size_t stride = 0;
    // Holds the rows when a copy is made, and base then points into it, so it must outlive every
    // use of base.
    std::vector<std::uint32_t> copy;
    const std::uint32_t *row(int j) const { return base ? base + std::size_t(j) * stride : nullptr; }
};

// The pattern is sampled at destination coordinates, so the brush lines up with the surface rather
// than with the transfer. An operation that needs the pattern does nothing at all when the brush
// is hollow.
void blitToColour(Surface &dst, const AxisClip &cx, const AxisClip &cy, std::uint8_t code, const SourceRows &src)
{
    const BrushSampler pattern(dst, dst.brush);
    const bool needPattern = usesPattern(code);
    if (needPattern && pattern.hollow())
        return;
    for (int j = 0; j < cy.len; ++j) {
        std::uint32_t *d = dst.scanLine(cy.dst + j) + cx.dst;
        const std::uint32_t *s = src.row(j);
        // SRCCOPY copies whole source rows word for word, alpha included, skipping the kAlpha step
        // below.
        if (code == ropCode(SRCCOPY)) {
            std::memcpy(d, s, std::size_t(cx.len) * 4);
            continue;
        }
        for (int i = 0; i < cx.len; ++i) {
            std::uint32_t p = 0;
            // A pixel for which the sampler gives no colour is left as it was.
            if (needPattern && !pattern.at(cx.dst + i, cy.dst + j, p))
                continue;
            d[i] = applyRop(code, p, s ? s[i] : 0, d[i]) | kAlpha;
        }
    }
}

// sourceBit takes offsets within the clipped area, not surface coordinates. The pattern bit passed
// to applyRopBit is fixed at 1.
template <class SourceBit>
void blitToMono(MonoSurface &dst, const AxisClip &cx, const AxisClip &cy, std::uint8_t code, SourceBit sourceBit)
{
    for (int j = 0; j < cy.len; ++j) {
        for (int i = 0; i < cx.len; ++i) {
            const int x = cx.dst + i;
            const int y = cy.dst + j;
            dst.setBit(x, y, applyRopBit(code, true, sourceBit(i, j), dst.bit(x, y)));
        }
    }
}

} // namespace

namespace detail {

// r must already lie inside s, because rows and columns are written without bounds checks; every
// caller here clips it with clipRect. The source given to applyRop is 0.
void patRect(Surface &s, const Rect &r, std::uint8_t code, const BrushSampler &brush)
{
    if (r.isEmpty())
        return;
    if (usesPattern(code) && brush.hollow())
        return;
    const bool needPattern = usesPattern(code);
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t *row = s.scanLine(y);
        // A solid brush under PATCOPY fills the row span in one step.
        if (code == ropCode(PATCOPY) && brush.solid()) {
            std::fill(row + r.left, row + r.right, brush.solidPixel());
            continue;
        }
        for (int x = r.left; x < r.right; ++x) {
            std::uint32_t p = 0;
            if (needPattern && !brush.at(x, y, p))
                continue;
            row[x] = applyRop(code, p, 0, row[x]) | kAlpha;
        }
    }
}

} // namespace detail

// Negative sizes are refused, but a transfer clipped to nothing still counts as done.
bool bitBlt(Surface &dst, int x, int y, int w, int h, const Surface &src, int sx, int sy, Rop rop)
{
    if (w < 0 || h < 0)
        return false;
    const std::uint8_t code = ropCode(rop);
    const bool useSource = usesSource(code);
    const auto cx = clipAxis(x, sx, w, dst.width(), src.width(), useSource);
    const auto cy = clipAxis(y, sy, h, dst.height(), src.height(), useSource);
    if (!cx || !cy)
        return true;
    SourceRows rows;
    if (useSource) {
        // When both are the same surface, the source area is copied first, so an overlapping
        // transfer reads the original pixels and not ones it has already written.
        if (&src == &dst) {
            rows.copy.resize(std::size_t(cx->len) * std::size_t(cy->len));
            for (int j = 0; j < cy->len; ++j)
                std::memcpy(rows.copy.data() + std::size_t(j) * std::size_t(cx->len), src.scanLine(cy->src + j) + cx->src, std::size_t(cx->len) * 4);
            rows.base = rows.copy.data();
            rows.stride = std::size_t(cx->len);
        } else {
            // Reads in place, stepping src.width() words per row from the first clipped pixel.
            rows.base = src.scanLine(cy->src) + cx->src;
            rows.stride = std::size_t(src.width());
        }
    }
    blitToColour(dst, *cx, *cy, code, rows);
    return true;
}

bool bitBlt(Surface &dst, int x, int y, int w, int h, const MonoSurface &src, int sx, int sy, Rop rop)
{
    if (w < 0 || h < 0)
        return false;
    const std::uint8_t code = ropCode(rop);
    const bool useSource = usesSource(code);
    const auto cx = clipAxis(x, sx, w, dst.width(), src.width(), useSource);
    const auto cy = clipAxis(y, sy, h, dst.height(), src.height(), useSource);
    if (!cx || !cy)
        return true;
    SourceRows rows;
    if (useSource) {
        // 1 bits become the destination's background colour, 0 bits its
        // text colour.
        const std::uint32_t one = pixelOf(dst, dst.bkColour);
        const std::uint32_t zero = pixelOf(dst, dst.textColour);
        // The mono source is expanded into colour words, cx.len per row, so the colour path below
        // handles it like any other source.
        rows.copy.resize(std::size_t(cx->len) * std::size_t(cy->len));
        for (int j = 0; j < cy->len; ++j)
            for (int i = 0; i < cx->len; ++i)
                rows.copy[std::size_t(j) * std::size_t(cx->len) + std::size_t(i)] = src.bit(cx->src + i, cy->src + j) ? one : zero;
        rows.base = rows.copy.data();
        rows.stride = std::size_t(cx->len);
    }
    blitToColour(dst, *cx, *cy, code, rows);
    return true;
}

bool bitBlt(MonoSurface &dst, int x, int y, int w, int h, const Surface &src, int sx, int sy, Rop rop)
{
    if (w < 0 || h < 0)
        return false;
    const std::uint8_t code = ropCode(rop);
    const bool useSource = usesSource(code);
    const auto cx = clipAxis(x, sx, w, dst.width(), src.width(), useSource);
    const auto cy = clipAxis(y, sy, h, dst.height(), src.height(), useSource);
    if (!cx || !cy)
        return true;
    // 1 exactly where the pixel equals the source's background colour.
    const std::uint32_t key = pixelOf(src, src.bkColour) & 0x00FFFFFFu;
    blitToMono(dst, *cx, *cy, code, [&](int i, int j) {
        // Without a source, every source bit is 0.
        return useSource && (src.scanLine(cy->src + j)[cx->src + i] & 0x00FFFFFFu) == key;
    });
    return true;
}

bool bitBlt(MonoSurface &dst, int x, int y, int w, int h, const MonoSurface &src, int sx, int sy, Rop rop)
{
    if (w < 0 || h < 0)
        return false;
    const std::uint8_t code = ropCode(rop);
    const bool useSource = usesSource(code);
    const auto cx = clipAxis(x, sx, w, dst.width(), src.width(), useSource);
    const auto cy = clipAxis(y, sy, h, dst.height(), src.height(), useSource);
    if (!cx || !cy)
        return true;
    // The bits are always copied first, so a transfer within one mono surface reads the original
    // bits even where the two areas overlap.
    std::vector<std::uint8_t> copy;
    if (useSource) {
        copy.resize(std::size_t(cx->len) * std::size_t(cy->len));
        for (int j = 0; j < cy->len; ++j)
            for (int i = 0; i < cx->len; ++i)
                copy[std::size_t(j) * std::size_t(cx->len) + std::size_t(i)] = src.bit(cx->src + i, cy->src + j) ? 1 : 0;
    }
    blitToMono(dst, *cx, *cy, code, [&](int i, int j) {
        return useSource && copy[std::size_t(j) * std::size_t(cx->len) + std::size_t(i)] != 0;
    });
    return true;
}

bool patBlt(Surface &dst, int x, int y, int w, int h, Rop rop)
{
    const std::uint8_t code = ropCode(rop);
    // Operations that read a source are refused here. Right and bottom are summed in long long, so
    // x + w cannot overflow an int.
    if (w < 0 || h < 0 || usesSource(code))
        return false;
    patRect(dst, clipRect(x, y, static_cast<long long>(x) + w, static_cast<long long>(y) + h, dst.width(), dst.height()), code, BrushSampler(dst, dst.brush));
    return true;
}

void fillRect(Surface &s, const Rect &r, const Brush &brush)
{
    // Paints with the given brush rather than the surface's, using PATCOPY; a hollow brush paints
    // nothing.
    patRect(s, clipRect(r.left, r.top, r.right, r.bottom, s.width(), s.height()), ropCode(PATCOPY), BrushSampler(s, brush));
}

// A one-pixel border inside the rectangle; each pixel painted once.
void frameRect(Surface &s, const Rect &r, const Brush &brush)
{
    if (r.isEmpty())
        return;
    const BrushSampler sampler(s, brush);
    const std::uint8_t code = ropCode(PATCOPY);
    const long long l = r.left, t = r.top, rt = r.right, b = r.bottom;
    auto side = [&](long long x0, long long y0, long long x1, long long y1) {
        patRect(s, clipRect(x0, y0, x1, y1, s.width(), s.height()), code, sampler);
    };
    // The top row comes first, then the bottom row only when it differs from the top. The sides
    // span only the rows between them, so corners are not painted twice. For r = (0, 0, 3, 1) only
    // the top row is painted, because both side spans are empty.
    side(l, t, rt, t + 1);
    if (b - 1 > t)
        side(l, b - 1, rt, b);
    side(l, t + 1, l + 1, b - 1);
    // The right column is painted only when it differs from the left, as with the bottom row.
    if (rt - 1 > l)
        side(rt - 1, t + 1, rt, b - 1);
}

void invertRect(Surface &s, const Rect &r)
{
    // The rectangle is clipped first, then only the RGB bits are flipped and the alpha byte stays.
    const Rect c = clipRect(r.left, r.top, r.right, r.bottom, s.width(), s.height());
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint32_t *row = s.scanLine(y);
        for (int x = c.left; x < c.right; ++x)
            row[x] ^= 0x00FFFFFFu;
    }
}

} // namespace platform::gdi
