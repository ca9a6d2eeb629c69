#pragma once
// Copies of a rectangle that treat one colour, the key colour, specially,
// and drawing an icon taken from any file into the document.

#include "platform/gdi/surface.h"

#include <QString>

namespace core {

using platform::Colour;
using platform::gdi::MonoSurface;
using platform::gdi::Surface;

// The mask of the key colour, written at (0, 0) of `hdcMask`: 1 (white)
// where the source pixel has exactly the key colour. Into a colour surface
// 1 becomes its background colour and 0 its text colour.
bool MakeColorMask(const Surface &hdcSrc, int x, int y, int w, int h, MonoSurface &hdcMask, Colour KeyColor);
bool MakeColorMask(const Surface &hdcSrc, int x, int y, int w, int h, Surface &hdcMask, Colour KeyColor);

// Draws the rectangle (x, y, w, h) of the source at (x, y) of the
// destination, key-coloured pixels showing (0, 0, w, h) of `hdcBack`.
// Any of the three may be the same surface.
bool TransparentBlit(const Surface &hdcSrc, int x, int y, int w, int h, Colour KeyColor, const Surface &hdcBack,
                     Surface &hdcDest);

// The same with the key-coloured pixels made `FillColor`.
bool ReplaceColor(const Surface &hdcSrc, int x, int y, int w, int h, Colour KeyColor, Colour FillColor,
                  Surface &hdcDest);

// Replaces the document's picture with an icon of `FileName`: with bit 1
// (value 2) of `Mode`, icon number `IconIndex` of the file; otherwise the
// icon that goes with the file. The icon is read and drawn aside first.
// Answers kExtractMissing when the file is missing and kExtractUnreadable
// when the file has that icon but its drawing cannot be read (in both
// cases the document is unchanged), else 0, also when the file had no such
// icon and the picture is left white.
constexpr int kExtractMissing = -1;
constexpr int kExtractUnreadable = -2;
int ExtractIconToImage(const QString &FileName, int Mode, int IconIndex);

} // namespace core
