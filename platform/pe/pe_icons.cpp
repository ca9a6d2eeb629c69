#include "platform/pe/pe_icons.h"

#include "platform/bytes.h"
#include "platform/file_read.h"
#include "platform/pe/icon_image.h"
#include "platform/system_error.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include <unistd.h>

namespace platform::pe {

namespace {

constexpr std::uint32_t kGroupIcon = 14;
constexpr std::uint32_t kIcon = 3;
constexpr int kMaxSections = 96;
constexpr std::uint32_t kMaxEntriesPerDirectory = 4096;
// Each entry of a resource directory takes 8 bytes of the file (a group's,
// 14): a walk that reads every entry once reads at most one per 8 bytes.
constexpr std::uint64_t kFileBytesPerEntry = 8;
// Enough of an image to know its size and depth: a PNG's IHDR chunk ends at
// byte 24, a bitmap's header takes 40.
constexpr std::size_t kImageHeaderBytes = 40;
// A group: reserved, type and the count of its entries, then per entry the
// first 8 bytes of an icon file's entry (width, height, colours, reserved,
// planes, depth), the image's size and the id of its RT_ICON resource.
constexpr std::size_t kGroupHeaderBytes = 6;
constexpr std::size_t kGroupEntryBytes = 14;

// Random access to the bytes of an image, from memory or from a file.
class Source {
public:
    virtual ~Source() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly `length` bytes at `offset`; false when outside.
    bool read(std::uint64_t offset, std::size_t length, std::uint8_t *out)
    {
        if (offset > size() || length > size() - offset) {
            m_pastEnd = true;
            return false;
        }
        m_bytesRead += length;
        return readAt(offset, length, out);
    }
    std::uint64_t bytesRead() const { return m_bytesRead; }
    // Whether a read went past the end of the data, and the system's error
    // (errno) of a read that failed, 0 for none.
    bool pastEnd() const { return m_pastEnd; }
    int systemError() const { return m_systemError; }

    bool u16(std::uint64_t at, std::uint16_t &v)
    {
        std::uint8_t b[2];
        if (!read(at, 2, b))
            return false;
        v = le16(b, 0);
        return true;
    }
    bool u32(std::uint64_t at, std::uint32_t &v)
    {
        std::uint8_t b[4];
        if (!read(at, 4, b))
            return false;
        v = le32(b, 0);
        return true;
    }

protected:
    virtual bool readAt(std::uint64_t offset, std::size_t length, std::uint8_t *out) = 0;

    bool m_pastEnd = false;
    int m_systemError = 0;

private:
    std::uint64_t m_bytesRead = 0;
};

class MemorySource : public Source {
public:
    explicit MemorySource(std::span<const std::uint8_t> data) : m_data(data) {}
    std::uint64_t size() const override { return m_data.size(); }

protected:
    bool readAt(std::uint64_t offset, std::size_t length, std::uint8_t *out) override
    {
        if (length)
            std::memcpy(out, m_data.data() + offset, length);
        return true;
    }

private:
    std::span<const std::uint8_t> m_data;
};

// A walk reads a file in many small pieces: each is one read at its offset,
// and the file's size is taken once, when it is opened. The file is not
// expected to change while it is read; should it shrink, a read past its
// new end fails all the same.
class FileSource : public Source {
public:
    explicit FileSource(const QString &path)
    {
        const ReadOpenResult opened = platform::openRegularFile(m_file, path);
        if (opened) {
            m_open = true;
            m_size = std::uint64_t(std::max<qint64>(0, m_file.size()));
        } else {
            m_openError = opened.error;
        }
    }
    bool isOpen() const { return m_open; }
    QString openError() const { return m_openError; }
    // The whole file from its start, at most `limit` bytes, as readAtMost()
    // reads it.
    FileReadResult readAll(qint64 limit) { return readAtMost(m_file, limit); }
    std::uint64_t size() const override { return m_size; }

protected:
    bool readAt(std::uint64_t offset, std::size_t length, std::uint8_t *out) override
    {
        while (length > 0) {
            const ssize_t n = ::pread(m_file.handle(), out, length, off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                m_systemError = errno;
            else if (n == 0)
                m_pastEnd = true; // shorter than when it was opened
            if (n <= 0)
                return false;
            out += n;
            offset += std::uint64_t(n);
            length -= std::size_t(n);
        }
        return true;
    }

private:
    QFile m_file;
    QString m_openError;
    bool m_open = false;
    std::uint64_t m_size = 0;
};

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

struct DirEntry {
    bool named;
    std::uint32_t id; // the id, or the name's offset
    std::uint32_t target; // offset from the resource base, top bit = directory
};

// Where the data of a resource lies in the file.
struct Location {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
    auto operator<=>(const Location &) const = default;
};

// One entry of a group, as the group lists its image.
struct GroupEntry {
    std::span<const std::uint8_t> listed; // the 8 bytes an icon file's entry starts with
    EntryShape shape;                      // the listed depth, 0 when the group gives none
    std::uint16_t id;
};

class PeResources {
public:
    explicit PeResources(Source &src) : m_src(src), m_entryBudget(src.size() / kFileBytesPerEntry)
    {
        m_ok = parseHeaders();
    }
    bool ok() const { return m_ok; }
    Source &source() { return m_src; }

