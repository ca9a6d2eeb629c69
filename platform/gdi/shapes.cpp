// Lines and shapes drawn with a surface's pen and brush.

#include "platform/gdi/raster.h"
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::gdi {

using namespace detail;

namespace {

using Wide = __int128;

// GDI refuses shape coordinates beyond 27 bits; so do we, which keeps the
// ellipse arithmetic exact in 128 bits.
constexpr long long kShapeLimit = 1LL << 27;

void paintPenPixel(Surface &s, long long x, long long y, std::uint32_t colour)
{
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height())
        return;
    std::uint32_t &px = s.scanLine(int(y))[x];
    px = s.drawMode == DrawMode::Not ? px ^ 0x00FFFFFFu : colour;
}

// Pixels x0..x1 (inclusive) of row y with the brush, clipped.
void paintBrushSpan(Surface &s, const BrushSampler &brush, long long y, long long x0, long long x1)
{
    if (brush.hollow() || y < 0 || y >= s.height())
        return;
    x0 = std::max(x0, 0LL);
    x1 = std::min<long long>(x1, s.width() - 1);
    std::uint32_t *row = s.scanLine(int(y));
    for (long long x = x0; x <= x1; ++x) {
        std::uint32_t p = 0;
        if (!brush.at(int(x), int(y), p))
            continue;
        row[x] = s.drawMode == DrawMode::Not ? row[x] ^ 0x00FFFFFFu : p;
    }
}

bool linePixelOn(PenStyle style, long long k)
{
    switch (style) {
    case PenStyle::Dot: return k % 2 == 0;
    case PenStyle::Dash: return k % 24 < 18;
    default: return true;
    }
}

// A span of one row, inclusive, relative to the region's left edge.
struct Span {
    long long left = 1;
    long long right = 0;
    bool empty() const { return right < left; }
};

// The region a shape fills: corners in any order, right column and bottom
// row left out, one pixel less to the right and bottom with the null pen.
struct Region {
    long long left = 0;
    long long top = 0;
    long long w = 0;
    long long h = 0;
};

bool shapeRegion(const Surface &s, long long l, long long t, long long r, long long b, Region &out)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    if (s.pen.style == PenStyle::Null) {
        --r;
        --b;
    }
    out = {l, t, r - l, b - t};
    return out.w > 0 && out.h > 0;
}

bool withinShapeLimit(int l, int t, int r, int b)
{
    for (long long v : {l, t, r, b})
        if (v < -kShapeLimit || v > kShapeLimit)
            return false;
    return true;
}

// Fills each row's span with the brush and, with a pen, draws the pixels
// of the shape that have a 4-neighbour outside it in the pen's colour.
template <class SpanOf>
void drawShape(Surface &s, const Region &g, SpanOf spanOf)
{
    const bool pen = s.pen.style != PenStyle::Null;
    const bool dotted = s.pen.style == PenStyle::Dot;
    const std::uint32_t penColour = pixelOf(s, s.pen.colour);
    const BrushSampler brush(s, s.brush);
    const long long firstRow = std::max(0LL, -g.top);
    const long long endRow = std::min<long long>(g.h, s.height() - g.top);
    auto spanAt = [&](long long row) { return row < 0 || row >= g.h ? Span{} : spanOf(row); };
    for (long long row = firstRow; row < endRow; ++row) {
        const Span sp = spanAt(row);
        if (sp.empty())
            continue;
        const long long y = g.top + row;
        if (!pen) {
            paintBrushSpan(s, brush, y, g.left + sp.left, g.left + sp.right);
            continue;
        }
        const Span up = spanAt(row - 1);
        const Span down = spanAt(row + 1);
        // An empty neighbour span is {1, 0}, which leaves no inside.
        const long long in0 = std::max({sp.left + 1, up.left, down.left});
        const long long in1 = std::min({sp.right - 1, up.right, down.right});
        auto outline = [&](long long a, long long b) {
            a = std::max(a, -g.left);
            b = std::min<long long>(b, s.width() - 1 - g.left);
            for (long long x = a; x <= b; ++x)
                if (!dotted || (x + row) % 2 == 0)
                    paintPenPixel(s, g.left + x, y, penColour);
        };
        if (in0 > in1) {
            outline(sp.left, sp.right);
            continue;
        }
        outline(sp.left, in0 - 1);
        paintBrushSpan(s, brush, y, g.left + in0, g.left + in1);
        outline(in1 + 1, sp.right);
    }
}

