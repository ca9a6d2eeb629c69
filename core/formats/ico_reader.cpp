#include "core/formats/ico_reader.h"

#include "core/editor_state.h"
#include "platform/bytes.h"
#include "platform/file_read.h"
#include "platform/pe/icon_image.h"
#include "platform/shown_text.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace core::formats {

using platform::le16;
using platform::le32;

namespace {

constexpr int kSide = 32;
constexpr std::size_t kInfoBytes = 40;
constexpr std::size_t kMaskBytes = 128;

bool isPng(std::span<const std::uint8_t> file, std::uint64_t at)
{
    static constexpr std::uint8_t sig[4] = {0x89, 'P', 'N', 'G'};
    if (at + 4 > file.size())
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (file[std::size_t(at) + i] != sig[i])
            return false;
    return true;
}

int headerDepth(std::span<const std::uint8_t> file, std::uint32_t offset)
{
    if (std::uint64_t(offset) + kInfoBytes > file.size())
        return 0;
    if (isPng(file, offset))
        return 32;
    return le16(file, offset + 14);
}

std::size_t imageBytes(int depth)
{
    switch (depth) {
    case 1: return 128;
    case 4: return 512;
    case 8: return 1024;
    case 24: return 3072;
    default: return 0;
    }
}

enum class ImageCheck { Readable, Other, Bad };

// Whether the chosen image is one the editor reads as is: a 40-byte header
// for 32 x 32 (colour image and mask) at 1, 4, 8 or 24 bits, uncompressed,
// with every part inside the file.
ImageCheck checkImage(std::span<const std::uint8_t> file, std::uint32_t offset, std::uint64_t &tableAt,
                      std::uint32_t &tableEntries, std::uint64_t &colourAt)
{
    if (std::uint64_t(offset) + kInfoBytes > file.size())
        return ImageCheck::Bad;
    if (isPng(file, offset))
        return ImageCheck::Other;
    const std::uint32_t size = le32(file, offset);
    const std::int32_t width = std::int32_t(le32(file, offset + 4));
    const std::int32_t height = std::int32_t(le32(file, offset + 8));
    const int depth = le16(file, offset + 14);
    const std::uint32_t compression = le32(file, offset + 16);
    const std::uint32_t clrUsed = le32(file, offset + 32);
    if (size < kInfoBytes)
        return ImageCheck::Bad;
    if (size != kInfoBytes || width != kSide || height != 2 * kSide || compression != 0 || imageBytes(depth) == 0)
        return ImageCheck::Other;
    // A table longer than the depth needs is read past: its extra entries
    // are skipped, and the check below keeps it inside the file.
    tableAt = std::uint64_t(offset) + kInfoBytes;
    // At 24 bits biClrUsed tells whether a table sits before the pixels:
    // earlier versions of the editor wrote one entry there (biClrUsed = 1),
    // now none is written.
    tableEntries = clrUsed != 0 ? clrUsed : (depth < 24 ? (1u << depth) : 0u);
    colourAt = tableAt + 4ull * tableEntries;
    if (colourAt + imageBytes(depth) + kMaskBytes > file.size())
        return ImageCheck::Bad;
    return ImageCheck::Readable;
}

IconDecode drawnFallback(std::span<const std::uint8_t> file)
{
    IconDecode out;
    out.picture = Surface(kSide, kSide);
    std::fill(out.picture.bits(), out.picture.bits() + kSide * kSide, 0xFFFFFFFFu);
    out.ok = platform::pe::drawIconFile(out.picture, file);
    out.drawnIcon = true;
    return out;
}

} // namespace

int ChooseIconEntry(std::span<const IconDirEntry> entries)
{
    for (int depth : {24, 8, 4, 1})
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].bWidth == kSide && entries[i].bHeight == kSide && entries[i].bitCount == depth)
                return int(i);
    return -1;
}

void ExpandToRGB24(std::span<const std::uint8_t> Bits, int BitCount, std::span<const RgbQuad> Palette,
                   std::span<std::uint8_t, 3072> output)
{
    if (BitCount != 1 && BitCount != 4 && BitCount != 8)
        return;
    if (Bits.size() < imageBytes(BitCount) || Palette.size() < (std::size_t(1) << BitCount))
        return;
    for (std::size_t p = 0; p < 1024; ++p) {
        unsigned index = 0;
        switch (BitCount) {
        case 1: index = (Bits[p / 8] >> (7 - p % 8)) & 1; break;
        case 4: index = (Bits[p / 2] >> (p % 2 ? 0 : 4)) & 0xF; break;
        case 8: index = Bits[p]; break;
        }
        output[3 * p] = Palette[index].blue;
        output[3 * p + 1] = Palette[index].green;
        output[3 * p + 2] = Palette[index].red;
    }
}