    // The directory entries and group entries read so far. A walk reads no
    // more than the file could hold: past that it refuses every directory,
    // for good, so a file whose directories and groups share their bytes
    // costs no more than one that spells them all out.
    std::uint64_t entriesRead() const { return m_entriesRead; }
    bool exhausted() const { return m_exhausted; }
    // Whether a directory had more entries than are read of one, or the
    // walk ran out: some entries went unseen.
    bool limited() const { return m_capped || m_exhausted; }
    // Whether the file starts as an executable does: past that, a file that
    // ends early is one cut short, not one of another kind.
    bool signedAsExecutable() const { return m_signed; }
    // Whether the file ends before what its headers say it holds.
    bool cutShort() const { return m_src.pastEnd() || m_cutShort; }

    // The entries of the directory at `offset` from the resource base,
    // named first, then ids ascending.
    bool directory(std::uint32_t offset, std::vector<DirEntry> &out)
    {
        out.clear();
        std::uint16_t named = 0, ids = 0;
        if (!m_src.u16(m_base + offset + 12, named) || !m_src.u16(m_base + offset + 14, ids))
            return false;
        std::uint32_t count = std::uint32_t(named) + ids;
        // Only the first entries of a huge directory are read: named first,
        // then ids ascending, as a linker writes them.
        if (count > kMaxEntriesPerDirectory) {
            count = kMaxEntriesPerDirectory;
            m_capped = true;
        }
        if (std::uint64_t(offset) + 16 + 8ull * count > m_resourceSize || !charge(count))
            return false;
        std::vector<std::uint8_t> raw(8 * std::size_t(count));
        if (count && !m_src.read(m_base + offset + 16, raw.size(), raw.data()))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t name = le32(raw, 8 * i), target = le32(raw, 8 * i + 4);
            out.push_back({(name & 0x80000000u) != 0, name & 0x7FFFFFFFu, target});
        }
        std::stable_sort(out.begin(), out.end(), [](const DirEntry &a, const DirEntry &b) {
            if (a.named != b.named)
                return a.named;
            return !a.named && a.id < b.id;
        });
        return true;
    }

    // The entries of a resource type (first level): its names or ids.
    bool typeEntries(std::uint32_t type, std::vector<DirEntry> &out)
    {
        out.clear();
        if (!m_rootRead) {
            if (!directory(0, m_root))
                return false;
            m_rootRead = true;
        }
        for (const DirEntry &t : m_root)
            if (!t.named && t.id == type && (t.target & 0x80000000u)) {
                const std::uint32_t sub = t.target & 0x7FFFFFFFu;
                // A type that leads back to the root would list the types.
                return sub != 0 && directory(sub, out);
            }
        return true; // no such type: no entries
    }

