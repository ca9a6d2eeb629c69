// Stretched bit transfers: mirroring, the three ways a shrink combines
// pixels, and our exact integer halftone.

#include "platform/gdi/raster.h"
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::gdi {

using namespace detail;

namespace {

using Wide = unsigned __int128;

enum class Combine { Nearest, And, Or, Average };

Combine combineFor(StretchMode mode)
{
    switch (mode) {
    case StretchMode::BlackOnWhite: return Combine::And;
    case StretchMode::WhiteOnBlack: return Combine::Or;
    case StretchMode::ColorOnColor: return Combine::Nearest;
    case StretchMode::Halftone: return Combine::Average;
    }
    return Combine::And;
}

struct Tap {
    int src = 0;            // source pixel, absolute
    std::uint64_t weight = 1;
};

// For each destination pixel of one axis (from `first` on), the source
// pixels it reads and their weights.
struct AxisMap {
    int first = 0;
    std::vector<std::size_t> offsets{0};
    std::vector<Tap> taps;
    std::uint64_t total = 1; // the weights of one pixel add up to this
    bool single = true;      // every pixel reads exactly one source pixel
    int count() const { return int(offsets.size()) - 1; }
    std::size_t begin(int i) const { return offsets[std::size_t(i)]; }
    std::size_t end(int i) const { return offsets[std::size_t(i) + 1]; }
};

// The source indexes (counted from the source origin along its extent) a
// destination index reads, in extent-relative terms; s and d are the
// lengths of the two extents.
void footprint(long long k, long long s, long long d, Combine combine, std::vector<std::pair<long long, std::uint64_t>> &out)
{
    out.clear();
    if (s == d) {
        out.emplace_back(k, 1);
        return;
    }
    if (combine == Combine::Average) {
        if (s > d) {
            // Destination pixel k covers [k*s, (k+1)*s) in units of 1/d
            // source pixel; each source pixel weighs its overlap.
            const long long from = k * s;
            const long long to = (k + 1) * s;
            for (long long j = from / d; j * d < to; ++j)
                out.emplace_back(j, std::uint64_t(std::min(to, (j + 1) * d) - std::max(from, j * d)));
        } else {
            // Bilinear on pixel centres, the last pixel clamped.
            const long long dd = 2 * d;
            const long long n = (2 * k + 1) * s - d;
            if (n <= 0) {
                out.emplace_back(0, std::uint64_t(dd));
                return;
            }
            const long long j = n / dd;
            const long long f = n % dd;
            out.emplace_back(j, std::uint64_t(dd - f));
            if (f > 0)
                out.emplace_back(std::min(j + 1, s - 1), std::uint64_t(f));
        }
        return;
    }
    const long long from = k * s / d;
    if (s < d || combine == Combine::Nearest) {
        out.emplace_back(from, 1);
        return;
    }
    // AND or OR over every source pixel the destination pixel drops.
    const long long to = (k + 1) * s / d;
    for (long long j = from; j < to; ++j)
        out.emplace_back(j, 1);
}

// The footprint's first and last index without listing it, to reject
// pixels that read outside the source before any work is done.
std::pair<long long, long long> footprintBounds(long long k, long long s, long long d, Combine combine)
{
    if (s == d)
        return {k, k};
    if (combine == Combine::Average) {
        if (s > d)
            return {k * s / d, ((k + 1) * s - 1) / d};
        const long long n = (2 * k + 1) * s - d;
        if (n <= 0)
            return {0, 0};
        const long long j = n / (2 * d);
        return {j, std::min(j + 1, s - 1)};
    }
    if (s < d || combine == Combine::Nearest)
        return {k * s / d, k * s / d};
    return {k * s / d, (k + 1) * s / d - 1};
}

std::optional<AxisMap> mapAxis(long long dPos, long long dExt, int dSize, long long sPos, long long sExt, int sSize, Combine combine)
{
    const long long d = dExt < 0 ? -dExt : dExt;
    const long long s = sExt < 0 ? -sExt : sExt;
    // An extent runs from its origin pixel included, towards its sign.
    long long lo = dExt > 0 ? dPos : dPos - d + 1;
    long long hi = lo + d;
    lo = std::max(lo, 0LL);
    hi = std::min<long long>(hi, dSize);
    // Source indexes that land inside the source surface.
    long long jMin = sExt > 0 ? -sPos : sPos - (sSize - 1);
    long long jMax = sExt > 0 ? sSize - 1 - sPos : sPos;
    jMin = std::max(jMin, 0LL);
    jMax = std::min(jMax, s - 1);
    if (hi <= lo || jMax < jMin)
        return std::nullopt;

    AxisMap m;
    m.total = s == d ? 1 : combine != Combine::Average ? 1 : s > d ? std::uint64_t(s) : std::uint64_t(2 * d);
    std::vector<std::pair<long long, std::uint64_t>> fp;
    bool started = false;
    for (long long p = lo; p < hi; ++p) {
        const long long k = dExt > 0 ? p - dPos : dPos - p;
        const auto [a, b] = footprintBounds(k, s, d, combine);
        if (a < jMin || b > jMax) {
            // Footprints move one way along the axis, so the pixels that
            // read inside the source form one run: skip before it, stop
            // after it.
            if (started)
                break;
            continue;
        }
        if (!started) {
            m.first = int(p);
            started = true;
        }
        footprint(k, s, d, combine, fp);
        for (const auto &[j, w] : fp)
            m.taps.push_back({int(sExt > 0 ? sPos + j : sPos - j), w});
        m.single = m.single && fp.size() == 1;
        m.offsets.push_back(m.taps.size());
    }
    if (!started)
        return std::nullopt;
    return m;
}

// The enlarging (or 1:1) plain copy: each destination row is computed once
// and repeated rows are copied whole.
void copyNearest(Surface &dst, const Surface &src, const AxisMap &mx, const AxisMap &my)
{
    const int n = mx.count();
    std::vector<int> columns(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        columns[std::size_t(i)] = mx.taps[mx.begin(i)].src;
    int lastSourceRow = -1;
    int lastRow = -1;
    for (int r = 0; r < my.count(); ++r) {
        const int y = my.first + r;
        const int sy = my.taps[my.begin(r)].src;
        std::uint32_t *d = dst.scanLine(y) + mx.first;
        if (sy == lastSourceRow) {
            std::memcpy(d, dst.scanLine(lastRow) + mx.first, std::size_t(n) * 4);
        } else {
            const std::uint32_t *s = src.scanLine(sy);
            int i = 0;
            while (i < n) {
                // Runs of one source pixel, as an enlargement makes them.
                const int c = columns[std::size_t(i)];
                int e = i + 1;
                while (e < n && columns[std::size_t(e)] == c)
                    ++e;
                std::fill(d + i, d + e, s[c]);
                i = e;
            }
        }
        lastSourceRow = sy;
        lastRow = y;
    }
}

// Each channel = (2 * sum + Dx*Dy) div (2 * Dx*Dy): to nearest, halves
// up, and exact for a flat area.
template <class Sum>
std::uint32_t average(const Surface &src, const AxisMap &mx, std::size_t x0, std::size_t x1, const AxisMap &my, std::size_t y0, std::size_t y1)
{
    Sum sum[3] = {0, 0, 0};
    for (std::size_t j = y0; j < y1; ++j) {
        const std::uint32_t *row = src.scanLine(my.taps[j].src);
        const Sum wy = my.taps[j].weight;
        for (std::size_t i = x0; i < x1; ++i) {
            const std::uint32_t px = row[mx.taps[i].src];
            const Sum w = wy * mx.taps[i].weight;
            sum[0] += w * ((px >> 16) & 0xFF);
            sum[1] += w * ((px >> 8) & 0xFF);
            sum[2] += w * (px & 0xFF);
        }
    }
    const Sum area = Sum(mx.total) * Sum(my.total);
    std::uint32_t out = 0;
    for (int ch = 0; ch < 3; ++ch)
        out = (out << 8) | std::uint32_t((2 * sum[ch] + area) / (2 * area));
    return out;
}

std::uint32_t combinePixels(const Surface &src, const AxisMap &mx, int c, const AxisMap &my, int r, Combine combine)
{
    const std::size_t x0 = mx.begin(c), x1 = mx.end(c);
    const std::size_t y0 = my.begin(r), y1 = my.end(r);
    switch (combine) {
    case Combine::Nearest:
        return src.scanLine(my.taps[y0].src)[mx.taps[x0].src];
    case Combine::And: {
        std::uint32_t acc = ~0u;
        for (std::size_t j = y0; j < y1; ++j) {
            const std::uint32_t *row = src.scanLine(my.taps[j].src);
            for (std::size_t i = x0; i < x1; ++i)
                acc &= row[mx.taps[i].src];
        }
        return acc;
    }
    case Combine::Or: {
        std::uint32_t acc = 0;
        for (std::size_t j = y0; j < y1; ++j) {
            const std::uint32_t *row = src.scanLine(my.taps[j].src);
            for (std::size_t i = x0; i < x1; ++i)
                acc |= row[mx.taps[i].src];
        }
        return acc;
    }
    case Combine::Average: {
        // 64-bit sums whenever 2 * 255 * Dx * Dy fits, else 128-bit.
        const Wide area = Wide(mx.total) * Wide(my.total);
        if (area < (Wide(1) << 53))
            return average<std::uint64_t>(src, mx, x0, x1, my, y0, y1);
        return average<Wide>(src, mx, x0, x1, my, y0, y1);
    }
    }
    return 0;
}

} // namespace

bool stretchBlt(Surface &dst, int x, int y, int w, int h, const Surface &src, int sx, int sy, int sw, int sh, Rop rop)
{
    if (w == 0 || h == 0 || sw == 0 || sh == 0)
        return false;
    const std::uint8_t code = ropCode(rop);
    const BrushSampler pattern(dst, dst.brush);
    const bool needPattern = usesPattern(code);
    if (needPattern && pattern.hollow())
        return true;
    if (!usesSource(code)) {
        const long long l = w > 0 ? x : static_cast<long long>(x) + w + 1;
        const long long t = h > 0 ? y : static_cast<long long>(y) + h + 1;
        patRect(dst, clipRect(l, t, l + (w < 0 ? -static_cast<long long>(w) : w), t + (h < 0 ? -static_cast<long long>(h) : h), dst.width(), dst.height()), code, pattern);
        return true;
    }

    // A transfer within one surface reads the surface as it was before.
    std::optional<Surface> before;
    if (&src == &dst)
        before.emplace(src);
    const Surface &from = before ? *before : src;

    const Combine combine = combineFor(dst.stretchMode);
    const auto mx = mapAxis(x, w, dst.width(), sx, sw, from.width(), combine);
    const auto my = mapAxis(y, h, dst.height(), sy, sh, from.height(), combine);
    if (!mx || !my)
        return true;

    if (code == ropCode(SRCCOPY) && mx->single && my->single) {
        copyNearest(dst, from, *mx, *my);
        return true;
    }
    for (int r = 0; r < my->count(); ++r) {
        const int py = my->first + r;
        std::uint32_t *row = dst.scanLine(py);
        for (int c = 0; c < mx->count(); ++c) {
            const int px = mx->first + c;
            const std::uint32_t s = combinePixels(from, *mx, c, *my, r, combine) | kAlpha;
            if (code == ropCode(SRCCOPY)) {
                row[px] = s;
                continue;
            }
            std::uint32_t p = 0;
            if (needPattern && !pattern.at(px, py, p))
                continue;
            row[px] = applyRop(code, p, s, row[px]) | kAlpha;
        }
    }
    return true;
}

} // namespace platform::gdi
