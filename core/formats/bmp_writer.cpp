/*
 * Lays out an uncompressed 32 x 32 bitmap file in one buffer of exact size and writes it
 * atomically. encodeBitmap takes the palette length and pixel bytes from the depth, fills both
 * headers, then lets GetDIBitsAndPalette fill the pixel area and a palette, which is copied into
 * the colour table; WriteBitmapFile adds only the error path.
 */
#include "core/formats/bmp_writer.h"

#include "core/palette.h"
#include "platform/bytes.h"

#include <array>

namespace core::formats {

using platform::putU16;
using platform::putU32;

namespace {
constexpr int kSide = 32;
}

std::vector<std::uint8_t> encodeBitmap(const platform::gdi::Surface &hbm, int BitCount)
{
    std::uint32_t colours = 0;
    std::size_t imageBytes = 0;
    // Each 32-pixel row is already a multiple of 4 bytes (4, 16, 32 or 96), so these sizes need no
    // row padding.
    switch (BitCount) {
    case 1: colours = 2, imageBytes = 128; break;
    case 4: colours = 16, imageBytes = 512; break;
    case 8: colours = 256, imageBytes = 1024; break;
    case 24: colours = 0, imageBytes = 3072; break;
    default: return {};
    }
    if (hbm.width() != kSide || hbm.height() != kSide)
        return {};
    // For 4 bits: 14 + 40 + 16 * 4 = 118, and the file is 118 + 512 = 630 bytes.
    const std::uint32_t offBits = 14 + 40 + 4 * colours;
    const std::uint32_t fileSize = offBits + std::uint32_t(imageBytes);

    std::vector<std::uint8_t> out(fileSize);
    std::uint8_t *o = out.data();
    // BITMAPFILEHEADER
    *o++ = 'B';
    *o++ = 'M';
    o = putU32(o, fileSize);
    o = putU16(o, 0);
    o = putU16(o, 0);
    o = putU32(o, offBits);
    // BITMAPINFOHEADER, rows bottom-up
    o = putU32(o, 40);
    o = putU32(o, kSide);
    o = putU32(o, kSide);
    o = putU16(o, 1);
    o = putU16(o, unsigned(BitCount));
    o = putU32(o, 0);
    // biSizeImage may be 0 for an uncompressed image; only 24 bits states it.
    o = putU32(o, BitCount == 24 ? 3072 : 0);
    o = putU32(o, 0);
    o = putU32(o, 0);
    o = putU32(o, colours);
    putU32(o, colours);

    std::array<platform::gdi::RgbQuad, 256> palette{};
    int depth = BitCount;
    GetDIBitsAndPalette(std::span(out).subspan(offBits), depth, hbm, palette);
    // The colour table starts right after the two headers, at 14 + 40 = 54.
    std::uint8_t *table = out.data() + 54;
    for (std::uint32_t i = 0; i < colours; ++i) {
        *table++ = palette[i].blue;
        *table++ = palette[i].green;
        *table++ = palette[i].red;
        *table++ = palette[i].reserved;
    }
    return out;
}

platform::WriteResult WriteBitmapFile(const QString &FileName, const platform::gdi::Surface &hbm, int BitCount)
{
    const auto bytes = encodeBitmap(hbm, BitCount);
    if (bytes.empty())
        return {false, QStringLiteral("Profondeur de couleur non prise en charge")};
    return platform::writeFileAtomically(FileName, bytes);
}

} // namespace core::formats