    // Where the data of one name entry lies, without reading it: the first
    // language below the name, at most `cap` bytes long.
    bool locate(const DirEntry &nameEntry, std::uint32_t cap, Location &at)
    {
        std::uint32_t target = nameEntry.target;
        // Third level: languages. A data entry one level early is taken too.
        if (target & 0x80000000u) {
            const std::uint32_t sub = target & 0x7FFFFFFFu;
            // Names may share a language directory: it is read once.
            auto known = m_firstLanguage.find(sub);
            if (known == m_firstLanguage.end()) {
                std::vector<DirEntry> langs;
                if (!directory(sub, langs))
                    return false;
                known = m_firstLanguage.emplace(sub, langs.empty() ? 0x80000000u : langs.front().target).first;
            }
            target = known->second;
            if (target & 0x80000000u)
                return false; // no language, or deeper than three levels
        }
        std::uint32_t rva = 0;
        if (std::uint64_t(target) + 16 > m_resourceSize || !m_src.u32(m_base + target, rva)
            || !m_src.u32(m_base + target + 4, at.size))
            return false;
        if (at.size == 0 || at.size > cap)
            return false;
        return rvaToOffset(rva, at.size, at.offset);
    }

    // The entries of the group whose data lies at `at`.
    bool group(const Location &at, std::vector<GroupEntry> &entries, std::vector<std::uint8_t> &bytes)
    {
        entries.clear();
        bytes.resize(kGroupHeaderBytes);
        if (at.size < kGroupHeaderBytes || !m_src.read(at.offset, kGroupHeaderBytes, bytes.data()))
            return false;
        const std::size_t count = le16(bytes, 4);
        const std::size_t length = kGroupHeaderBytes + kGroupEntryBytes * count;
        if (count == 0 || length > at.size || !charge(count))
            return false;
        bytes.resize(length);
        if (!m_src.read(at.offset + kGroupHeaderBytes, length - kGroupHeaderBytes, bytes.data() + kGroupHeaderBytes))
            return false;
        for (std::size_t i = 0; i < count; ++i) {
            const std::span<const std::uint8_t> e = std::span(bytes).subspan(kGroupHeaderBytes + kGroupEntryBytes * i,
                                                                             kGroupEntryBytes);
            entries.push_back({e.first(8), {listedSide(e[0]), listedSide(e[1]), le16(e, 6)}, le16(e, 12)});
        }
        return true;
    }

private:
    bool charge(std::uint64_t entries)
    {
        if (m_exhausted || entries > m_entryBudget - m_entriesRead) {
            m_exhausted = true;
            return false;
        }
        m_entriesRead += entries;
        return true;
    }

    bool parseHeaders()
    {
        std::uint8_t mz[2];
        std::uint32_t peOffset = 0, signature = 0;
        if (!m_src.read(0, 2, mz) || mz[0] != 'M' || mz[1] != 'Z' || !m_src.u32(0x3C, peOffset)
            || !m_src.u32(peOffset, signature) || signature != 0x00004550u)
            return false;
        m_signed = true;
        const std::uint64_t coff = std::uint64_t(peOffset) + 4;
        std::uint16_t sectionCount = 0, optionalSize = 0, magic = 0;
        if (!m_src.u16(coff + 2, sectionCount) || !m_src.u16(coff + 16, optionalSize))
            return false;
        const std::uint64_t optional = coff + 20;
        if (!m_src.u16(optional, magic))
            return false;
        std::uint64_t directories = 0, countAt = 0;
        if (magic == 0x10B) {
            countAt = optional + 92;
            directories = optional + 96;
        } else if (magic == 0x20B) {
            countAt = optional + 108;
            directories = optional + 112;
        } else {
            return false;
        }
        std::uint32_t dirCount = 0, resourceRva = 0, resourceSize = 0;
        if (!m_src.u32(countAt, dirCount) || dirCount < 3 || directories + 24 > optional + optionalSize
            || !m_src.u32(directories + 16, resourceRva) || !m_src.u32(directories + 20, resourceSize))
            return false;
        if (resourceRva == 0 || resourceSize < 16 || sectionCount == 0 || sectionCount > kMaxSections)
            return false;
        const std::uint64_t table = optional + optionalSize;
        std::vector<std::uint8_t> raw(40 * std::size_t(sectionCount));
        if (!m_src.read(table, raw.size(), raw.data()))
            return false;
        for (std::size_t s = 0; s < raw.size(); s += 40)
            m_sections.push_back({le32(raw, s + 12), le32(raw, s + 8), le32(raw, s + 16), le32(raw, s + 20)});
        std::uint64_t base = 0;
        if (!rvaToOffset(resourceRva, 16, base))
            return false;
        m_base = base;
        // The resource data may claim more than its section holds.
        m_cutShort = m_cutShort || resourceSize > m_src.size() - base;
        m_resourceSize = std::uint32_t(std::min<std::uint64_t>(resourceSize, m_src.size() - base));
        return true;
    }

