#include "core/formats/pcx_writer.h"

#include "core/palette.h"
#include "platform/bytes.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace core::formats {

using platform::putU16;

void PutPCXRun(std::vector<std::uint8_t> &out, std::uint8_t value, int length)
{
    if (length >= 2 || value >= 0xC0)
        out.push_back(std::uint8_t(0xC0 + length));
    out.push_back(value);
}

namespace {

// A lone byte as stored: itself, or with a count of one before it when it
// could be read as a count.
struct alignas(4) LoneByte {
    std::uint8_t bytes[2];
    std::uint8_t length;
};

constexpr std::array<LoneByte, 256> kLoneBytes = [] {
    std::array<LoneByte, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[std::size_t(v)] = v >= 0xC0 ? LoneByte{{0xC1, std::uint8_t(v)}, 2} : LoneByte{{std::uint8_t(v), 0}, 1};
    return t;
}();

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VG_PCX_BYTE_SHUFFLE 1

// Eight lone bytes at once with the byte shuffle of the processor: the
// mask of the bytes that need a count picks a pattern that spreads the
// eight bytes out and puts the counts in the gaps. Stores 16 bytes, which
// the two-bytes-an-input-byte room always has.
struct alignas(16) Spread {
    std::uint8_t shuffle[16];
    std::uint8_t counts[16];
};

constexpr std::array<Spread, 256> kSpreads = [] {
    std::array<Spread, 256> t{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        Spread &s = t[mask];
        for (auto &b : s.shuffle)
            b = 0x80; // shuffles in a zero
        unsigned at = 0;
        for (unsigned j = 0; j < 8; ++j) {
            if (mask & (1u << j))
                s.counts[at++] = 0xC1;
            s.shuffle[at++] = std::uint8_t(j);
        }
    }
    return t;
}();

constexpr std::array<std::uint8_t, 256> kSpreadLengths = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned mask = 0; mask < 256; ++mask)
        t[mask] = std::uint8_t(8 + std::popcount(mask));
    return t;
}();

// The whole groups of eight of a line; answers the end of what was written.
__attribute__((target("ssse3"))) std::uint8_t *expandEights(const std::uint8_t *in, int groups, std::uint8_t *out)
{
    const __m128i high = _mm_set1_epi8(char(0xC0));
    for (int i = 0; i < groups; ++i, in += 8) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, high), high))) & 0xFFu;
        const Spread &s = kSpreads[mask];
        const __m128i spread = _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i *>(s.shuffle)));
        const __m128i filled = _mm_or_si128(spread, _mm_load_si128(reinterpret_cast<const __m128i *>(s.counts)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), filled);
        out += kSpreadLengths[mask];
    }
    return out;
}

