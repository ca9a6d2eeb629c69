#pragma once
// The colour data the file writers store: the platform's reduction of a
// picture at 1, 4, 8 or 24 bits, and the two 8-bit palette methods of the
// icon writer ("High" keeps the first 256 colours met, "Extreme!" samples
// a palette and maps every pixel to its nearest entry).

#include "platform/gdi/surface.h"

#include <cstdint>
#include <span>

namespace core {

using platform::gdi::RgbQuad;
using platform::gdi::Surface;

// Reduces the picture at BitCount (1, 4, 8 or 24; rows bottom-up) or at
// BitCount + 50 (rows top-down; BitCount is then set back to the depth).
// `Bits` must hold the whole image (128, 512, 1024 or 3072 bytes for 32 x 32).
// `Palette` receives 2, 16 or 256 entries; it is untouched at 24 bits.
// Answers false for another depth or a buffer too small.
bool GetDIBitsAndPalette(std::span<std::uint8_t> Bits, int &BitCount, const Surface &hbm,
                         std::span<RgbQuad> Palette);

// Both methods read a 32 x 32 picture and fill 1024 indices (bottom row
// first) and 256 entries. The caller hands both over zero-filled.
void QuantizeHigh(std::span<std::uint8_t, 1024> Bits, const Surface &hbm, std::span<RgbQuad, 256> Palette);
void QuantizeExtreme(std::span<std::uint8_t, 1024> Bits, const Surface &hbm, std::span<RgbQuad, 256> Palette);

// The nearest of all 256 entries by the sum of channel differences; a tie
// goes to the entry whose channels, compared crosswise, are closer.
std::uint8_t FindNearestPaletteIndex(std::span<const RgbQuad, 256> Palette, std::uint8_t red, std::uint8_t green,
                                     std::uint8_t blue);

} // namespace core
