#pragma once
// Pictures for the format tests: drawn from ASCII art, one character a
// pixel, through a small legend, or filled with seeded random colours.

#include "platform/gdi/surface.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <random>
#include <string_view>
#include <vector>

namespace testpics {

using platform::Colour;
using platform::gdi::Surface;

inline Surface filled(Colour c, int w = 32, int h = 32)
{
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            platform::gdi::setPixel(s, x, y, c);
    return s;
}

// The same size and the same colour at every pixel.
inline bool samePixels(const Surface &a, const Surface &b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (platform::gdi::getPixel(a, x, y) != platform::gdi::getPixel(b, x, y))
                return false;
    return true;
}

// Rows of the art become the top rows of a white 32 x 32 picture.
inline Surface fromArt(std::initializer_list<std::string_view> rows, const std::map<char, Colour> &legend)
{
    Surface s = filled(platform::kWhite);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < int(row.size()); ++x)
            platform::gdi::setPixel(s, x, y, legend.at(row[std::size_t(x)]));
        ++y;
    }
    return s;
}

inline Surface random(unsigned seed, int colours = 0)
{
    std::mt19937 gen(seed);
    std::vector<Colour> pool;
    for (int i = 0; i < colours; ++i)
        pool.push_back(Colour(gen() & 0xFFFFFF));
    Surface s(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            platform::gdi::setPixel(s, x, y, pool.empty() ? Colour(gen() & 0xFFFFFF) : pool[gen() % pool.size()]);
    return s;
}

// A picture of exactly `count` distinct colours (count <= 1024), colour i
// first met at pixel i in reading order.
inline Surface distinctColours(int count)
{
    Surface s(32, 32);
    for (int p = 0; p < 1024; ++p) {
        const int i = p < count ? p : p % count;
        platform::gdi::setPixel(s, p % 32, p / 32, platform::rgb(i & 0xFF, (i >> 8) * 40 + 1, 7));
    }
    return s;
}

} // namespace testpics
