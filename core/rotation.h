#pragma once
// Turning and mirroring the picture in place. None of these makes an undo
// copy or repaints; the effects menu does.

#include "core/transforms.h"

namespace core {

// A turn by exactly 90 (clockwise), 180 or 270 degrees, without loss: after
// 90 the pixel at column x, row y is the former pixel at column y, row
// side - 1 - x. Works on any square surface; any other angle, or a surface
// that is not square, is left alone.
void RotateRightAngle(Surface &hdc, int Angle);

// A turn of the 32 x 32 picture by any angle in degrees, clockwise for a
// positive angle, about the pixel (16, 16). Every source pixel is carried
// forward to its nearest destination pixel and also to the pixel after it
// in reading order, which fills most of the holes a forward mapping leaves;
// later pixels win. Pixels nothing reaches take `Back` (each channel held
// to 0..255). Any other size of surface, or an angle that is not a finite
// number, leaves the picture as it was.
void RotateImage(Surface &hdc, double Angle, const RGBTriple &Back);

// The two mirrors, named by the effects menu's captions: Horizontale
// exchanges top and bottom (row y takes row height - 1 - y), Verticale
// exchanges left and right.
enum class FlipDirection { Horizontale, Verticale };
void FlipImage(Surface &hdc, FlipDirection Direction);

} // namespace core