    bool rvaToOffset(std::uint32_t rva, std::uint32_t length, std::uint64_t &offset)
    {
        for (const Section &s : m_sections) {
            const std::uint64_t extent = std::max(s.virtualSize, s.rawSize);
            if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
                const std::uint64_t within = rva - s.virtualAddress;
                if (within + length > s.rawSize)
                    return false;
                offset = std::uint64_t(s.rawOffset) + within;
                if (offset + length <= m_src.size())
                    return true;
                m_cutShort = true;
                return false;
            }
        }
        return false;
    }

    Source &m_src;
    bool m_ok = false;
    std::vector<Section> m_sections;
    std::uint64_t m_base = 0;
    std::uint32_t m_resourceSize = 0;
    bool m_rootRead = false;
    std::vector<DirEntry> m_root;
    // The first language's target under each language directory read.
    std::map<std::uint32_t, std::uint32_t> m_firstLanguage;
    const std::uint64_t m_entryBudget;
    std::uint64_t m_entriesRead = 0;
    bool m_exhausted = false;
    bool m_capped = false;
    bool m_signed = false;
    bool m_cutShort = false;
};

// The RT_ICON images of a file by id, each found once however many groups
// and entries name it.
class IconImages {
public:
    explicit IconImages(PeResources &res) : m_res(res)
    {
        std::vector<DirEntry> entries;
        m_ok = res.typeEntries(kIcon, entries);
        for (const DirEntry &e : entries)
            if (!e.named)
                m_byId.try_emplace(e.id, e); // the first of an id
    }
    bool ok() const { return m_ok; }

    // Where image `id` lies; nothing when the file has no such image or it
    // cannot be found.
    const Location *find(std::uint16_t id)
    {
        const auto it = m_byId.find(id);
        if (it == m_byId.end())
            return nullptr;
        Image &image = it->second;
        if (!image.looked) {
            image.looked = true;
            Location at;
            if (m_res.locate(image.entry, kMaxImageBytes, at))
                image.at = at;
        }
        return image.at ? &*image.at : nullptr;
    }

