#pragma once
// Small pictures as ASCII grids, one character a pixel, so that a test
// shows the expected drawing rather than a list of coordinates.

#include "platform/gdi/surface.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace gdi_test {

using platform::Colour;
using platform::rgb;

// The colours a grid may name; any other pixel prints as '?'.
inline Colour colourOf(char c)
{
    switch (c) {
    case '.': return rgb(255, 255, 255);
    case '#': return rgb(0, 0, 0);
    case 'r': return rgb(255, 0, 0);
    case 'g': return rgb(0, 255, 0);
    case 'b': return rgb(0, 0, 255);
    case 'y': return rgb(255, 255, 0);
    case 'c': return rgb(0, 255, 255);
    case 'm': return rgb(255, 0, 255);
    default: return rgb(128, 128, 128); // 'o'
    }
}

inline char charOf(Colour c)
{
    for (char k : std::string_view(".#rgbycmo"))
        if (colourOf(k) == c)
            return k;
    return '?';
}

// A surface painted from a grid of rows of equal length.
inline platform::gdi::Surface fromGrid(std::initializer_list<std::string_view> rows)
{
    const int h = int(rows.size());
    const int w = h ? int(rows.begin()->size()) : 0;
    platform::gdi::Surface s(w, h);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < int(row.size()); ++x)
            platform::gdi::setPixel(s, x, y, colourOf(row[std::size_t(x)]));
        ++y;
    }
    return s;
}

// A blank (white) surface.
inline platform::gdi::Surface blank(int w, int h)
{
    platform::gdi::Surface s(w, h);
    platform::gdi::fillRect(s, s.rect(), platform::gdi::Brush::solid(rgb(255, 255, 255)));
    return s;
}

// The surface as a grid, rows joined by newlines (a failed comparison
// then prints both pictures).
inline std::string grid(const platform::gdi::Surface &s)
{
    std::string out = "\n";
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x)
            out += charOf(platform::gdi::getPixel(s, x, y));
        out += '\n';
    }
    return out;
}

inline std::string grid(std::initializer_list<std::string_view> rows)
{
    std::string out = "\n";
    for (std::string_view row : rows) {
        out += row;
        out += '\n';
    }
    return out;
}

} // namespace gdi_test
