#include "core/formats/pcx_writer.h"

#include "core/formats/bytes.h"
#include "core/palette.h"

#include <array>

namespace core::formats {

void PutPCXRun(std::vector<std::uint8_t> &out, std::uint8_t value, int length)
{
    if (length >= 2 || value >= 0xC0)
        out.push_back(std::uint8_t(0xC0 + length));
    out.push_back(value);
}

void EncodePCXPlane(std::span<const std::uint8_t> Bits, std::vector<std::uint8_t> &out, int bytesPerLine, int lines)
{
    if (bytesPerLine <= 0 || lines <= 0 || Bits.size() < std::size_t(bytesPerLine) * std::size_t(lines))
        return;
    for (int line = 0; line < lines; ++line) {
        const std::uint8_t *row = Bits.data() + std::size_t(line) * std::size_t(bytesPerLine);
        int x = 0;
        while (x < bytesPerLine) {
            const std::uint8_t v = row[x];
            int n = 1;
            while (x + n < bytesPerLine && row[x + n] == v && n < 63)
                ++n;
            PutPCXRun(out, v, n);
            x += n;
        }
    }
}

std::vector<std::uint8_t> encodePCX(std::span<const std::uint8_t> Bits, int width, int height, int BitCount,
                                    std::span<const RgbQuad> Palette)
{
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return {};
    int bytesPerLine = 0;
    std::size_t rowBytes = 0;
    switch (BitCount) {
    case 1:
        if (width % 8 != 0)
            return {};
        bytesPerLine = width / 8, rowBytes = std::size_t(bytesPerLine);
        break;
    case 4:
        if (width % 2 != 0 || Palette.size() < 16)
            return {};
        bytesPerLine = width / 2, rowBytes = std::size_t(bytesPerLine);
        break;
    case 8:
        if (Palette.size() < 256)
            return {};
        bytesPerLine = width, rowBytes = std::size_t(width);
        break;
    case 24: bytesPerLine = width, rowBytes = std::size_t(width) * 3; break;
    default: return {};
    }
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    if (Bits.size() < rowBytes * std::size_t(height))
        return {};

    std::vector<std::uint8_t> out;
    // Room for the worst case, two bytes an input byte, so no run regrows it.
    out.reserve(128 + 2 * rowBytes * std::size_t(height) + 1 + 769);
    ByteWriter w(out);
    w.u8(10);
    w.u8(5);
    w.u8(1);
    w.u8(BitCount < 8 ? unsigned(BitCount) : 8u);
    w.u16(1);
    w.u16(1);
    // Xmax and Ymax hold the size so that Xmax - Xmin + 1 is the width.
    w.u16(unsigned(width));
    w.u16(unsigned(height));
    w.u16(96);
    w.u16(96);
    for (int i = 0; i < 16; ++i) {
        if (BitCount == 4) {
            w.u8(Palette[std::size_t(i)].red);
            w.u8(Palette[std::size_t(i)].green);
            w.u8(Palette[std::size_t(i)].blue);
        } else {
            w.zeros(3);
        }
    }
    w.u8(0);
    w.u8(BitCount == 24 ? 3 : 1);
    w.u16(unsigned(bytesPerLine));
    w.u16(0);
    w.zeros(58);

    if (BitCount == 24) {
        // Three plane lines a row: red, green, blue.
        std::vector<std::uint8_t> planes(pixels * 3);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t *row = Bits.data() + std::size_t(y) * rowBytes;
            std::uint8_t *r = planes.data() + std::size_t(y) * 3 * std::size_t(width);
            std::uint8_t *g = r + width;
            std::uint8_t *b = g + width;
            for (int x = 0; x < width; ++x) {
                b[x] = row[3 * x];
                g[x] = row[3 * x + 1];
                r[x] = row[3 * x + 2];
            }
        }
        EncodePCXPlane(planes, out, width, height * 3);
    } else {
        EncodePCXPlane(Bits, out, bytesPerLine, height);
    }

    if (BitCount == 8) {
        w.u8(0x0C);
        for (std::size_t i = 0; i < 256; ++i) {
            w.u8(Palette[i].red);
            w.u8(Palette[i].green);
            w.u8(Palette[i].blue);
        }
    }
    return out;
}

std::vector<std::uint8_t> encodePCX(const platform::gdi::Surface &hbm, int BitCount)
{
    if (hbm.width() != 32 || hbm.height() != 32)
        return {};
    std::array<std::uint8_t, 3072> bits{};
    std::array<RgbQuad, 256> palette{};
    int depth = BitCount + 50;
    if (!GetDIBitsAndPalette(bits, depth, hbm, palette))
        return {};
    return encodePCX(bits, 32, 32, depth, palette);
}

platform::WriteResult WritePCXFile(const QString &FileName, std::span<const std::uint8_t> Bits, int width,
                                   int height, int BitCount, std::span<const RgbQuad> Palette)
{
    const auto bytes = encodePCX(Bits, width, height, BitCount, Palette);
    if (bytes.empty())
        return {false, QStringLiteral("Profondeur de couleur non prise en charge")};
    return platform::writeFileAtomically(FileName, bytes);
}

} // namespace core::formats