    // The depth the header of image `id` gives, for an entry that lists
    // none; `id` has been found.
    int headerDepth(std::uint16_t id)
    {
        Image &image = m_byId.at(id);
        if (image.depth < 0) {
            std::uint8_t head[kImageHeaderBytes] = {};
            const std::size_t length = std::min<std::size_t>(sizeof head, image.at->size);
            const bool read = m_res.source().read(image.at->offset, length, head);
            image.depth = read ? imageHeaderDepth(std::span(head, length)) : 0;
        }
        return image.depth;
    }

private:
    struct Image {
        explicit Image(const DirEntry &e) : entry(e) {}
        DirEntry entry;
        bool looked = false;
        std::optional<Location> at;
        int depth = -1; // from its header, once read
    };
    PeResources &m_res;
    bool m_ok = false;
    std::map<std::uint32_t, Image> m_byId;
};

int countGroups(Source &src)
{
    PeResources res(src);
    std::vector<DirEntry> groups;
    if (!res.ok() || !res.typeEntries(kGroupIcon, groups))
        return 0;
    return int(groups.size());
}

std::optional<std::vector<std::uint8_t>> groupAsIconFile(Source &src, int index)
{
    PeResources res(src);
    std::vector<DirEntry> groups;
    if (index < 0 || !res.ok() || !res.typeEntries(kGroupIcon, groups) || index >= int(groups.size()))
        return std::nullopt;
    Location at;
    std::vector<GroupEntry> entries;
    std::vector<std::uint8_t> groupBytes;
    if (!res.locate(groups[std::size_t(index)], kMaxGroupBytes, at) || !res.group(at, entries, groupBytes))
        return std::nullopt;
    IconImages images(res);
    if (!images.ok())
        return std::nullopt;

    // Every entry whose image reads, in the group's order; an image the
    // group names again is read once.
    std::map<std::uint16_t, std::vector<std::uint8_t>> data; // empty: unreadable
    struct Image {
        const GroupEntry *entry;
        const std::vector<std::uint8_t> *data;
    };
    std::vector<Image> found;
    std::uint64_t total = 6;
    for (const GroupEntry &e : entries) {
        const Location *where = images.find(e.id);
        if (!where)
            continue;
        auto [it, fresh] = data.try_emplace(e.id);
        if (fresh) {
            it->second.resize(where->size);
            if (!src.read(where->offset, where->size, it->second.data()))
                it->second.clear();
        }
        if (it->second.empty())
            continue;
        total += 16 + it->second.size();
        if (total > kMaxIconFileBytes)
            break;
        found.push_back({&e, &it->second});
    }
    if (found.empty())
        return std::nullopt;

    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    w.u16(0);
    w.u16(1);
    w.u16(unsigned(found.size()));
    std::uint32_t offset = std::uint32_t(6 + 16 * found.size());
    for (const Image &img : found) {
        w.bytes(img.entry->listed); // size, colours, planes, depth
        w.u32(std::uint32_t(img.data->size()));
        w.u32(offset);
        offset += std::uint32_t(img.data->size());
    }
    for (const Image &img : found)
        w.bytes(*img.data);
    return out;
}

// An icon or cursor file, told by its first six bytes. One that starts as
// such but cannot be read whole (too large, a failed read) is no library
// either: `error` says why it was not read.
struct OwnIconFile {
    std::optional<std::vector<std::uint8_t>> bytes; // read and well formed
    QString error;
};

// Why a file read as far as the largest icon file was not read.
QString whyNotRead(const FileReadResult &read)
{
    return read.status == FileReadResult::Status::TooLarge ? tooLargeReason(kMaxIconFileBytes) : read.error;
}

OwnIconFile readIconOrCursorFile(const QString &path)
{
    QFile f;
    if (!platform::openRegularFile(f, path))
        return {};
    // A library is told from an icon file by its first bytes, before the
    // whole file is read.
    const QByteArray head = f.peek(6);
    const auto *h = reinterpret_cast<const std::uint8_t *>(head.constData());
    if (head.size() != 6 || h[0] != 0 || h[1] != 0 || (h[2] != 1 && h[2] != 2) || h[3] != 0 || (h[4] == 0 && h[5] == 0))
        return {};
    // Up to the limit whatever size the file claims (files in /proc claim 0
    // and hold far more).
    const FileReadResult read = readAtMost(f, kMaxIconFileBytes);
    if (!read)
        return {std::nullopt, whyNotRead(read)};
    const QByteArray &all = read.bytes;
    const auto *b = reinterpret_cast<const std::uint8_t *>(all.constData());
    std::vector<std::uint8_t> bytes(b, b + all.size());
    if (!looksLikeIconFile(bytes))
        return {};
    return {std::move(bytes), {}};
}

} // namespace

int countIconGroups(std::span<const std::uint8_t> image)
{
    MemorySource src(image);
    return countGroups(src);
}

std::optional<std::vector<std::uint8_t>> iconGroupAsIconFile(std::span<const std::uint8_t> image, int index)
{
    MemorySource src(image);
    return groupAsIconFile(src, index);
}

int countIconGroups(const QString &path)
{
    FileSource src(path);
    return src.isOpen() ? countGroups(src) : 0;
}

std::optional<std::vector<std::uint8_t>> iconGroupAsIconFile(const QString &path, int index)
{
    FileSource src(path);
    if (!src.isOpen())
        return std::nullopt;
    return groupAsIconFile(src, index);
}

int iconCount(const QString &path)
{
    if (readIconOrCursorFile(path).bytes)
        return 1;
    return countIconGroups(path);
}

std::optional<std::vector<std::uint8_t>> iconFile(const QString &path, int index)
{
    if (auto own = readIconOrCursorFile(path).bytes)
        return index == 0 ? own : std::nullopt;
    return iconGroupAsIconFile(path, index);
}

