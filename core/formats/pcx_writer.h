#pragma once
// Run-length encoded PCX files (version 5) at 1, 4, 8 or 24 bits per pixel.
// The caller hands over the picture's rows top row first at the depth with
// the colour table that came with them.

#include "platform/file_io.h"
#include "platform/gdi/surface.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace core::formats {

using platform::gdi::RgbQuad;

// Appends one run of `length` (1 to 63) bytes `value`. A lone byte below
// 0xC0 stands for itself; anything else needs the count byte first.
void PutPCXRun(std::vector<std::uint8_t> &out, std::uint8_t value, int length);

// Encodes `lines` lines of `bytesPerLine` bytes lying one after the other.
// Runs stop at 63 bytes and at the end of each line.
void EncodePCXPlane(std::span<const std::uint8_t> Bits, std::vector<std::uint8_t> &out, int bytesPerLine,
                    int lines);

// The whole file; empty for a bad depth, size or a too short buffer.
// `Bits` rows: width/8, width/2, width or 3*width bytes (B, G, R); at 1 and
// 4 bits the width is a multiple of 8. `Palette` holds 2, 16 or 256 colours
// at 1, 4 and 8 bits.
std::vector<std::uint8_t> encodePCX(std::span<const std::uint8_t> Bits, int width, int height, int BitCount,
                                    std::span<const RgbQuad> Palette);

// The picture reduced at the depth, top row first, then encoded.
std::vector<std::uint8_t> encodePCX(const platform::gdi::Surface &hbm, int BitCount);

platform::WriteResult WritePCXFile(const QString &FileName, std::span<const std::uint8_t> Bits, int width,
                                   int height, int BitCount, std::span<const RgbQuad> Palette);

} // namespace core::formats
