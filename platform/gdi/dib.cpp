/*
 * Converts 32-bit surfaces to and from device-independent bitmap rows of 1, 4, 8 or 24 bits, and
 * to and from packed 24-bit pixel bytes. The fixed palettes for 1, 4 and 8 bits are built at
 * compile time. A pixel is reduced to a palette index by a nearest-colour search, which two
 * 32768-entry tables speed up; the tables are keyed on the top five bits of each channel and built
 * once, on first use. getDIBits sizes a buffer and hands it to getDIBitsInto, which writes rows
 * padded to dibStride bytes. setDIBits reads such rows back through the caller's palette, always
 * bottom-up.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::gdi {

namespace {

// RgbQuad holds blue, green and red in that order, then a zero reserved byte, the order in which
// DIB palettes store them.
constexpr RgbQuad quad(int r, int g, int b)
{
    return RgbQuad{std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), 0};
}

constexpr std::array<RgbQuad, 2> kPalette1{quad(0, 0, 0), quad(255, 255, 255)};

constexpr std::array<RgbQuad, 16> kPalette4{
    quad(0x00, 0x00, 0x00), quad(0x80, 0x00, 0x00), quad(0x00, 0x80, 0x00), quad(0x80, 0x80, 0x00),
    quad(0x00, 0x00, 0x80), quad(0x80, 0x00, 0x80), quad(0x00, 0x80, 0x80), quad(0x80, 0x80, 0x80),
    quad(0xC0, 0xC0, 0xC0), quad(0xFF, 0x00, 0x00), quad(0x00, 0xFF, 0x00), quad(0xFF, 0xFF, 0x00),
    quad(0x00, 0x00, 0xFF), quad(0xFF, 0x00, 0xFF), quad(0x00, 0xFF, 0xFF), quad(0xFF, 0xFF, 0xFF),
};

// Ten fixed entries sit at each end. The 236 entries between take their colour from the index
// bits: bits 0–2 give red times 32, bits 3–5 give green times 32, and bits 6–7 give blue times 64.
// Index 100 (binary 01100100) gives red 128, green 128, blue 64.
constexpr std::array<RgbQuad, 256> makePalette8()
{
    std::array<RgbQuad, 256> p{};
    const RgbQuad low[10] = {quad(0, 0, 0),       quad(128, 0, 0),     quad(0, 128, 0),     quad(128, 128, 0),
                             quad(0, 0, 128),     quad(128, 0, 128),   quad(0, 128, 128),   quad(192, 192, 192),
                             quad(192, 220, 192), quad(166, 202, 240)};
    const RgbQuad high[10] = {quad(255, 251, 240), quad(160, 160, 164), quad(128, 128, 128), quad(255, 0, 0),
                              quad(0, 255, 0),     quad(255, 255, 0),   quad(0, 0, 255),     quad(255, 0, 255),
                              quad(0, 255, 255),   quad(255, 255, 255)};
    for (int i = 0; i < 10; ++i) {
        p[std::size_t(i)] = low[i];
        p[std::size_t(246 + i)] = high[i];
    }
    for (int i = 10; i < 246; ++i)
        p[std::size_t(i)] = quad((i & 7) << 5, (i & 0x38) << 2, i & 0xC0);
    return p;
}

constexpr std::array<RgbQuad, 256> kPalette8 = makePalette8();

// The distance is squared over the three channels and is at most 3 × 255² = 195075, so it fits in
// an int. An empty table gives 0.
int nearestIn(std::span<const RgbQuad> table, int r, int g, int b)
{
    int best = 0;
    int bestDistance = 0x7FFFFFFF;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int dr = r - table[i].red;
        const int dg = g - table[i].green;
        const int db = b - table[i].blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) { // strict: the lowest index wins a tie
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// At 8 bits every channel is first cut to 5 bits and centred, so the whole
// reduction is a table of 32768 entries, built on first use.
const std::array<std::uint8_t, 32768> &table8()
{
    static const auto table = [] {
        std::array<std::uint8_t, 32768> t{};
        for (int key = 0; key < 32768; ++key) {
            // Each 5-bit value v stands for the middle of its span of eight, v × 8 + 4, so key 0
            // becomes (4, 4, 4). Every colour in a span gets the index found for that middle, so a
            // result need not match an exact search over kPalette8.
            const int r = ((key >> 10) << 3) + 4;
            const int g = (((key >> 5) & 31) << 3) + 4;
            const int b = ((key & 31) << 3) + 4;
            t[std::size_t(key)] = std::uint8_t(nearestIn(kPalette8, r, g, b));
        }
        return t;
    }();
    return table;
}

// At 4 bits the colour space is cut into cubes of 8 x 8 x 8 values. The
// entries a colour goes to form convex regions (the lowest-index rule only
// makes some of their faces open), so a cube whose eight corners all go to
// one entry lies wholly inside that entry's region: its colours need no
// search. The corners run from 0 to 256, one past the last value, which
// only widens each cube. Cubes cut by a region's border are marked 0xFF.
const std::array<std::uint8_t, 32768> &cubes4()
{
    static const auto cubes = [] {
        // There are 33 corner values per channel, 0 to 256 in steps of 8, so cube n spans corners
        // n and n + 1.
        constexpr int kCorners = 33;
        std::vector<std::uint8_t> corner(std::size_t(kCorners * kCorners * kCorners));
        for (int r = 0; r < kCorners; ++r)
            for (int g = 0; g < kCorners; ++g)
                for (int b = 0; b < kCorners; ++b)
                    corner[std::size_t((r * kCorners + g) * kCorners + b)] =
                        std::uint8_t(nearestIn(kPalette4, r * 8, g * 8, b * 8));
        std::array<std::uint8_t, 32768> t{};
        for (int r = 0; r < 32; ++r)
            for (int g = 0; g < 32; ++g)
                for (int b = 0; b < 32; ++b) {
                    const std::uint8_t first = corner[std::size_t((r * kCorners + g) * kCorners + b)];
                    bool same = true;
                    // Corner k adds bit 2 of k to red, bit 1 to green and bit 0 to blue. k = 0 is
                    // the first corner, already read.
                    for (int k = 1; k < 8 && same; ++k) {
                        const int cr = r + (k >> 2), cg = g + ((k >> 1) & 1), cb = b + (k & 1);
                        same = corner[std::size_t((cr * kCorners + cg) * kCorners + cb)] == first;
                    }
                    // 0xFF cannot be a real index, because kPalette4 has only 16 entries.
                    t[std::size_t((r << 10) | (g << 5) | b)] = same ? first : 0xFF;
                }
        return t;
    }();
    return cubes;
}

// Takes the top five bits of each channel: red goes to bits 10–14, green to 5–9 and blue to 0–4,
// and the alpha byte is dropped. 0xFF8040 gives 31 << 10 | 16 << 5 | 8 = 32264.
std::uint32_t key15(std::uint32_t px)
{
    return ((px >> 9) & 0x7C00u) | ((px >> 6) & 0x03E0u) | ((px >> 3) & 0x001Fu);
}

std::uint8_t nearest4(std::uint32_t px)
{
    // A cube marked 0xFF straddles a region border, so the exact search decides.
    const std::uint8_t known = cubes4()[key15(px)];
    if (known != 0xFF)
        return known;
    return std::uint8_t(nearestIn(kPalette4, int((px >> 16) & 0xFF), int((px >> 8) & 0xFF), int(px & 0xFF)));
}

std::uint8_t nearest1(std::uint32_t px)
{
    const int r = int((px >> 16) & 0xFF), g = int((px >> 8) & 0xFF), b = int(px & 0xFF);
    // A tie goes to black, index 0, as it would in nearestIn. Grey 128 is nearer white (48387
    // against 49152), while grey 127 is nearer black.
    const int toBlack = r * r + g * g + b * b;
    const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite < toBlack ? 1 : 0;
}

std::uint8_t nearest8(std::uint32_t px)
{
    return table8()[key15(px)];
}

// Accepts only the three paletted depths and plain 24-bit rows; 16 and 32 are refused.
bool validDepth(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

} // namespace

int dibStride(int width, int bitCount)
{
    if (width <= 0 || bitCount <= 0)
        return 0;
    // The row's bits are rounded up to whole 32-bit words and given in bytes, computed in 64 bits
    // so width × bitCount cannot overflow. Width 10 at 4 bits is 40 bits, 2 words, 8 bytes; width
    // 3 at 24 bits is 72 bits, 3 words, 12 bytes.
    return int(((std::int64_t(width) * bitCount + 31) / 32) * 4);
}

std::span<const RgbQuad> systemPalette(int bitCount)
{
    switch (bitCount) {
    case 1: return kPalette1;
    case 4: return kPalette4;
    case 8: return kPalette8;
    // 24 bits and every other depth have no table.
    default: return {};
    }
}

std::uint8_t nearestSystemIndex(Colour c, int bitCount)
{
    // The top byte of c is masked off before conversion. Depths without a palette give 0.
    const std::uint32_t px = toQRgb(c & 0x00FFFFFFu);
    switch (bitCount) {
    case 1: return nearest1(px);
    case 4: return nearest4(px);
    case 8: return nearest8(px);
    default: return 0;
    }
}

bool getDIBitsInto(const Surface &s, int bitCount, bool topDown, std::span<std::uint8_t> bits,
                   std::span<RgbQuad> palette)
{
    if (!validDepth(bitCount) || s.isNull())
        return false;
    const int w = s.width(), h = s.height();
    const std::size_t stride = std::size_t(dibStride(w, bitCount));
    // A larger buffer is accepted; only the first stride × h bytes are written.
    if (bits.size() < stride * std::size_t(h))
        return false;
    const auto table = systemPalette(bitCount);
    // A palette too small for the table is left alone, and the call does not fail.
    if (!table.empty() && palette.size() >= table.size())
        std::copy(table.begin(), table.end(), palette.begin());

    for (int row = 0; row < h; ++row) {
        // Bottom-up by default: output row 0 comes from the surface's last scanline.
        const int y = topDown ? row : h - 1 - row;
        const std::uint32_t *src = s.scanLine(y);
        std::uint8_t *out = bits.data() + std::size_t(row) * stride;
        // Zeroed first because the 4- and 1-bit cases OR their indices in; this also leaves the
        // padding up to stride at 0.
        std::memset(out, 0, stride);
        switch (bitCount) {
        case 24:
            for (int x = 0; x < w; ++x) {
                // Bytes go out as blue, green, red, and the alpha byte is dropped.
                out[3 * x] = std::uint8_t(src[x]);
                out[3 * x + 1] = std::uint8_t(src[x] >> 8);
                out[3 * x + 2] = std::uint8_t(src[x] >> 16);
            }
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                out[x] = nearest8(src[x]);
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                out[x / 2] |= std::uint8_t(nearest4(src[x]) << ((x & 1) ? 0 : 4));
            break;
        case 1:
            for (int x = 0; x < w; ++x)
                out[x / 8] |= std::uint8_t(nearest1(src[x]) << (7 - (x & 7)));
            break;
        }
    }
    return true;
}

DibBits getDIBits(const Surface &s, int bitCount)
{
    DibBits dib;
    // bitCount is kept even when the depth is refused; bits and palette are then left empty.
    dib.bitCount = bitCount;
    if (!validDepth(bitCount) || s.isNull())
        return dib;
    dib.bits.resize(std::size_t(dibStride(s.width(), bitCount)) * std::size_t(s.height()));
    const auto table = systemPalette(bitCount);
    dib.palette.assign(table.begin(), table.end());
    // The buffer is sized exactly and the depth is already valid, so the result is not checked.
    getDIBitsInto(s, bitCount, false, dib.bits, dib.palette);
    return dib;
}

bool setDIBits(Surface &s, int bitCount, std::span<const std::uint8_t> bits, std::span<const RgbQuad> palette)
{
    if (!validDepth(bitCount) || s.isNull())
        return false;
    const int w = s.width(), h = s.height();
    const std::size_t stride = std::size_t(dibStride(w, bitCount));
    if (bits.size() < stride * std::size_t(h))
        return false;
    // Indexes the caller's palette, not the system one, and the colour it gives is always opaque.
    auto entry = [&](unsigned index) -> std::uint32_t {
        if (index >= palette.size())
            return 0xFF000000u; // an index past the table shows black
        const RgbQuad &q = palette[index];
        return 0xFF000000u | (std::uint32_t(q.red) << 16) | (std::uint32_t(q.green) << 8) | q.blue;
    };
    for (int row = 0; row < h; ++row) {
        const std::uint8_t *in = bits.data() + std::size_t(row) * stride;
        // Rows are always read bottom-up here: the first input row fills the last scanline.
        std::uint32_t *out = s.scanLine(h - 1 - row);
        for (int x = 0; x < w; ++x) {
            switch (bitCount) {
            case 24:
                out[x] = 0xFF000000u | (std::uint32_t(in[3 * x + 2]) << 16) | (std::uint32_t(in[3 * x + 1]) << 8)
                         | in[3 * x];
                break;
            case 8: out[x] = entry(in[x]); break;
            case 4: out[x] = entry((in[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F); break;
            case 1: out[x] = entry((in[x / 8] >> (7 - (x & 7))) & 1); break;
            }
        }
    }
    return true;
}

std::vector<std::uint8_t> getBitmapBits(const Surface &s)
{
    // Three bytes per pixel in blue, green, red order, rows top-down with no padding; alpha is
    // dropped.
    std::vector<std::uint8_t> out(std::size_t(s.width()) * std::size_t(s.height()) * 3);
    std::size_t o = 0;
    for (int y = 0; y < s.height(); ++y) {
        const std::uint32_t *row = s.scanLine(y);
        for (int x = 0; x < s.width(); ++x) {
            out[o++] = std::uint8_t(row[x]);
            out[o++] = std::uint8_t(row[x] >> 8);
            out[o++] = std::uint8_t(row[x] >> 16);
        }
    }
    return out;
}

void setBitmapBits(Surface &s, std::span<const std::uint8_t> bits)
{
    // Like the platform's call: as many whole pixels as the data holds.
    const std::size_t pixels = std::min(bits.size() / 3, std::size_t(s.width()) * std::size_t(s.height()));
    // Pixels are written through bits() as one run of width × height words, row after row. From 10
    // bytes, 3 pixels are written and the leftover byte is ignored; pixels past the data keep
    // their old value.
    std::uint32_t *out = s.bits();
    for (std::size_t p = 0; p < pixels; ++p)
        out[p] = 0xFF000000u | (std::uint32_t(bits[3 * p + 2]) << 16) | (std::uint32_t(bits[3 * p + 1]) << 8)
                 | bits[3 * p];
}

} // namespace platform::gdi
