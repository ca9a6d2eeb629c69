#pragma once
// Image effects that work on a rectangle of a drawing surface: taking a
// colour apart, shearing rows, filtering through a tint, pixelating and a
// checkerboard of the highlight colour. They are pure: no undo copy, no
// repaint, no message; the menu or dialog that calls them does that.
//
// Rectangles are a top-left corner (x, y) and a size (w, h). Every routine
// clips to its surfaces, leaves pixels outside them alone and allocates
// nothing by the size it is handed, so any numbers are safe.

#include "platform/gdi/surface.h"

#include <cstdint>

namespace core {

using platform::Colour;
using platform::gdi::Surface;

// The three channels of a colour, each 0 to 255.
struct RGBTriple {
    std::int32_t R = 0;
    std::int32_t G = 0;
    std::int32_t B = 0;
    friend bool operator==(const RGBTriple &, const RGBTriple &) = default;
};

// Splits the raw value: a system colour (bit 31 set) gives its low bytes,
// not the colour it stands for.
RGBTriple SplitRGB(Colour Color);

// Row shear: draws the rectangle of `hdcSrc` at (x, y) of `hdcDest` with
// its even rows (counted from the rectangle's top, from 0) moved right by
// `Shift` pixels and its odd rows moved left. With `Wrap` the pixels pushed
// out come back in at the other end (the shift counts modulo the width);
// without it the uncovered pixels are white. A negative `Shift` moves even
// rows left and odd rows right. Pixels read from outside `hdcSrc` are
// white. Answers false, drawing nothing, when the rectangle is empty.
bool TirageBlt(const Surface &hdcSrc, int x, int y, std::int16_t w, std::int16_t h, std::int16_t Shift,
               Surface &hdcDest, bool Wrap);

// Colour filter, drawn at (x, y) of `hdcDest`: where the source pixel is
// pure white the destination is kept, elsewhere it becomes source AND
// `Tint`; either way `Tint` AND the source is then ORed in, so a white
// source pixel over a white destination stays white. Only the part of the
// rectangle inside both surfaces changes. Answers false, drawing nothing,
// when the rectangle is empty.
bool NocturneBlt(const Surface &hdcSrc, int x, int y, int w, int h, Colour Tint, Surface &hdcDest);

// Each `Block` x `Block` square of (0, 0, w, h), counted from the top-left
// corner, takes the colour of its top-left source pixel; squares at the
// right and bottom are cut. Source and destination may be one surface.
// A `Block` below 1 draws nothing.
void PixelateBlt(const Surface &hdcSrc, int w, int h, int Block, Surface &hdcDest);

// Checkerboard over the rectangle: counting columns i and rows j from its
// top-left corner, pixels with i + j even take the highlight colour (system
// colour 13 through the surface's own table), the others keep theirs. With
// `UseKey`, key-coloured pixels become key OR what the checkerboard gave,
// so a white key keeps white pixels white. The surface's brush and colours
// are left as they were.
void ZigzagBlt(Surface &hdc, int x, int y, int w, int h, bool UseKey, Colour KeyColor);

} // namespace core