IconDecode decodeIconFile(std::span<const std::uint8_t> file)
{
    if (file.size() < 6)
        return {};
    const std::uint16_t idCount = le16(file, 4);
    if (idCount == 0 || 6 + std::size_t(idCount) * 16 > file.size())
        return {};
    const bool cursor = le16(file, 2) == 2;
    std::vector<IconDirEntry> entries(idCount);
    for (std::size_t i = 0; i < idCount; ++i) {
        const std::size_t at = 6 + i * 16;
        IconDirEntry &e = entries[i];
        e.bWidth = file[at];
        e.bHeight = file[at + 1];
        e.bColorCount = file[at + 2];
        e.bReserved = file[at + 3];
        e.wPlanes = le16(file, at + 4);
        e.wBitCount = le16(file, at + 6);
        e.dwBytesInRes = le32(file, at + 8);
        e.dwImageOffset = le32(file, at + 12);
        e.bitCount = (e.wBitCount == 0 || cursor) ? headerDepth(file, e.dwImageOffset) : e.wBitCount;
    }

    const int chosen = idCount > 1 ? ChooseIconEntry(entries) : 0;
    if (chosen < 0)
        return drawnFallback(file);

    std::uint64_t tableAt = 0, colourAt = 0;
    std::uint32_t tableEntries = 0;
    const std::uint32_t offset = entries[std::size_t(chosen)].dwImageOffset;
    switch (checkImage(file, offset, tableAt, tableEntries, colourAt)) {
    case ImageCheck::Bad: return {};
    case ImageCheck::Other: return drawnFallback(file);
    case ImageCheck::Readable: break;
    }
    const int depth = le16(file, offset + 14);

    // The table in memory has the depth's size: entries the file lacks are
    // black, entries beyond it are skipped. It holds finished pixels, so
    // the rows below take one look-up an index.
    std::array<std::uint32_t, 256> table;
    table.fill(0xFF000000u);
    const std::uint32_t tableSize = depth < 24 ? (1u << depth) : 0u;
    for (std::uint32_t i = 0; i < tableEntries && i < tableSize; ++i) {
        const std::uint8_t *e = file.data() + std::size_t(tableAt) + 4 * i;
        table[i] = 0xFF000000u | (std::uint32_t(e[2]) << 16) | (std::uint32_t(e[1]) << 8) | e[0];
    }

    const std::size_t rowBytes = imageBytes(depth) / kSide;
    const std::uint8_t *colour = file.data() + std::size_t(colourAt);
    const std::uint8_t *mask = colour + imageBytes(depth);

    IconDecode out;
    out.ok = true;
    out.picture = Surface(kSide, kSide);
    // The file's first row is the picture's bottom row; masked pixels are
    // the editor's transparent white whatever their colour.
    for (int row = 0; row < kSide; ++row) {
        std::uint32_t *line = out.picture.scanLine(kSide - 1 - row);
        const std::uint8_t *in = colour + std::size_t(row) * rowBytes;
        switch (depth) {
        case 24:
            for (int x = 0; x < kSide; ++x, in += 3)
                line[x] = 0xFF000000u | (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | in[0];
            break;
        case 8:
            for (int x = 0; x < kSide; ++x)
                line[x] = table[in[x]];
            break;
        case 4:
            for (int x = 0; x < kSide; ++x)
                line[x] = table[(in[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F];
            break;
        default:
            for (int x = 0; x < kSide; ++x)
                line[x] = table[(in[x / 8] >> (7 - (x & 7))) & 1];
            break;
        }
        // The row's mask as one word, leftmost pixel in the top bit; a set
        // bit turns the pixel into white with all bits set.
        const std::uint8_t *m = mask + std::size_t(row) * 4;
        const std::uint32_t bits = (std::uint32_t(m[0]) << 24) | (std::uint32_t(m[1]) << 16)
                                   | (std::uint32_t(m[2]) << 8) | m[3];
        for (int x = 0; x < kSide; ++x)
            line[x] |= 0u - ((bits >> (31 - x)) & 1u);
    }
    return out;
}

QString unreadableIconText(const QString &FileName)
{
    return QStringLiteral("Le fichier « %1 » ne peut pas être lu : ce n'est pas une icône ou un curseur valide.")
        .arg(platform::shownName(FileName));
}

OpenResult OpenIconFile(const QString &FileName, const ReaderHooks &hooks)
{
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return {OpenResult::Status::Ignored, {}};
    // Read up to the limit whatever size the file claims: /proc/self/pagemap
    // says 0 and holds gigabytes. A file that could not be read is told so,
    // with the reason, not as a file that holds no icon.
    const platform::FileReadResult read = platform::readRegularFile(FileName, kMaxIconFileBytes);
    using Read = platform::FileReadResult::Status;
    if (read.status == Read::TooLarge)
        return {OpenResult::Status::Failed,
                platform::cannotReadText(FileName, platform::tooLargeReason(kMaxIconFileBytes))};
    if (read.status == Read::Failed)
        return {OpenResult::Status::Failed, platform::cannotReadText(FileName, read.error)};
    if (!read)
        return {OpenResult::Status::Failed, unreadableIconText(FileName)};
    const QByteArray &data = read.bytes;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(data.constData());
    IconDecode decoded = decodeIconFile(std::span(bytes, std::size_t(data.size())));
    if (!decoded.ok)
        return {OpenResult::Status::Failed, unreadableIconText(FileName)};

    IconDocument &doc = state().Document;
    doc.Width = kSide;
    doc.Height = kSide;
    doc.FileName = FileName;
    doc.Modified = false;
    doc.hDC = std::move(decoded.picture);
    if (hooks.rePaint)
        hooks.rePaint();
    if (!decoded.drawnIcon && hooks.addRecentFile)
        hooks.addRecentFile(FileName);
    return {OpenResult::Status::Opened, {}};
}

} // namespace core::formats
