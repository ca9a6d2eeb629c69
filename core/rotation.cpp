#include "core/rotation.h"

#include "core/editor_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace core {

namespace {

using platform::gdi::SRCCOPY;
using platform::gdi::stretchBlt;

constexpr int kSide = kIconSide;
constexpr int kPixels = kSide * kSide;
constexpr int kBytes = kPixels * 3;
// The picture's value of pi; the turned pixels depend on it to the last digit.
constexpr double kPi = 3.141592654;

// The pixel at column c, row k goes to column k, row c. Pixels are swapped
// in the surface itself: a transpose of a square needs no copy.
void transpose(Surface &hdc)
{
    const int n = hdc.width();
    for (int k = 0; k < n; ++k)
        for (int c = k + 1; c < n; ++c)
            std::swap(hdc.scanLine(k)[c], hdc.scanLine(c)[k]);
}

} // namespace

void RotateRightAngle(Surface &hdc, int Angle)
{
    const int n = hdc.width();
    if (hdc.isNull() || hdc.height() != n)
        return;
    // Mirrors are in-place stretches at a scale of one, exact in every
    // stretch mode (the surface may be left in halftone by an earlier dialog).
    switch (Angle) {
    case 90:
        transpose(hdc);
        stretchBlt(hdc, 0, 0, n, n, hdc, n - 1, 0, -n, n, SRCCOPY);
        break;
    case 180:
        stretchBlt(hdc, 0, 0, n, n, hdc, n - 1, n - 1, -n, -n, SRCCOPY);
        break;
    case 270:
        transpose(hdc);
        stretchBlt(hdc, 0, 0, n, n, hdc, 0, n - 1, n, -n, SRCCOPY);
        break;
    default:
        break;
    }
}

void RotateImage(Surface &hdc, double Angle, const RGBTriple &Back)
{
    if (hdc.width() != kSide || hdc.height() != kSide || !std::isfinite(Angle))
        return;
    // Three spare bytes take the copy to the right of the last pixel; they
    // are never written back.
    std::array<std::uint8_t, kBytes + 3> dest{};
    const std::uint8_t back[3] = {std::uint8_t(std::clamp(Back.B, 0, 255)), std::uint8_t(std::clamp(Back.G, 0, 255)),
                                  std::uint8_t(std::clamp(Back.R, 0, 255))};
    for (int p = 0; p < kPixels; ++p)
        std::copy(back, back + 3, dest.begin() + 3 * p);
    const std::vector<std::uint8_t> source = platform::gdi::getBitmapBits(hdc);

    const double theta = -Angle / 180 * kPi;
    for (int p = 0; p < kPixels; ++p) {
        const int X = p % kSide - 16;
        const int Y = 16 - p / kSide;
        double a = X == 0 ? kPi / 2 : std::atan(std::abs(double(Y) / X));
        if (X < 0 && Y >= 0)
            a = kPi - a;
        else if (X < 0 && Y < 0)
            a = a + kPi;
        else if (X >= 0 && Y < 0)
            a = 6.283185308 - a;
        a = a + theta;
        const double r = std::sqrt(double(X * X + Y * Y));
        const double nx = std::nearbyint(std::cos(a) * r + 16);
        const double ny = std::nearbyint(16 - std::sin(a) * r);
        if (nx < 0 || nx > kSide - 1 || ny < 0 || ny > kSide - 1)
            continue;
        // The copy goes to the next three bytes: the pixel to the right or,
        // from the last column, the first pixel of the row below.
        const std::size_t at = (std::size_t(ny) * kSide + std::size_t(nx)) * 3;
        const auto from = source.begin() + 3 * p;
        std::copy(from, from + 3, dest.begin() + std::ptrdiff_t(at));
        std::copy(from, from + 3, dest.begin() + std::ptrdiff_t(at) + 3);
    }
    platform::gdi::setBitmapBits(hdc, std::span<const std::uint8_t>(dest.data(), kBytes));
}

void FlipImage(Surface &hdc, FlipDirection Direction)
{
    const int w = hdc.width();
    const int h = hdc.height();
    if (hdc.isNull())
        return;
    if (Direction == FlipDirection::Horizontale)
        stretchBlt(hdc, 0, 0, w, h, hdc, 0, h - 1, w, -h, SRCCOPY);
    else
        stretchBlt(hdc, 0, 0, w, h, hdc, w - 1, 0, -w, h, SRCCOPY);
}

} // namespace core