std::optional<std::vector<std::uint8_t>> associatedIconFile(const QString &path)
{
    if (auto own = readIconOrCursorFile(path).bytes)
        return own;
    return iconGroupAsIconFile(path, 2);
}

// ---- IconSet ----

struct IconSet::Impl {
    std::uint64_t pixelBudget = 0;
    std::uint64_t byteBudget = 0;
    IconSetWork work;
    int count = 0;
    IconListing listing = IconListing::Complete;
    QString error;
    // An icon or cursor file: its bytes.
    std::optional<std::vector<std::uint8_t>> iconFile;
    // A PE file: its groups, and its images by id. The bytes of one read
    // whole, when it is walked in memory.
    std::vector<std::uint8_t> held;
    std::unique_ptr<Source> src;
    std::unique_ptr<PeResources> res;
    std::unique_ptr<IconImages> images;
    std::vector<DirEntry> groups;
    // The image each group chose, by where the group lies: groups that
    // share their bytes choose alike. Nothing when none could be chosen.
    std::map<Location, std::optional<Location>> chosen;
    // Every image met so far: its 32 x 32 sample, or nothing when it could
    // not be read or decoded, or the budget did not cover it.
    std::map<Location, std::optional<IconImage>> decoded;

    // The pixels an image's header announces, when it may be decoded: not
    // too large to draw and within what is left of the pixel budget.
    std::optional<std::uint64_t> admit(std::span<const std::uint8_t> header) const
    {
        const auto size = iconImageSize(header);
        if (!size || size->width > kMaxIconSide || size->height > kMaxIconSide)
            return std::nullopt;
        const std::uint64_t pixels = std::uint64_t(size->width) * std::uint64_t(size->height);
        if (pixels > pixelBudget - work.decodedPixels)
            return std::nullopt;
        return pixels;
    }

    const std::optional<IconImage> &decode(const Location &at, std::span<const std::uint8_t> data, std::uint64_t pixels)
    {
        work.decodedPixels += pixels;
        ++work.decodes;
        return decoded[at] = decodeIconSample(data, 0, std::uint32_t(data.size()));
    }

    const IconImage *fromIconFile()
    {
        const std::vector<std::uint8_t> &file = *iconFile;
        const int best = bestIconEntry(file);
        if (best < 0)
            return nullptr;
        const std::size_t entry = 6 + std::size_t(best) * 16;
        const Location at{le32(file, entry + 12), le32(file, entry + 8)};
        if (const auto it = decoded.find(at); it != decoded.end())
            return it->second ? &*it->second : nullptr;
        if (at.offset > file.size() || at.size > file.size() - at.offset) {
            decoded[at] = std::nullopt;
            return nullptr;
        }
        const auto data = std::span(file).subspan(std::size_t(at.offset), at.size);
        const auto pixels = admit(data);
        if (!pixels) {
            decoded[at] = std::nullopt;
            return nullptr;
        }
        const auto &image = decode(at, data, *pixels);
        return image ? &*image : nullptr;
    }

    // The image group `at` chooses: the entry nearest 32 x 32 among those
    // whose image exists, as drawIconFile() chooses in the rebuilt icon.
    std::optional<Location> choose(const Location &at)
    {
        std::vector<GroupEntry> entries;
        std::vector<std::uint8_t> bytes;
        if (!res->group(at, entries, bytes))
            return std::nullopt;
        std::vector<EntryShape> shapes;
        std::vector<Location> places;
        for (const GroupEntry &e : entries) {
            const Location *where = images->find(e.id);
            if (!where)
                continue;
            EntryShape shape = e.shape;
            if (shape.depth == 0)
                shape.depth = images->headerDepth(e.id); // no depth listed: the image's own header tells it
            shapes.push_back(shape);
            places.push_back(*where);
        }
        // Images that went unseen because the walk ran out would make
        // another choice than the file's: no choice then.
        if (res->exhausted())
            return std::nullopt;
        const int best = nearestEntry(shapes);
        if (best < 0)
            return std::nullopt;
        return places[std::size_t(best)];
    }

