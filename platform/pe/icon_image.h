#pragma once
// Icons as the platform draws them: the best image of an icon or cursor
// file for a 32 x 32 place, decoded whatever its size and depth (1 to 32
// bits per pixel, or PNG), scaled to 32 x 32 by nearest neighbour and drawn
// with its mask (destination AND mask, XOR colour) or, at 32 bits and for
// PNG, its alpha over the destination.

#include "platform/gdi/surface.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::pe {

// One image of an icon file, as ARGB (0xAARRGGBB) pixels top-down and,
// unless it has alpha, its AND mask (1 = keep the destination).
struct IconImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> mask; // one byte a pixel, empty with alpha
};

// Largest side of an image we decode; the format's own limit is 256.
constexpr int kMaxIconSide = 1024;

// A side as an icon directory lists it. The field is one byte, which cannot
// hold 256, the largest side of the format: 0 stands for it.
inline int listedSide(std::uint8_t stored)
{
    return stored == 0 ? 256 : stored;
}

// True when the bytes start like an icon or cursor directory.
bool looksLikeIconFile(std::span<const std::uint8_t> file);

// What the choice among the images of an icon looks at.
struct EntryShape {
    int width = 0;
    int height = 0;
    int depth = 0;
};

// The index of the image nearest 32 x 32 (smallest |w - 32| + |h - 32|),
// then the depth nearest 32, then the first; -1 when there is none.
int nearestEntry(std::span<const EntryShape> entries);

// The same over the directory of an icon file; -1 when it is bad.
int bestIconEntry(std::span<const std::uint8_t> file);

// The depth an image's own header gives (32 for PNG), 0 when it has none.
int imageHeaderDepth(std::span<const std::uint8_t> image);

// The width and height an image announces (a PNG's IHDR chunk, a bitmap's
// header with its doubled height halved), read without decoding anything.
struct ImageSize {
    int width = 0;
    int height = 0;
};
std::optional<ImageSize> iconImageSize(std::span<const std::uint8_t> image);

// Decodes the image at `offset`, `size` bytes long (PNG or a bitmap header
// with the colour image and the mask), into the 32 x 32 pixels of it that
// drawIconImage samples, as an image of its own: drawn, it gives exactly
// what the whole image gives. Nothing when it is malformed or announces a
// side beyond kMaxIconSide, which is refused before decoding.
std::optional<IconImage> decodeIconSample(std::span<const std::uint8_t> file, std::uint32_t offset,
                                          std::uint32_t size);

// Draws the best image of an icon file at (0, 0) of `dst`, scaled to
// 32 x 32. Answers false, drawing nothing, when no image decodes.
bool drawIconFile(gdi::Surface &dst, std::span<const std::uint8_t> file);
void drawIconImage(gdi::Surface &dst, const IconImage &image);

} // namespace platform::pe
