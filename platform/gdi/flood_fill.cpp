// Surface flood fill: every pixel 4-connected to the seed that has the
// seed's colour takes the brush. Iterative, by spans, so that a long
// winding area cannot exhaust the stack.

#include "platform/gdi/raster.h"
#include "platform/gdi/surface.h"

#include <vector>

namespace platform::gdi {

using namespace detail;

void floodFill(Surface &s, int x, int y)
{
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height())
        return;
    const BrushSampler brush(s, s.brush);
    if (brush.hollow())
        return;
    const std::uint32_t seed = s.scanLine(y)[x];
    // Filling an area with its own colour would change nothing.
    if (brush.solid() && brush.solidPixel() == seed)
        return;

    const int w = s.width();
    const int h = s.height();
    // A patterned brush may paint the seed colour again, so visited pixels
    // are remembered rather than recognised by their new colour.
    std::vector<std::uint8_t> visited(std::size_t(w) * std::size_t(h), 0);
    auto open = [&](int px, int py) {
        return !visited[std::size_t(py) * std::size_t(w) + std::size_t(px)] && s.scanLine(py)[px] == seed;
    };
    std::vector<Point> pending{{x, y}};
    while (!pending.empty()) {
        const Point p = pending.back();
        pending.pop_back();
        if (!open(p.x, p.y))
            continue;
        int left = p.x;
        int right = p.x;
        while (left > 0 && open(left - 1, p.y))
            --left;
        while (right + 1 < w && open(right + 1, p.y))
            ++right;
        std::uint32_t *row = s.scanLine(p.y);
        for (int i = left; i <= right; ++i) {
            visited[std::size_t(p.y) * std::size_t(w) + std::size_t(i)] = 1;
            std::uint32_t colour = 0;
            if (brush.at(i, p.y, colour))
                row[i] = colour;
        }
        // One seed for each run of open pixels above and below the span.
        for (int ny : {p.y - 1, p.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool o = open(i, ny);
                if (o && !inRun)
                    pending.push_back({i, ny});
                inRun = o;
            }
        }
    }
}

} // namespace platform::gdi
