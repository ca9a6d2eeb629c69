#pragma once
// Allocation-free forms of the bit readers declared in surface.h, for the
// file writers that place the bits straight into the bytes they build.

#include "platform/gdi/surface.h"

namespace platform::gdi {

// Reduces `s` to `bitCount` (1, 4, 8 or 24) into `bits`, which must hold
// dibStride(width, bitCount) * height bytes; rows bottom-up unless `topDown`.
// `palette` receives the table (2, 16 or 256 entries) when it is large
// enough; it is left alone at 24 bits. Answers false on a bad depth or a
// buffer too small.
bool getDIBitsInto(const Surface &s, int bitCount, bool topDown, std::span<std::uint8_t> bits,
                   std::span<RgbQuad> palette);

} // namespace platform::gdi