    const IconImage *fromGroup(int index)
    {
        Location at;
        if (!res->locate(groups[std::size_t(index)], kMaxGroupBytes, at))
            return nullptr;
        auto choice = chosen.find(at);
        if (choice == chosen.end())
            choice = chosen.emplace(at, choose(at)).first;
        if (!choice->second)
            return nullptr;
        const Location where = *choice->second;
        if (const auto it = decoded.find(where); it != decoded.end())
            return it->second ? &*it->second : nullptr;
        decoded[where] = std::nullopt; // until it decodes
        // The header first: an image that is too large or over a budget
        // costs no more than its header.
        std::vector<std::uint8_t> data(std::min<std::size_t>(kImageHeaderBytes, where.size));
        ++work.imagesRead;
        if (!src->read(where.offset, data.size(), data.data()))
            return nullptr;
        const auto pixels = admit(data);
        if (!pixels || where.size - data.size() > byteBudget - std::min(byteBudget, src->bytesRead()))
            return nullptr;
        const std::size_t head = data.size();
        data.resize(where.size);
        if (!src->read(where.offset + head, where.size - head, data.data() + head))
            return nullptr;
        const auto &image = decode(where, data, *pixels);
        return image ? &*image : nullptr;
    }

    void tally()
    {
        if (res) {
            work.entriesRead = res->entriesRead();
            work.bytesRead = src->bytesRead();
        }
    }
};

IconSet::IconSet(const QString &path, std::uint64_t pixelBudget)
    : d(std::make_unique<Impl>())
{
    d->pixelBudget = pixelBudget;
    d->byteBudget = pixelBudget * kReadBytesPerPixel;
    OwnIconFile own = readIconOrCursorFile(path);
    if (!own.error.isEmpty()) {
        d->listing = IconListing::Unreadable;
        d->error = own.error;
        return;
    }
    d->iconFile = std::move(own.bytes);
    if (d->iconFile) {
        d->work.bytesRead = d->iconFile->size();
        d->count = 1;
        return;
    }
    auto file = std::make_unique<FileSource>(path);
    if (!file->isOpen()) {
        d->listing = IconListing::Unreadable;
        d->error = file->openError();
        return;
    }
    if (file->size() == 0) {
        // A file that says it is empty may hold far more (those in /proc
        // say 0): no walk can trust where it ends, so it is read as a
        // stream, as far as the largest icon file, and walked in memory.
        const FileReadResult read = file->readAll(kMaxIconFileBytes);
        if (!read) {
            d->listing = IconListing::Unreadable;
            d->error = whyNotRead(read);
            return;
        }
        d->held.assign(read.bytes.begin(), read.bytes.end());
        d->src = std::make_unique<MemorySource>(d->held);
    } else {
        d->src = std::move(file);
    }
    d->res = std::make_unique<PeResources>(*d->src);
    if (d->res->ok() && d->res->typeEntries(kGroupIcon, d->groups)) {
        d->images = std::make_unique<IconImages>(*d->res);
        d->count = int(d->groups.size());
    }
    d->tally();
    // Told apart: a file the system would not read, an executable cut short
    // before its icons could be listed, one whose icons are more than the
    // walk reads, and the rest, which hold what was listed, maybe nothing.
    if (const int error = d->src->systemError()) {
        d->listing = IconListing::Unreadable;
        d->error = platform::systemErrorText(error);
        d->groups.clear();
        d->count = 0;
    } else if (d->count == 0 && d->res->signedAsExecutable() && d->res->cutShort()) {
        d->listing = IconListing::Unreadable;
    } else if (d->res->limited()) {
        d->listing = IconListing::Limited;
    }
}

IconSet::~IconSet() = default;

int IconSet::count() const
{
    return d->count;
}

IconListing IconSet::listing() const
{
    return d->listing;
}

QString IconSet::error() const
{
    return d->error;
}

const IconSetWork &IconSet::work() const
{
    return d->work;
}

bool IconSet::draw(int index, gdi::Surface &dst)
{
    if (index < 0 || index >= d->count)
        return false;
    const IconImage *image = d->iconFile ? d->fromIconFile() : d->fromGroup(index);
    d->tally();
    if (!image)
        return false;
    drawIconImage(dst, *image);
    return true;
}

} // namespace platform::pe
