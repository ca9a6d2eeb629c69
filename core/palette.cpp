#include "core/palette.h"

#include "platform/gdi/dib.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace core {

namespace {

constexpr int kSide = 32;
constexpr int kPixels = kSide * kSide;

std::uint32_t rgbKey(std::uint32_t px) { return px & 0x00FFFFFFu; }

// Position of picture pixel p (reading order) in a bottom-up index buffer.
constexpr int bottomUp(int p) { return (kSide - 1 - p / kSide) * kSide + p % kSide; }

bool is32x32(const Surface &s) { return s.width() == kSide && s.height() == kSide; }

RgbQuad toQuad(std::uint32_t px)
{
    return RgbQuad{std::uint8_t(px), std::uint8_t(px >> 8), std::uint8_t(px >> 16), 0};
}

// Colour -> palette position, for at most 256 distinct colours among 1024
// pixels; open addressing over 2048 slots keeps probes short.
class ColourIndex {
public:
    ColourIndex() { m_keys.fill(kEmpty); }
    // The index stored for the colour, or -1.
    int find(std::uint32_t key) const
    {
        for (std::uint32_t i = hash(key);; i = (i + 1) & kMask) {
            if (m_keys[i] == kEmpty)
                return -1;
            if (m_keys[i] == key)
                return m_values[i];
        }
    }
    void insert(std::uint32_t key, int index)
    {
        std::uint32_t i = hash(key);
        while (m_keys[i] != kEmpty)
            i = (i + 1) & kMask;
        m_keys[i] = key;
        m_values[i] = std::uint8_t(index);
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu; // no colour has a top byte
    static constexpr std::uint32_t kMask = 2047;
    static std::uint32_t hash(std::uint32_t key) { return (key * 2654435761u) >> 21; }
    std::array<std::uint32_t, 2048> m_keys;
    std::array<std::uint8_t, 2048> m_values;
};

} // namespace

bool GetDIBitsAndPalette(std::span<std::uint8_t> Bits, int &BitCount, const Surface &hbm, std::span<RgbQuad> Palette)
{
    bool topDown = false;
    int depth = BitCount;
    if (depth > 50) {
        depth -= 50;
        topDown = true;
    }
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24)
        return false;
    BitCount = depth;
    return platform::gdi::getDIBitsInto(hbm, depth, topDown, Bits, Palette);
}

void QuantizeHigh(std::span<std::uint8_t, 1024> Bits, const Surface &hbm, std::span<RgbQuad, 256> Palette)
{
    if (!is32x32(hbm))
        return;
    // Found colours beyond the 256th are never stored: their pixels keep
    // index 0, the zero the buffer starts with.
    ColourIndex found;
    int count = 0;
    for (int p = 0; p < kPixels; ++p) {
        const std::uint32_t px = hbm.bits()[p];
        const std::uint32_t key = rgbKey(px);
        int index = found.find(key);
        if (index < 0) {
            if (count >= 256)
                continue;
            index = count++;
            found.insert(key, index);
            const RgbQuad q = toQuad(px);
            Palette[std::size_t(index)].blue = q.blue;
            Palette[std::size_t(index)].green = q.green;
            Palette[std::size_t(index)].red = q.red;
        }
        Bits[std::size_t(bottomUp(p))] = std::uint8_t(index);
    }
}