const bool kByteShuffle = [] {
    __builtin_cpu_init(); // needed when asked before main
    return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

// Whether two neighbours of the line are equal, sixteen pairs at a time.
bool hasRepeat(const std::uint8_t *row, int length)
{
    auto sixteen = [row](int x) {
        Bytes16 a, b;
        std::memcpy(&a, row + x, sizeof a);
        std::memcpy(&b, row + x + 1, sizeof b);
        const Bytes16 eq = a == b;
        std::uint64_t halves[2];
        std::memcpy(halves, &eq, sizeof halves);
        return (halves[0] | halves[1]) != 0;
    };
    if (length < 17) {
        for (int x = 0; x + 1 < length; ++x)
            if (row[x] == row[x + 1])
                return true;
        return false;
    }
    for (int x = 0; x + 17 <= length; x += 16)
        if (sixteen(x))
            return true;
    return sixteen(length - 17); // the last pairs, overlapping what was seen
}

// The runs of one line into `out`, which has room for two bytes an input
// byte; answers the end of what was written.
std::uint8_t *encodeLine(const std::uint8_t *row, int length, std::uint8_t *out)
{
    if (!hasRepeat(row, length)) {
        int x = 0;
#if VG_PCX_BYTE_SHUFFLE
        if (kByteShuffle) {
            out = expandEights(row, length / 8, out);
            x = length / 8 * 8;
        }
#endif
        // Every run is a lone byte: a table look-up, one two-byte store and
        // a step of one or two, with no hard-to-guess branch on busy lines.
        for (; x < length; ++x) {
            const LoneByte &lone = kLoneBytes[row[x]];
            std::memcpy(out, lone.bytes, 2);
            out += lone.length;
        }
        return out;
    }
    int x = 0;
    while (x < length) {
        const std::uint8_t v = row[x];
        int n = 1;
        while (x + n < length && row[x + n] == v && n < 63)
            ++n;
        const bool counted = n >= 2 || v >= 0xC0;
        out[0] = counted ? std::uint8_t(0xC0 + n) : v;
        out[1] = v;
        out += 1 + int(counted);
        x += n;
    }
    return out;
}

// The fixed 128-byte header. The picture's origin is 0, 0: readers that
// honour Xmin and Ymin would otherwise shift it. At 1 bit the colour map
// holds the two colours, at 4 bits the sixteen; the 16 colours are stored
// as four planes of one bit, the layout every reader knows.
std::uint8_t *writeHeader(std::uint8_t *o, int width, int height, int BitCount, int bytesPerLine,
                          std::span<const RgbQuad> Palette)
{
    *o++ = 10;
    *o++ = 5;
    *o++ = 1;
    *o++ = std::uint8_t(BitCount < 8 ? 1 : 8);
    o = putU16(o, 0);
    o = putU16(o, 0);
    // The last column and row: Xmax - Xmin + 1 is the width.
    o = putU16(o, unsigned(width - 1));
    o = putU16(o, unsigned(height - 1));
    o = putU16(o, 96);
    o = putU16(o, 96);
    const std::size_t colours = BitCount == 1 ? 2 : BitCount == 4 ? 16 : 0;
    for (std::size_t i = 0; i < 16; ++i, o += 3) {
        if (i < colours) {
            o[0] = Palette[i].red;
            o[1] = Palette[i].green;
            o[2] = Palette[i].blue;
        } else {
            o[0] = o[1] = o[2] = 0;
        }
    }
    *o++ = 0;
    *o++ = BitCount == 24 ? 3 : BitCount == 4 ? 4 : 1;
    o = putU16(o, unsigned(bytesPerLine));
    o = putU16(o, 0);
    std::memset(o, 0, 58);
    return o + 58;
}

// The two pixels of a 4-bit byte (left in the high nibble) spread over the
// four planes: byte k of the entry holds bit k of the left index, then bit
// k of the right one, in its two lowest bits.
constexpr std::array<std::uint32_t, 256> kNibblePairs = [] {
    std::array<std::uint32_t, 256> t{};
    for (unsigned v = 0; v < 256; ++v)
        for (unsigned k = 0; k < 4; ++k)
            t[v] |= ((((v >> (4 + k)) & 1u) << 1 | ((v >> k) & 1u))) << (8 * k);
    return t;
}();

// One row of 4-bit pixels as four plane lines of `planeBytes` bytes one
// after the other: plane k holds bit k of each index, the leftmost pixel in
// the most significant bit. Four input bytes make one byte of every plane
// at once: each lane of an entry holds two bits, so the four entries
// shifted into place never spill into the next plane's byte.
void splitNibblePlanes(const std::uint8_t *row, int planeBytes, std::uint8_t *planes)
{
    for (int j = 0; j < planeBytes; ++j, row += 4) {
        const std::uint32_t p = kNibblePairs[row[0]] << 6 | kNibblePairs[row[1]] << 4 | kNibblePairs[row[2]] << 2
                                | kNibblePairs[row[3]];
        for (int k = 0; k < 4; ++k)
            planes[k * planeBytes + j] = std::uint8_t(p >> (8 * k));
    }
}

} // namespace

