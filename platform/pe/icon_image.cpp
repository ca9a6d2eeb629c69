/*
 * Picks the image of an icon or cursor file nearest 32 x 32, decodes it (PNG through Qt, bitmaps
 * by hand) into a 32 x 32 nearest-neighbour sample, and draws that sample onto a surface.
 * readDirectory feeds bestIconEntry, which ranks with nearestEntry; decodeIconSample hands PNG
 * data to samplePng and bitmaps to decodeBitmap and then iconSample. drawIconImage maps pixels
 * with the same sampled() rule, and since sampled(d, 32) is d, a 32 x 32 sample draws as itself.
 * drawIconFile chains the choice, the decode and the drawing.
 */
#include "platform/pe/icon_image.h"

#include "platform/bytes.h"

#include <QImage>

#include <cstdlib>
#include <cstring>

namespace platform::pe {

namespace {

// Side of the cell images are chosen for, sampled into and drawn in.
constexpr int kTarget = 32;

bool isPng(std::span<const std::uint8_t> data)
{
    static constexpr std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return data.size() >= 8 && std::memcmp(data.data(), sig, 8) == 0;
}

struct Entry {
    int width;
    int height;
    int depth;
    std::uint32_t size;
    std::uint32_t offset;
};

// The image's own depth: the directory's is 0 in many files and holds the
// hotspot in cursors.
int imageDepth(std::span<const std::uint8_t> file, std::uint32_t offset)
{
    // 40 bytes is a bitmap header; the sum is taken in 64 bits so a huge offset cannot wrap past
    // the check. A depth of 0 ranks the entry as far from 32 bits.
    if (std::uint64_t(offset) + 40 > file.size())
        return 0;
    return imageHeaderDepth(file.subspan(offset));
}

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

std::optional<std::vector<Entry>> readDirectory(std::span<const std::uint8_t> file)
{
    if (!looksLikeIconFile(file))
        return std::nullopt;
    // looksLikeIconFile has checked that all `count` 16-byte entries after the 6-byte header fit,
    // so the reads below stay inside the file.
    const int count = le16(file, 4);
    const bool cursor = le16(file, 2) == 2;
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 6 + std::size_t(i) * 16;
        Entry e;
        e.width = listedSide(file[at]);
        e.height = listedSide(file[at + 1]);
        e.size = le32(file, at + 8);
        e.offset = le32(file, at + 12);
        const int listed = cursor ? 0 : le16(file, at + 6);
        // Only the image's header is bounds-checked here; `e.size` and `e.offset` are checked
        // later, by decodeIconSample.
        e.depth = listed != 0 ? listed : imageDepth(file, e.offset);
        entries.push_back(e);
    }
    return entries;
}

// Packs 0xAARRGGBB; opaque unless an alpha is given.
std::uint32_t argb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 0xFF)
{
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

// The column (or row) of a side-long image that drawing places at `d` of
// the 32 x 32 cell: nearest neighbour, rounded down.
int sampled(int d, int side)
{
    // For side 48, d = 31 gives 1488 / 32 = 46; for side 16 it gives 15. Since d < 32 the result
    // is always below `side`, and 31 * 1024 cannot overflow.
    return d * side / kTarget;
}

// The 32 x 32 pixels drawn of an image decoded whole.
IconImage iconSample(const IconImage &image)
{
    IconImage out;
    out.width = out.height = kTarget;
    out.hasAlpha = image.hasAlpha;
    out.pixels.resize(kTarget * kTarget);
    if (!image.mask.empty())
        out.mask.resize(kTarget * kTarget);
    // The mask is copied with the same source index as the colour, so the two stay aligned.
    for (int dy = 0; dy < kTarget; ++dy)
        for (int dx = 0; dx < kTarget; ++dx) {
            const std::size_t from = std::size_t(sampled(dy, image.height)) * std::size_t(image.width)
                                     + std::size_t(sampled(dx, image.width));
            out.pixels[std::size_t(dy * kTarget + dx)] = image.pixels[from];
            if (!out.mask.empty())
                out.mask[std::size_t(dy * kTarget + dx)] = image.mask[from];
        }
    return out;
}

// The 32 x 32 pixels drawn of a decoded picture, in its own format, as a
// picture of their own converted to ARGB: a conversion goes pixel by pixel,
// so each comes out as it would from the whole picture converted.
QImage pickSample(const QImage &img)
{
    QImage picked(kTarget, kTarget, img.format());
    // Null when the picture cannot be allocated in this format.
    if (picked.isNull())
        return {};
    // Indexed formats copy index values below, which mean nothing without the same colour table.
    picked.setColorTable(img.colorTable());
    const int bytes = img.depth() / 8; // 0 at one bit a pixel, which is indexed
    for (int dy = 0; dy < kTarget; ++dy) {
        const int sy = sampled(dy, img.height());
        const uchar *from = img.constScanLine(sy);
        uchar *to = picked.scanLine(dy);
        for (int dx = 0; dx < kTarget; ++dx) {
            const int sx = sampled(dx, img.width());
            if (bytes > 0)
                std::memcpy(to + dx * bytes, from + sx * bytes, std::size_t(bytes));
            else
                picked.setPixel(dx, dy, uint(img.pixelIndex(sx, sy)));
        }
    }
    return picked.convertToFormat(QImage::Format_ARGB32);
}

// A PNG's pixels are taken where the decoder left them: a picture of up to
// 1024 x 1024 is not copied whole for the 32 x 32 of it that is drawn.
std::optional<IconImage> samplePng(std::span<const std::uint8_t> data)
{
    // The size first, from the header: a small file may inflate to a
    // picture of many millions of pixels that would be refused anyway.
    const auto size = iconImageSize(data);
    if (!size || size->width > kMaxIconSide || size->height > kMaxIconSide)
        return std::nullopt;
    const QImage img = QImage::fromData(data.data(), int(data.size()), "PNG");
    // The decoded size is checked too, apart from what the header announced.
    if (img.isNull() || img.width() > kMaxIconSide || img.height() > kMaxIconSide)
        return std::nullopt;
    // Most PNG icons decode as ARGB, and are sampled as they lie; any other
    // is sampled first, into 32 x 32 pixels that sample as themselves.
    const QImage argb = img.format() == QImage::Format_ARGB32 ? img : pickSample(img);
    if (argb.isNull())
        return std::nullopt;
    IconImage out;
    out.width = out.height = kTarget;
    out.hasAlpha = true;
    out.pixels.resize(kTarget * kTarget);
    for (int dy = 0; dy < kTarget; ++dy) {
        // ARGB32 rows hold one 32-bit QRgb per pixel. A picture from pickSample is already 32 x
        // 32, so sampling it again picks each pixel as it lies.
        const auto *from = reinterpret_cast<const QRgb *>(argb.constScanLine(sampled(dy, argb.height())));
        for (int dx = 0; dx < kTarget; ++dx)
            out.pixels[std::size_t(dy * kTarget + dx)] = from[sampled(dx, argb.width())];
    }
    return out;
}

std::optional<IconImage> decodeBitmap(std::span<const std::uint8_t> data)
{
    // 40 bytes is the smallest bitmap header read here; the fields below sit at fixed offsets in
    // it.
    if (data.size() < 40)
        return std::nullopt;
    const std::uint32_t headerSize = le32(data, 0);
    const std::int32_t width = std::int32_t(le32(data, 4));
    // The height covers the colour image and the mask stacked, so it must be even; half of it is
    // the image's height.
    const std::int32_t height2 = std::int32_t(le32(data, 8));
    const int depth = le16(data, 14);
    const std::uint32_t compression = le32(data, 16);
    const std::uint32_t clrUsed = le32(data, 32);
    if (headerSize < 40 || headerSize > data.size() || width <= 0 || width > kMaxIconSide || height2 <= 0
        || height2 > 2 * kMaxIconSide || height2 % 2 != 0)
        return std::nullopt;
    // BI_RGB only, and BI_BITFIELDS at 16 and 32 bits read as the usual masks.
    if (!(compression == 0 || (compression == 3 && (depth == 16 || depth == 32))))
        return std::nullopt;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return std::nullopt;
    const int height = height2 / 2;
    // At 8 bits or fewer a zero count means a full table: depth 4 with clrUsed 0 gives 16 entries.
    // Above 8 bits, clrUsed entries are skipped over.
    std::uint64_t tableEntries = depth <= 8 ? (clrUsed != 0 ? clrUsed : (1u << depth)) : clrUsed;
    if (tableEntries > 256)
        return std::nullopt;
    // BI_BITFIELDS with a 40-byte header is followed by three 4-byte colour masks before the
    // table.
    std::uint64_t tableOffset = headerSize + (compression == 3 && headerSize == 40 ? 12 : 0);
    // Rows are padded to 4 bytes: width 17 at depth 4 is 68 bits, (68 + 31) / 32 = 3 words, 12
    // bytes.
    const std::uint64_t stride = ((std::uint64_t(width) * std::uint64_t(depth) + 31) / 32) * 4;
    const std::uint64_t maskStride = ((std::uint64_t(width) + 31) / 32) * 4;
    const std::uint64_t colourAt = tableOffset + 4 * tableEntries;
    const std::uint64_t maskAt = colourAt + stride * std::uint64_t(height);
    // The mask is required at every depth but 32, where the alpha may stand in; maskAt within the
    // data still guarantees the colour rows fit.
    const bool hasMaskData = maskAt + maskStride * std::uint64_t(height) <= data.size();
    if (maskAt > data.size() || (depth != 32 && !hasMaskData))
        return std::nullopt;

    // All 256 slots exist and default to opaque black, so an index past a short table (clrUsed 2
    // at 8 bits, byte 200) reads black instead of out of bounds.
    std::vector<std::uint32_t> table(256, argb(0, 0, 0));
    for (std::uint64_t i = 0; i < tableEntries && i < 256; ++i) {
        const std::size_t at = std::size_t(tableOffset + 4 * i);
        // Table entries are blue, green, red, reserved; the reserved byte is ignored.
        table[std::size_t(i)] = argb(data[at + 2], data[at + 1], data[at]);
    }

    IconImage out;
    out.width = width;
    out.height = height;
    out.hasAlpha = depth == 32;
    out.pixels.resize(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row) {
        const std::uint8_t *in = data.data() + colourAt + stride * std::uint64_t(row);
        // Rows are stored bottom-up, so file row 0 lands on the last output row.
        std::uint32_t *px = out.pixels.data() + std::size_t(height - 1 - row) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            switch (depth) {
            // Pixels fill each byte from the high bit down; at 4 bits the high nibble is the left
            // pixel.
            case 1: px[x] = table[(in[x / 8] >> (7 - (x & 7))) & 1]; break;
            case 4: px[x] = table[(in[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
            case 8: px[x] = table[in[x]]; break;
            case 16: {
                // Read as 5-5-5 with the top bit ignored, also under BI_BITFIELDS; each channel
                // scales to 0–255: 31 gives 255, 16 gives 131.
                const unsigned v = unsigned(in[2 * x] | (in[2 * x + 1] << 8));
                px[x] = argb(std::uint8_t(((v >> 10) & 31) * 255 / 31), std::uint8_t(((v >> 5) & 31) * 255 / 31),
                             std::uint8_t((v & 31) * 255 / 31));
                break;
            }
            case 24: px[x] = argb(in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
            case 32: px[x] = argb(in[4 * x + 2], in[4 * x + 1], in[4 * x], in[4 * x + 3]); break;
            }
        }
    }
    if (hasMaskData) {
        out.mask.resize(out.pixels.size());
        for (int row = 0; row < height; ++row) {
            const std::uint8_t *in = data.data() + maskAt + maskStride * std::uint64_t(row);
            std::uint8_t *m = out.mask.data() + std::size_t(height - 1 - row) * std::size_t(width);
            for (int x = 0; x < width; ++x)
                m[x] = (in[x / 8] >> (7 - (x & 7))) & 1;
        }
    }
    if (out.hasAlpha) {
        // Old 32-bit images leave the alpha at 0 and rely on the mask.
        bool anyAlpha = false;
        for (auto p : out.pixels)
            anyAlpha = anyAlpha || (p >> 24) != 0;
        // All-zero alpha: the image becomes opaque and drawn through its mask, or is refused when
        // it has no mask. With any nonzero alpha the mask is dropped and alpha alone blends.
        if (!anyAlpha) {
            if (out.mask.empty())
                return std::nullopt;
            out.hasAlpha = false;
            for (auto &p : out.pixels)
                p |= 0xFF000000u;
        } else {
            out.mask.clear();
        }
    }
    return out;
}

} // namespace

bool looksLikeIconFile(std::span<const std::uint8_t> file)
{
    // Reserved word 0, type 1 for icons or 2 for cursors, at least one entry, and the whole
    // directory inside the file.
    if (file.size() < 6 || le16(file, 0) != 0)
        return false;
    const int type = le16(file, 2);
    const int count = le16(file, 4);
    return (type == 1 || type == 2) && count > 0 && 6 + std::size_t(count) * 16 <= file.size();
}

int nearestEntry(std::span<const EntryShape> entries)
{
    int best = -1, bestSize = 0, bestDepth = 0;
    for (int i = 0; i < int(entries.size()); ++i) {
        const EntryShape &e = entries[std::size_t(i)];
        // 48 x 48 and 16 x 16 are both 32 away, so the depth decides between them.
        const int size = std::abs(e.width - kTarget) + std::abs(e.height - kTarget);
        const int depth = std::abs(e.depth - 32);
        // Strict comparisons keep the earliest of equal entries; an empty list leaves -1.
        if (best < 0 || size < bestSize || (size == bestSize && depth < bestDepth)) {
            best = i;
            bestSize = size;
            bestDepth = depth;
        }
    }
    return best;
}

int bestIconEntry(std::span<const std::uint8_t> file)
{
    const auto entries = readDirectory(file);
    if (!entries)
        return -1;
    std::vector<EntryShape> shapes;
    shapes.reserve(entries->size());
    for (const Entry &e : *entries)
        shapes.push_back({e.width, e.height, e.depth});
    return nearestEntry(shapes);
}

int imageHeaderDepth(std::span<const std::uint8_t> image)
{
    if (isPng(image))
        return 32;
    // A bitmap header's own size is at offset 0 and must be at least 40; its depth is at offset
    // 14.
    if (image.size() < 40 || le32(image, 0) < 40)
        return 0;
    return le16(image, 14);
}

std::optional<ImageSize> iconImageSize(std::span<const std::uint8_t> image)
{
    if (isPng(image)) {
        // The signature, then the IHDR chunk: length 13, type, width, height.
        if (image.size() < 24 || be32(image, 8) != 13 || std::memcmp(image.data() + 12, "IHDR", 4) != 0)
            return std::nullopt;
        const std::uint32_t w = be32(image, 16), h = be32(image, 20);
        // Sides above the int range are refused so the casts below keep their value.
        if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
            return std::nullopt;
        return ImageSize{int(w), int(h)};
    }
    if (image.size() < 40 || le32(image, 0) < 40)
        return std::nullopt;
    const std::int32_t w = std::int32_t(le32(image, 4)), h2 = std::int32_t(le32(image, 8));
    // A doubled height of 1 would halve to 0.
    if (w <= 0 || h2 <= 1)
        return std::nullopt;
    return ImageSize{w, h2 / 2};
}

std::optional<IconImage> decodeIconSample(std::span<const std::uint8_t> file, std::uint32_t offset,
                                          std::uint32_t size)
{
    // Eight bytes at least, enough for the PNG signature; the sum is taken in 64 bits so it cannot
    // wrap.
    if (std::uint64_t(offset) + size > file.size() || size < 8)
        return std::nullopt;
    const auto data = file.subspan(offset, size);
    if (isPng(data))
        return samplePng(data);
    const auto bitmap = decodeBitmap(data);
    if (!bitmap)
        return std::nullopt;
    return iconSample(*bitmap);
}

void drawIconImage(gdi::Surface &dst, const IconImage &image)
{
    if (image.width <= 0 || image.height <= 0)
        return;
    for (int dy = 0; dy < kTarget && dy < dst.height(); ++dy) {
        const int sy = sampled(dy, image.height);
        std::uint32_t *out = dst.scanLine(dy);
        for (int dx = 0; dx < kTarget && dx < dst.width(); ++dx) {
            const int sx = sampled(dx, image.width);
            const std::size_t at = std::size_t(sy) * std::size_t(image.width) + std::size_t(sx);
            const std::uint32_t src = image.pixels[at];
            // Blends each channel with rounding: alpha 128 of white over black gives (255 * 128 +
            // 127) / 255 = 128. The destination's own alpha is discarded and the result is opaque.
            if (image.hasAlpha) {
                const std::uint32_t a = src >> 24, d = out[dx];
                auto mix = [&](int shift) {
                    const std::uint32_t s = (src >> shift) & 0xFF, t = (d >> shift) & 0xFF;
                    return ((s * a + t * (255 - a) + 127) / 255) << shift;
                };
                out[dx] = 0xFF000000u | mix(16) | mix(8) | mix(0);
            } else {
                // Mask bit 0 gives the source colour; bit 1 XORs the source into the destination,
                // so black leaves it unchanged and white inverts it.
                const std::uint32_t keep = image.mask.empty() || image.mask[at] == 0 ? 0u : 0x00FFFFFFu;
                out[dx] = 0xFF000000u | ((out[dx] & keep) ^ (src & 0x00FFFFFFu));
            }
        }
    }
}

bool drawIconFile(gdi::Surface &dst, std::span<const std::uint8_t> file)
{
    const int index = bestIconEntry(file);
    if (index < 0)
        return false;
    // bestIconEntry has validated the directory, so the chosen entry's size and offset fields can
    // be read; decodeIconSample checks that they lie inside the file.
    const std::size_t at = 6 + std::size_t(index) * 16;
    const auto image = decodeIconSample(file, le32(file, at + 12), le32(file, at + 8));
    if (!image)
        return false;
    drawIconImage(dst, *image);
    return true;
}

} // namespace platform::pe
