#pragma once
// The icon file of one 32 x 32 picture at 1, 4, 8 or 24 bits per pixel.
// Pure white is the transparent colour: white pixels are black in the
// colour image and set in the mask. A cursor is the same bytes with the
// type and the hotspot patched in.

#include "platform/file_io.h"
#include "platform/gdi/surface.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace core::formats {

using platform::gdi::Surface;

// Palette methods of the 8-bit image, chosen by the low bits of the option.
constexpr std::uint8_t kPaletteNone = 0;
constexpr std::uint8_t kPaletteHigh = 1;
constexpr std::uint8_t kPaletteExtreme = 2;

// The whole icon file; empty for a depth other than 1, 4, 8 or 24 or a
// picture that is not 32 x 32. `Option` matters only at 8 bits.
std::vector<std::uint8_t> encodeIcon(const Surface &hdc, int BitCount, std::uint8_t Option);

// The cursor made from an icon file: type 2 at offset 2 and the hotspot in
// the directory entry's two 16-bit fields at offsets 10 and 12.
std::vector<std::uint8_t> iconToCursor(std::span<const std::uint8_t> icon, std::int16_t HotSpotX,
                                       std::int16_t HotSpotY);

platform::WriteResult WriteIconFile(const QString &FileName, const Surface &hdc, int BitCount,
                                    std::uint8_t Option);
platform::WriteResult WriteCursorFile(const QString &FileName, const Surface &hdc, int BitCount,
                                      std::uint8_t Option, std::int16_t HotSpotX, std::int16_t HotSpotY);

// The transparency mask of a 32 x 32 picture: 32 rows of 4 bytes, bottom row
// first, most significant bit leftmost, 1 exactly where the pixel is white.
void makeIconMask(const Surface &picture, std::span<std::uint8_t, 128> MaskBits);

} // namespace core::formats