void EncodePCXPlane(std::span<const std::uint8_t> Bits, std::vector<std::uint8_t> &out, int bytesPerLine, int lines)
{
    if (bytesPerLine <= 0 || lines <= 0 || Bits.size() < std::size_t(bytesPerLine) * std::size_t(lines))
        return;
    const std::size_t start = out.size();
    out.resize(start + 2 * std::size_t(bytesPerLine) * std::size_t(lines));
    std::uint8_t *o = out.data() + start;
    for (int line = 0; line < lines; ++line)
        o = encodeLine(Bits.data() + std::size_t(line) * std::size_t(bytesPerLine), bytesPerLine, o);
    out.resize(std::size_t(o - out.data()));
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
        if (width % 8 != 0 || Palette.size() < 2)
            return {};
        bytesPerLine = width / 8, rowBytes = std::size_t(bytesPerLine);
        break;
    case 4:
        if (width % 8 != 0 || Palette.size() < 16)
            return {};
        bytesPerLine = width / 8, rowBytes = std::size_t(width / 2);
        break;
    case 8:
        if (Palette.size() < 256)
            return {};
        bytesPerLine = width, rowBytes = std::size_t(width);
        break;
    case 24: bytesPerLine = width, rowBytes = std::size_t(width) * 3; break;
    default: return {};
    }
    if (Bits.size() < rowBytes * std::size_t(height))
        return {};

    // Room for the worst case, two bytes an input byte, cut to size at the end.
    std::vector<std::uint8_t> out(128 + 2 * rowBytes * std::size_t(height) + 1 + 769);
    std::uint8_t *o = out.data();
    o = writeHeader(o, width, height, BitCount, bytesPerLine, Palette);

    if (BitCount == 24) {
        // Three plane lines a row: red, green, blue.
        std::array<std::uint8_t, 3 * 256> small;
        std::vector<std::uint8_t> large;
        std::uint8_t *r = small.data();
        if (std::size_t(width) * 3 > small.size()) {
            large.resize(std::size_t(width) * 3);
            r = large.data();
        }
        std::uint8_t *g = r + width;
        std::uint8_t *b = g + width;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t *row = Bits.data() + std::size_t(y) * rowBytes;
            for (int x = 0; x < width; ++x) {
                b[x] = row[3 * x];
                g[x] = row[3 * x + 1];
                r[x] = row[3 * x + 2];
            }
            o = encodeLine(r, width, o);
            o = encodeLine(g, width, o);
            o = encodeLine(b, width, o);
        }
    } else if (BitCount == 4) {
        // Four plane lines a row, each encoded on its own.
        std::vector<std::uint8_t> planes(4 * std::size_t(bytesPerLine));
        for (int y = 0; y < height; ++y) {
            splitNibblePlanes(Bits.data() + std::size_t(y) * rowBytes, bytesPerLine, planes.data());
            for (int k = 0; k < 4; ++k)
                o = encodeLine(planes.data() + std::size_t(k) * std::size_t(bytesPerLine), bytesPerLine, o);
        }
    } else {
        for (int y = 0; y < height; ++y)
            o = encodeLine(Bits.data() + std::size_t(y) * rowBytes, bytesPerLine, o);
    }

    if (BitCount == 8) {
        *o++ = 0x0C;
        for (std::size_t i = 0; i < 256; ++i, o += 3) {
            o[0] = Palette[i].red;
            o[1] = Palette[i].green;
            o[2] = Palette[i].blue;
        }
    }
    out.resize(std::size_t(o - out.data()));
    return out;
}

std::vector<std::uint8_t> encodePCX(const platform::gdi::Surface &hbm, int BitCount)
{
    if (hbm.width() != 32 || hbm.height() != 32)
        return {};
    if (BitCount == 24) {
        // Straight from the pixels to the three plane lines of each row,
        // top row first: the same bytes as going through the 24-bit rows.
        std::vector<std::uint8_t> out(128 + 2 * 3 * 32 * 32 + 1);
        std::uint8_t *o = writeHeader(out.data(), 32, 32, 24, 32, {});
        std::array<std::uint8_t, 32> r, g, b;
        for (int y = 0; y < 32; ++y) {
            const std::uint32_t *row = hbm.scanLine(y);
            for (std::size_t x = 0; x < 32; ++x) {
                r[x] = std::uint8_t(row[x] >> 16);
                g[x] = std::uint8_t(row[x] >> 8);
                b[x] = std::uint8_t(row[x]);
            }
            o = encodeLine(r.data(), 32, o);
            o = encodeLine(g.data(), 32, o);
            o = encodeLine(b.data(), 32, o);
        }
        out.resize(std::size_t(o - out.data()));
        return out;
    }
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
