#pragma once
// Bitmap files for the picture import tests, from the program's own bitmap
// writer (32 x 32 at 1, 4, 8 or 24 bits, bottom-up, uncompressed): the same
// file stored top row first, run-length compressed at 4 or 8 bits, with
// pixels skipped, and cut short.

#include "core/formats/bmp_writer.h"
#include "platform/bytes.h"
#include "platform/gdi/surface.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace testbmp {

using Bytes = std::vector<std::uint8_t>;

inline QByteArray qbytes(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

// The first `percent` % of a file.
inline Bytes cut(Bytes b, int percent)
{
    b.resize(b.size() * std::size_t(percent) / 100);
    return b;
}

// The fields of a bitmap's headers that the fixtures change.
struct Layout {
    std::uint32_t offBits;
    int side; // width and height: the writer's pictures are square
    int bits;
    std::size_t stride;
};

inline Layout layoutOf(const Bytes &b)
{
    const int side = int(platform::le32(b, 18));
    const int bits = platform::le16(b, 28);
    return {platform::le32(b, 10), side, bits, std::size_t((side * bits + 31) / 32 * 4)};
}

// The same picture with its rows stored top first, as a negative height
// says.
inline Bytes topDown(Bytes b)
{
    const Layout l = layoutOf(b);
    Bytes flipped(b.begin(), b.begin() + l.offBits);
    for (int row = l.side - 1; row >= 0; --row) {
        const auto from = b.begin() + std::ptrdiff_t(l.offBits + std::size_t(row) * l.stride);
        flipped.insert(flipped.end(), from, from + std::ptrdiff_t(l.stride));
    }
    platform::putU32(flipped.data() + 22, std::uint32_t(-l.side));
    return flipped;
}

// Sets palette entry `index` of a 1-, 4- or 8-bit bitmap to (r, g, b).
inline Bytes withPaletteEntry(Bytes b, int index, int r, int g, int bl)
{
    std::uint8_t *entry = b.data() + 54 + 4 * index;
    entry[0] = std::uint8_t(bl);
    entry[1] = std::uint8_t(g);
    entry[2] = std::uint8_t(r);
    return b;
}

// What a run-length file leaves out: nothing, or some pixels on purpose (a
// jump over two rows, a jump within a row, a row ended early and the end
// mark four rows before the top), or its end mark alone.
enum class Runs { Whole, Skipping, WithoutEndMark };

// The rows (in file order) and columns a Skipping file leaves unwritten.
inline bool skippedPixel(int fileRow, int x, int side)
{
    return fileRow == 4 || fileRow == 5 || (fileRow == 6 && x >= 8 && x < 16) || (fileRow == 9 && x >= 20) ||
           fileRow >= side - 4;
}

// A 4- or 8-bit uncompressed bitmap compressed with runs of one index
// (encoded runs) and stretches of differing ones (absolute runs), each row
// ended by its end-of-line mark and the picture by its end mark.
inline Bytes runLength(const Bytes &plain, Runs runs = Runs::Whole)
{
    const Layout l = layoutOf(plain);
    const bool four = l.bits == 4;
    auto pixel = [&](int row, int x) {
        const std::uint8_t byte = plain[l.offBits + std::size_t(row) * l.stride + std::size_t(four ? x / 2 : x)];
        return four ? (x % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte;
    };
    Bytes px;
    platform::ByteWriter put(px);
    auto literal = [&](int row, int from, int count) {
        put.u8(0);
        put.u8(unsigned(count));
        const std::size_t start = px.size();
        for (int i = 0; i < count; i += four ? 2 : 1)
            put.u8(four ? unsigned(pixel(row, from + i) << 4 | (i + 1 < count ? pixel(row, from + i + 1) : 0))
                        : unsigned(pixel(row, from + i)));
        if ((px.size() - start) % 2)
            put.u8(0); // absolute runs end on a 16-bit boundary
    };
    // Pixels [from, to) of a row.
    auto encodeRow = [&](int row, int from, int to) {
        int x = from;
        while (x < to) {
            int same = 1;
            while (x + same < to && pixel(row, x + same) == pixel(row, x))
                ++same;
            if (same >= 2) {
                put.u8(unsigned(same));
                put.u8(four ? unsigned(pixel(row, x) << 4 | pixel(row, x)) : unsigned(pixel(row, x)));
                x += same;
                continue;
            }
            int differ = 1;
            while (x + differ < to && differ < 255 &&
                   (x + differ + 1 >= to || pixel(row, x + differ) != pixel(row, x + differ + 1)))
                ++differ;
            if (differ >= 3) {
                literal(row, x, differ);
                x += differ;
            } else {
                put.u8(1);
                put.u8(four ? unsigned(pixel(row, x) << 4) : unsigned(pixel(row, x)));
                ++x;
            }
        }
    };
    const bool skipping = runs == Runs::Skipping;
    for (int row = 0; row < l.side; ++row) {
        if (skipping && row == l.side - 4)
            break;
        if (skipping && row == 4) {
            put.u8(0), put.u8(2), put.u8(0), put.u8(2); // jump to the start of row 6
            row = 6;
            encodeRow(row, 0, 8);
            put.u8(0), put.u8(2), put.u8(8), put.u8(0); // jump to pixel 16 of the same row
            encodeRow(row, 16, l.side);
        } else {
            encodeRow(row, 0, skipping && row == 9 ? 20 : l.side);
        }
        put.u8(0), put.u8(0);
    }
    if (runs != Runs::WithoutEndMark)
        put.u8(0), put.u8(1);

    Bytes out(plain.begin(), plain.begin() + l.offBits);
    out.insert(out.end(), px.begin(), px.end());
    platform::putU32(out.data() + 2, std::uint32_t(out.size()));
    platform::putU32(out.data() + 30, four ? 2 : 1);
    platform::putU32(out.data() + 34, std::uint32_t(px.size()));
    return out;
}

} // namespace testbmp