std::uint64_t isqrt(std::uint64_t v)
{
    auto r = std::uint64_t(std::sqrt(static_cast<long double>(v)));
    while (r > 0 && Wide(r) * r > Wide(v))
        --r;
    while (Wide(r + 1) * (r + 1) <= Wide(v))
        ++r;
    return r;
}

// Row `row` of the ellipse filling a w x h region: the pixels whose centres
// lie in the inscribed ellipse. In doubled coordinates from the centre
// (u = 2x + 1 - w, v = 2y + 1 - h) that is u^2 h^2 + v^2 w^2 <= w^2 h^2.
// The middle row and column always reach the edges, so that thin ellipses
// still touch all four sides of their box.
Span ellipseSpan(long long w, long long h, long long row)
{
    const long long v = 2 * row + 1 - h;
    long long u;
    if (v >= -1 && v <= 1) {
        u = w - 1;
    } else {
        const Wide rhs = Wide(w) * w * (Wide(h) * h - Wide(v) * v);
        u = static_cast<long long>(isqrt(std::uint64_t(rhs / (Wide(h) * h))));
        if ((u - (w - 1)) % 2 != 0)
            --u;
        u = std::max(u, (w - 1) % 2);
    }
    return {(w - 1 - u) / 2, (w - 1 + u) / 2};
}

} // namespace

void moveTo(Surface &s, int x, int y)
{
    s.penPosition = {x, y};
}

// Bresenham from the current position, the end point left out. A pixel
// half-way between two rows (or columns) goes to the one nearer the start.
void lineTo(Surface &s, int x, int y)
{
    const Point from = s.penPosition;
    s.penPosition = {x, y};
    if (s.pen.style == PenStyle::Null)
        return;
    const long long dx = static_cast<long long>(x) - from.x;
    const long long dy = static_cast<long long>(y) - from.y;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const long long steps = xMajor ? adx : ady;
    if (steps == 0)
        return;
    const long long major0 = xMajor ? from.x : from.y;
    const long long minor0 = xMajor ? from.y : from.x;
    const long long majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long aMinor = xMajor ? ady : adx;
    const long long majorSize = xMajor ? s.width() : s.height();
    const long long minorSize = xMajor ? s.height() : s.width();
    // Only the steps whose major coordinate lies on the surface.
    long long k0 = majorStep > 0 ? -major0 : major0 - (majorSize - 1);
    long long k1 = majorStep > 0 ? majorSize - 1 - major0 : major0;
    k0 = std::max(k0, 0LL);
    k1 = std::min(k1, steps - 1);
    const std::uint32_t colour = pixelOf(s, s.pen.colour);
    for (long long k = k0; k <= k1; ++k) {
        if (!linePixelOn(s.pen.style, k))
            continue;
        const long long offset = static_cast<long long>((Wide(2) * k * aMinor + steps - 1) / (Wide(2) * steps));
        const long long minor = minor0 + minorStep * offset;
        if (minor < 0 || minor >= minorSize)
            continue;
        const long long major = major0 + majorStep * k;
        if (xMajor)
            paintPenPixel(s, major, minor, colour);
        else
            paintPenPixel(s, minor, major, colour);
    }
}

void rectangle(Surface &s, int left, int top, int right, int bottom)
{
    Region g;
    if (!shapeRegion(s, left, top, right, bottom, g))
        return;
    drawShape(s, g, [&](long long) { return Span{0, g.w - 1}; });
}

void ellipse(Surface &s, int left, int top, int right, int bottom)
{
    Region g;
    if (!withinShapeLimit(left, top, right, bottom) || !shapeRegion(s, left, top, right, bottom, g))
        return;
    drawShape(s, g, [&](long long row) { return ellipseSpan(g.w, g.h, row); });
}

// A rectangle whose corners are the quarters of an ellipseWidth x
// ellipseHeight ellipse (at most the region's size).
void roundRect(Surface &s, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    Region g;
    if (!withinShapeLimit(left, top, right, bottom) || !shapeRegion(s, left, top, right, bottom, g))
        return;
    const long long ew = std::clamp<long long>(ellipseWidth, 0, g.w);
    const long long eh = std::clamp<long long>(ellipseHeight, 0, g.h);
    const long long half = eh / 2;
    drawShape(s, g, [&](long long row) {
        long long corner = -1;
        if (row < half)
            corner = row;
        else if (row >= g.h - half)
            corner = row - (g.h - eh);
        if (corner < 0 || ew == 0)
            return Span{0, g.w - 1};
        const long long inset = ellipseSpan(ew, eh, corner).left;
        return Span{inset, g.w - 1 - inset};
    });
}

} // namespace platform::gdi