namespace {

// The entry channels laid out one array per channel, so the sums of one
// search over all 256 entries run many entries at a time.
struct PaletteColumns {
    alignas(32) std::array<std::uint8_t, 256> r{}, g{}, b{};
    explicit PaletteColumns(std::span<const RgbQuad, 256> palette)
    {
        for (std::size_t i = 0; i < 256; ++i) {
            r[i] = palette[i].red;
            g[i] = palette[i].green;
            b[i] = palette[i].blue;
        }
    }
};

int crosswise(const PaletteColumns &c, std::size_t i, int red, int green, int blue)
{
    return std::abs(green - c.r[i]) + std::abs(blue - c.g[i]) + std::abs(red - c.b[i]);
}

// The compiler's vector extension: whole lanes at a time on any target it
// builds for. Channel differences fit a byte; their sums need 16 bits.
using Bytes = std::uint8_t __attribute__((vector_size(16)));
using Words = std::uint16_t __attribute__((vector_size(32)));
using WordMask = std::int16_t __attribute__((vector_size(32)));

inline Bytes distance(Bytes a, Bytes b) { return (a > b ? a : b) - (a < b ? a : b); }

// Where the wider vector unit is there, the search uses it; the choice is
// made once, when the program loads.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VG_WIDE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VG_WIDE_CLONES
#endif

// The scan in index order keeps the first entry at the least sum and lets
// a later entry at that sum win only with a strictly smaller crosswise
// sum: the result is the least (sum, crosswise sum, index), so the sums
// can all be taken first and only the entries at the least one compared.
VG_WIDE_CLONES
std::uint8_t nearest(const PaletteColumns &c, int red, int green, int blue)
{
    alignas(32) std::array<std::uint16_t, 256> sums;
    const Bytes R = Bytes{} + std::uint8_t(red), G = Bytes{} + std::uint8_t(green), B = Bytes{} + std::uint8_t(blue);
    Words low = Words{} + std::uint16_t(0xFFFF);
    for (std::size_t i = 0; i < 256; i += 16) {
        Bytes er, eg, eb;
        std::memcpy(&er, &c.r[i], sizeof er);
        std::memcpy(&eg, &c.g[i], sizeof eg);
        std::memcpy(&eb, &c.b[i], sizeof eb);
        const Words sum = __builtin_convertvector(distance(R, er), Words)
                          + __builtin_convertvector(distance(G, eg), Words)
                          + __builtin_convertvector(distance(B, eb), Words);
        std::memcpy(&sums[i], &sum, sizeof sum);
        low = low < sum ? low : sum;
    }
    std::uint16_t least = low[0];
    for (int lane = 1; lane < 16; ++lane)
        least = low[lane] < least ? low[lane] : least;

    int best = -1, bestCross = 0;
    const Words L = Words{} + least;
    for (std::size_t i = 0; i < 256; i += 16) {
        Words sum;
        std::memcpy(&sum, &sums[i], sizeof sum);
        const WordMask hit = sum == L;
        std::uint64_t any[4];
        std::memcpy(any, &hit, sizeof any);
        if ((any[0] | any[1] | any[2] | any[3]) == 0)
            continue;
        for (std::size_t j = i; j < i + 16; ++j) {
            if (sums[j] != least)
                continue;
            const int cross = crosswise(c, j, red, green, blue);
            if (best < 0 || cross < bestCross) {
                best = int(j);
                bestCross = cross;
            }
        }
    }
    return std::uint8_t(best);
}

} // namespace

std::uint8_t FindNearestPaletteIndex(std::span<const RgbQuad, 256> Palette, std::uint8_t red, std::uint8_t green,
                                     std::uint8_t blue)
{
    return nearest(PaletteColumns(Palette), red, green, blue);
}

void QuantizeExtreme(std::span<std::uint8_t, 1024> Bits, const Surface &hbm, std::span<RgbQuad, 256> Palette)
{
    if (!is32x32(hbm))
        return;
    const std::uint32_t *pixels = hbm.bits();

    // Gather: four interleaved passes, so the palette samples the whole
    // picture before a busy top fills it.
    ColourIndex gathered;
    int count = 0;
    for (int pass = 0; pass < 4 && count < 256; ++pass) {
        for (int p = pass; p < kPixels && count < 256; p += 4) {
            const std::uint32_t key = rgbKey(pixels[p]);
            if (gathered.find(key) >= 0)
                continue;
            gathered.insert(key, count);
            const RgbQuad q = toQuad(pixels[p]);
            Palette[std::size_t(count)].blue = q.blue;
            Palette[std::size_t(count)].green = q.green;
            Palette[std::size_t(count)].red = q.red;
            ++count;
        }
    }

    // Map. A gathered colour is its own nearest entry: gathered colours are
    // distinct, and the black entries never gathered come after them and
    // lose the tie. Only colours left out of a full palette need the search,
    // once per distinct colour.
    const PaletteColumns columns{std::span<const RgbQuad, 256>(Palette)};
    ColourIndex searched;
    for (int p = 0; p < kPixels; ++p) {
        const std::uint32_t px = pixels[p];
        const std::uint32_t key = rgbKey(px);
        int index = gathered.find(key);
        if (index < 0) {
            index = searched.find(key);
            if (index < 0) {
                index = nearest(columns, int((px >> 16) & 0xFF), int((px >> 8) & 0xFF), int(px & 0xFF));
                searched.insert(key, index);
            }
        }
        Bits[std::size_t(bottomUp(p))] = std::uint8_t(index);
    }
}

} // namespace core
