#include "core/formats/ico_writer.h"

#include "core/palette.h"
#include "platform/bytes.h"

#include <array>

namespace core::formats {

using platform::putU16;
using platform::putU32;

namespace {

constexpr int kSide = 32;
constexpr std::uint32_t kWhitePixel = 0x00FFFFFFu;

// Every per-depth number of the file. At 24 bits the colours are direct
// and no table is written (biClrUsed = 0): the pixels follow the header.
struct DepthLayout {
    int bitCount;
    std::uint8_t colorCount;
    std::uint32_t sizeImage;
    std::uint32_t clrUsed;
    std::size_t tableBytes;
    std::size_t imageBytes;
};

constexpr DepthLayout layoutOf(int bitCount)
{
    switch (bitCount) {
    case 1: return {1, 0, 128, 0, 8, 128};
    case 4: return {4, 16, 512 + 128, 0, 64, 512};
    case 8: return {8, 0, 1024 + 128, 256, 1024, 1024};
    case 24: return {24, 0, 3072 + 128, 0, 0, 3072};
    default: return {0, 0, 0, 0, 0, 0};
    }
}

constexpr std::size_t kHeaderBytes = 22;
constexpr std::size_t kInfoBytes = 40;
constexpr std::size_t kMaskBytes = 128;

// The colour image is that of the picture with white made black: in an
// icon a masked pixel must be black so that AND-then-XOR shows the screen.
Surface blackForWhite(const Surface &picture)
{
    Surface copy(kSide, kSide);
    const std::uint32_t *in = picture.bits();
    std::uint32_t *out = copy.bits();
    for (int p = 0; p < kSide * kSide; ++p)
        out[p] = (in[p] & 0x00FFFFFFu) == kWhitePixel ? 0xFF000000u : in[p];
    return copy;
}

// The 24-bit colour image straight from the picture, bottom row first,
// with the same white-to-black change as blackForWhite.
void writeBlackForWhite24(const Surface &picture, std::uint8_t *out)
{
    for (int row = 0; row < kSide; ++row) {
        const std::uint32_t *in = picture.scanLine(kSide - 1 - row);
        for (int x = 0; x < kSide; ++x, out += 3) {
            const std::uint32_t px = (in[x] & 0x00FFFFFFu) == kWhitePixel ? 0u : in[x];
            out[0] = std::uint8_t(px);
            out[1] = std::uint8_t(px >> 8);
            out[2] = std::uint8_t(px >> 16);
        }
    }
}

void writeTable(std::uint8_t *out, std::span<const platform::gdi::RgbQuad> table)
{
    for (const auto &q : table) {
        *out++ = q.blue;
        *out++ = q.green;
        *out++ = q.red;
        *out++ = q.reserved;
    }
}

} // namespace

void makeIconMask(const Surface &picture, std::span<std::uint8_t, 128> MaskBits)
{
    for (int y = 0; y < kSide; ++y) {
        const std::uint32_t *row = picture.scanLine(y);
        std::uint8_t *out = MaskBits.data() + std::size_t(kSide - 1 - y) * 4;
        // The row's 32 bits as one word, leftmost pixel in the top bit.
        std::uint32_t bits = 0;
        for (int x = 0; x < kSide; ++x)
            bits |= std::uint32_t((row[x] & 0x00FFFFFFu) == kWhitePixel) << (31 - x);
        out[0] = std::uint8_t(bits >> 24);
        out[1] = std::uint8_t(bits >> 16);
        out[2] = std::uint8_t(bits >> 8);
        out[3] = std::uint8_t(bits);
    }
}

std::vector<std::uint8_t> encodeIcon(const Surface &hdc, int BitCount, std::uint8_t Option)
{
    const DepthLayout layout = layoutOf(BitCount);
    if (layout.bitCount == 0 || hdc.width() != kSide || hdc.height() != kSide)
        return {};

    const std::size_t total = kHeaderBytes + kInfoBytes + layout.tableBytes + layout.imageBytes + kMaskBytes;
    std::vector<std::uint8_t> out(total);
    std::uint8_t *o = out.data();
    // ICONDIR and its one ICONDIRENTRY. Planes and bit count stay 0: the
    // image header carries the depth, and a cursor puts its hotspot here.
    o = putU16(o, 0);
    o = putU16(o, 1);
    o = putU16(o, 1);
    *o++ = kSide;
    *o++ = kSide;
    *o++ = layout.colorCount;
    *o++ = 0;
    o = putU16(o, 0);
    o = putU16(o, 0);
    o = putU32(o, std::uint32_t(total - kHeaderBytes));
    o = putU32(o, kHeaderBytes);
    // BITMAPINFOHEADER: the height counts the colour image and the mask.
    o = putU32(o, kInfoBytes);
    o = putU32(o, kSide);
    o = putU32(o, 2 * kSide);
    o = putU16(o, 1);
    o = putU16(o, unsigned(BitCount));
    o = putU32(o, 0);
    o = putU32(o, layout.sizeImage);
    o = putU32(o, 0);
    o = putU32(o, 0);
    o = putU32(o, layout.clrUsed);
    putU32(o, 0);

    std::uint8_t *table = out.data() + kHeaderBytes + kInfoBytes;
    const std::span<std::uint8_t> image(table + layout.tableBytes, layout.imageBytes);
    const std::span<std::uint8_t, 128> mask(out.data() + total - kMaskBytes, kMaskBytes);
    if (BitCount == 24) {
        // No colour table at all, not even the one entry the layout would
        // allow with biClrUsed = 1: Qt's, Pillow's and netpbm's icon readers
        // take the pixels straight after the header whatever biClrUsed says.
        writeBlackForWhite24(hdc, image.data());
        makeIconMask(hdc, mask);
        return out;
    }
    const Surface copy = blackForWhite(hdc);
    std::array<platform::gdi::RgbQuad, 256> palette{};
    if (BitCount == 8 && (Option & 3) != 0) {
        std::span<std::uint8_t, 1024> indices(image.data(), 1024);
        if (Option & 1)
            QuantizeHigh(indices, copy, palette);
        else
            QuantizeExtreme(indices, copy, palette);
        writeTable(table, palette);
    } else {
        int depth = BitCount;
        GetDIBitsAndPalette(image, depth, copy, palette);
        writeTable(table, std::span(palette).first(layout.tableBytes / 4));
    }
    makeIconMask(hdc, mask);
    return out;
}

std::vector<std::uint8_t> iconToCursor(std::span<const std::uint8_t> icon, std::int16_t HotSpotX,
                                       std::int16_t HotSpotY)
{
    std::vector<std::uint8_t> cursor(icon.begin(), icon.end());
    if (cursor.size() < kHeaderBytes)
        return {};
    putU16(cursor.data() + 2, 2);
    putU16(cursor.data() + 10, std::uint16_t(HotSpotX));
    putU16(cursor.data() + 12, std::uint16_t(HotSpotY));
    return cursor;
}

namespace {
platform::WriteResult badDepth()
{
    return {false, QStringLiteral("Profondeur de couleur non prise en charge")};
}
} // namespace

platform::WriteResult WriteIconFile(const QString &FileName, const Surface &hdc, int BitCount, std::uint8_t Option)
{
    const auto bytes = encodeIcon(hdc, BitCount, Option);
    if (bytes.empty())
        return badDepth();
    return platform::writeFileAtomically(FileName, bytes);
}

platform::WriteResult WriteCursorFile(const QString &FileName, const Surface &hdc, int BitCount,
                                      std::uint8_t Option, std::int16_t HotSpotX, std::int16_t HotSpotY)
{
    const auto bytes = encodeIcon(hdc, BitCount, Option);
    if (bytes.empty())
        return badDepth();
    return platform::writeFileAtomically(FileName, iconToCursor(bytes, HotSpotX, HotSpotY));
}

} // namespace core::formats
