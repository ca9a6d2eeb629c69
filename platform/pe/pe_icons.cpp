#include "platform/pe/pe_icons.h"

#include "platform/file_read.h"
#include "platform/pe/icon_image.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace platform::pe {

namespace {

constexpr std::uint32_t kGroupIcon = 14;
constexpr std::uint32_t kIcon = 3;
constexpr int kMaxSections = 96;
constexpr std::uint32_t kMaxEntriesPerDirectory = 4096;

// Random access to the bytes of an image, from memory or from a file.
class Source {
public:
    virtual ~Source() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly `length` bytes at `offset`; false when outside.
    virtual bool read(std::uint64_t offset, std::size_t length, std::uint8_t *out) = 0;

    bool u16(std::uint64_t at, std::uint16_t &v)
    {
        std::uint8_t b[2];
        if (!read(at, 2, b))
            return false;
        v = std::uint16_t(b[0] | (b[1] << 8));
        return true;
    }
    bool u32(std::uint64_t at, std::uint32_t &v)
    {
        std::uint8_t b[4];
        if (!read(at, 4, b))
            return false;
        v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
        return true;
    }
};

class MemorySource : public Source {
public:
    explicit MemorySource(std::span<const std::uint8_t> data) : m_data(data) {}
    std::uint64_t size() const override { return m_data.size(); }
    bool read(std::uint64_t offset, std::size_t length, std::uint8_t *out) override
    {
        if (offset > m_data.size() || length > m_data.size() - offset)
            return false;
        if (length)
            std::memcpy(out, m_data.data() + offset, length);
        return true;
    }

private:
    std::span<const std::uint8_t> m_data;
};

class FileSource : public Source {
public:
    explicit FileSource(const QString &path) : m_open(bool(platform::openRegularFile(m_file, path))) {}
    bool isOpen() const { return m_open; }
    std::uint64_t size() const override { return m_open ? std::uint64_t(m_file.size()) : 0; }
    bool read(std::uint64_t offset, std::size_t length, std::uint8_t *out) override
    {
        if (!m_open || offset > size() || length > size() - offset)
            return false;
        if (!m_file.seek(qint64(offset)))
            return false;
        return m_file.read(reinterpret_cast<char *>(out), qint64(length)) == qint64(length);
    }

private:
    QFile m_file;
    bool m_open = false;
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

class PeResources {
public:
    explicit PeResources(Source &src) : m_src(src) { m_ok = parseHeaders(); }
    bool ok() const { return m_ok; }

    // The entries of the directory at `offset` from the resource base,
    // named first, then ids ascending.
    bool directory(std::uint32_t offset, std::vector<DirEntry> &out)
    {
        out.clear();
        std::uint16_t named = 0, ids = 0;
        if (!m_src.u16(m_base + offset + 12, named) || !m_src.u16(m_base + offset + 14, ids))
            return false;
        const std::uint32_t count = std::uint32_t(named) + ids;
        if (count > kMaxEntriesPerDirectory || std::uint64_t(offset) + 16 + 8ull * count > m_resourceSize)
            return false;
        std::vector<std::uint8_t> raw(8 * std::size_t(count));
        if (count && !m_src.read(m_base + offset + 16, raw.size(), raw.data()))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t *e = raw.data() + 8 * i;
            const std::uint32_t name = std::uint32_t(e[0]) | (e[1] << 8) | (e[2] << 16) | (std::uint32_t(e[3]) << 24);
            const std::uint32_t target = std::uint32_t(e[4]) | (e[5] << 8) | (e[6] << 16) | (std::uint32_t(e[7]) << 24);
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
        std::vector<DirEntry> types;
        if (!enter(0) || !directory(0, types))
            return false;
        for (const DirEntry &t : types)
            if (!t.named && t.id == type && (t.target & 0x80000000u)) {
                const std::uint32_t sub = t.target & 0x7FFFFFFFu;
                return enter(sub) && directory(sub, out);
            }
        return true; // no such type: no entries
    }

    // Loop detection counts within one walk; a reader that walks the tree
    // many times starts each walk afresh.
    void newWalk() { m_visited.clear(); }

    // The data of one name entry: the first language below it.
    bool data(const DirEntry &nameEntry, std::uint32_t cap, std::vector<std::uint8_t> &out)
    {
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
        if (!locate(nameEntry, cap, offset, size))
            return false;
        out.resize(size);
        return m_src.read(offset, size, out.data());
    }

    // Where that data lies in the file, without reading it.
    bool locate(const DirEntry &nameEntry, std::uint32_t cap, std::uint64_t &offset, std::uint32_t &size)
    {
        std::uint32_t target = nameEntry.target;
        // Third level: languages. A data entry one level early is taken too.
        if (target & 0x80000000u) {
            const std::uint32_t sub = target & 0x7FFFFFFFu;
            std::vector<DirEntry> langs;
            if (!enter(sub) || !directory(sub, langs) || langs.empty())
                return false;
            target = langs.front().target;
            if (target & 0x80000000u)
                return false; // deeper than three levels
        }
        std::uint32_t rva = 0;
        if (std::uint64_t(target) + 16 > m_resourceSize || !m_src.u32(m_base + target, rva)
            || !m_src.u32(m_base + target + 4, size))
            return false;
        if (size == 0 || size > cap)
            return false;
        return rvaToOffset(rva, size, offset);
    }

private:
    // Every directory is visited once per walk: a loop ends the walk.
    bool enter(std::uint32_t offset)
    {
        if (offset >= m_resourceSize)
            return false;
        return m_visited.insert(offset).second;
    }

    bool parseHeaders()
    {
        std::uint8_t mz[2];
        std::uint32_t peOffset = 0, signature = 0;
        if (!m_src.read(0, 2, mz) || mz[0] != 'M' || mz[1] != 'Z' || !m_src.u32(0x3C, peOffset)
            || !m_src.u32(peOffset, signature) || signature != 0x00004550u)
            return false;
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
        for (int i = 0; i < sectionCount; ++i) {
            const std::uint8_t *s = raw.data() + 40 * i;
            auto at = [&](int o) {
                return std::uint32_t(s[o]) | (s[o + 1] << 8) | (s[o + 2] << 16) | (std::uint32_t(s[o + 3]) << 24);
            };
            m_sections.push_back({at(12), at(8), at(16), at(20)});
        }
        std::uint64_t base = 0;
        if (!rvaToOffset(resourceRva, 16, base))
            return false;
        m_base = base;
        // The resource data may claim more than its section holds.
        m_resourceSize = std::uint32_t(std::min<std::uint64_t>(resourceSize, m_src.size() - base));
        return true;
    }

    bool rvaToOffset(std::uint32_t rva, std::uint32_t length, std::uint64_t &offset) const
    {
        for (const Section &s : m_sections) {
            const std::uint64_t extent = std::max(s.virtualSize, s.rawSize);
            if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
                const std::uint64_t within = rva - s.virtualAddress;
                if (within + length > s.rawSize)
                    return false;
                offset = std::uint64_t(s.rawOffset) + within;
                return offset + length <= m_src.size();
            }
        }
        return false;
    }

    Source &m_src;
    bool m_ok = false;
    std::vector<Section> m_sections;
    std::uint64_t m_base = 0;
    std::uint32_t m_resourceSize = 0;
    std::set<std::uint32_t> m_visited;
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
    std::vector<std::uint8_t> group;
    if (!res.data(groups[std::size_t(index)], kMaxGroupBytes, group) || group.size() < 6)
        return std::nullopt;
    const std::size_t count = std::size_t(group[4] | (group[5] << 8));
    if (count == 0 || 6 + 14 * count > group.size())
        return std::nullopt;

    // Each group entry names an RT_ICON resource by id; a separate walker
    // keeps the loop detection of the two walks apart.
    PeResources images(src);
    std::vector<DirEntry> icons;
    if (!images.ok() || !images.typeEntries(kIcon, icons))
        return std::nullopt;

    struct Image {
        const std::uint8_t *entry;
        std::vector<std::uint8_t> data;
    };
    std::vector<Image> found;
    std::uint64_t total = 6;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t *e = group.data() + 6 + 14 * i;
        const std::uint32_t id = std::uint32_t(e[12] | (e[13] << 8));
        const auto it = std::find_if(icons.begin(), icons.end(), [&](const DirEntry &d) { return !d.named && d.id == id; });
        if (it == icons.end())
            continue;
        PeResources reader(src); // fresh loop guard for each image's walk
        std::vector<std::uint8_t> data;
        if (!reader.ok() || !reader.data(*it, kMaxImageBytes, data))
            continue;
        total += 16 + data.size();
        if (total > kMaxIconFileBytes)
            break;
        found.push_back({e, std::move(data)});
    }
    if (found.empty())
        return std::nullopt;

    std::vector<std::uint8_t> out;
    auto u16 = [&](unsigned v) {
        out.push_back(std::uint8_t(v & 0xFF));
        out.push_back(std::uint8_t(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u16(0);
    u16(1);
    u16(unsigned(found.size()));
    std::uint32_t offset = std::uint32_t(6 + 16 * found.size());
    for (const Image &img : found) {
        out.insert(out.end(), img.entry, img.entry + 8); // size, colours, planes, depth
        u32(std::uint32_t(img.data.size()));
        u32(offset);
        offset += std::uint32_t(img.data.size());
    }
    for (const Image &img : found)
        out.insert(out.end(), img.data.begin(), img.data.end());
    return out;
}

std::optional<std::vector<std::uint8_t>> readIconOrCursorFile(const QString &path)
{
    QFile f;
    if (!platform::openRegularFile(f, path) || f.size() > kMaxIconFileBytes || f.size() < 6)
        return std::nullopt;
    const QByteArray head = f.peek(6);
    const auto *h = reinterpret_cast<const std::uint8_t *>(head.constData());
    if (head.size() != 6 || h[0] != 0 || h[1] != 0 || (h[2] != 1 && h[2] != 2) || h[3] != 0 || (h[4] == 0 && h[5] == 0))
        return std::nullopt;
    const QByteArray all = f.readAll();
    const auto *b = reinterpret_cast<const std::uint8_t *>(all.constData());
    std::vector<std::uint8_t> bytes(b, b + all.size());
    if (!looksLikeIconFile(bytes))
        return std::nullopt;
    return bytes;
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
    if (readIconOrCursorFile(path))
        return 1;
    return countIconGroups(path);
}

std::optional<std::vector<std::uint8_t>> iconFile(const QString &path, int index)
{
    if (auto own = readIconOrCursorFile(path))
        return index == 0 ? own : std::nullopt;
    return iconGroupAsIconFile(path, index);
}

std::optional<std::vector<std::uint8_t>> associatedIconFile(const QString &path)
{
    if (auto own = readIconOrCursorFile(path))
        return own;
    return iconGroupAsIconFile(path, 2);
}

// ---- IconSet ----

struct IconSet::Impl {
    // Where an image lies: its offset and length in the file.
    using Location = std::pair<std::uint64_t, std::uint32_t>;

    std::uint64_t budget = 0;
    IconSetWork work;
    int count = 0;
    // An icon or cursor file: its bytes.
    std::optional<std::vector<std::uint8_t>> iconFile;
    // A PE file: its groups and images, by id.
    std::unique_ptr<FileSource> src;
    std::unique_ptr<PeResources> res;
    std::vector<DirEntry> groups;
    std::map<std::uint32_t, DirEntry> images;
    // Every image met so far: its 32 x 32 sample, or nothing when it could
    // not be read or decoded, or the budget did not cover it.
    std::map<Location, std::optional<IconImage>> decoded;

    const std::optional<IconImage> &decode(const Location &at, std::span<const std::uint8_t> data)
    {
        std::optional<IconImage> image;
        if (const auto size = iconImageSize(data)) {
            const std::uint64_t pixels = std::uint64_t(size->width) * std::uint64_t(size->height);
            if (size->width <= kMaxIconSide && size->height <= kMaxIconSide
                && pixels <= budget - work.decodedPixels) {
                work.decodedPixels += pixels;
                ++work.decodes;
                if (const auto full = decodeIconImage(data, 0, std::uint32_t(data.size())))
                    image = iconSample(*full);
            }
        }
        return decoded[at] = std::move(image);
    }

    const IconImage *fromIconFile()
    {
        const std::vector<std::uint8_t> &file = *iconFile;
        const int best = bestIconEntry(file);
        if (best < 0)
            return nullptr;
        const std::size_t at = 6 + std::size_t(best) * 16;
        auto u32 = [&](std::size_t o) {
            return std::uint32_t(file[o]) | (std::uint32_t(file[o + 1]) << 8) | (std::uint32_t(file[o + 2]) << 16)
                   | (std::uint32_t(file[o + 3]) << 24);
        };
        const Location where{u32(at + 12), u32(at + 8)};
        if (const auto it = decoded.find(where); it != decoded.end())
            return it->second ? &*it->second : nullptr;
        if (where.first > file.size() || where.second > file.size() - where.first) {
            decoded[where] = std::nullopt;
            return nullptr;
        }
        const auto &image = decode(where, std::span(file).subspan(std::size_t(where.first), where.second));
        return image ? &*image : nullptr;
    }

    const IconImage *fromGroup(int index)
    {
        std::vector<std::uint8_t> group;
        res->newWalk();
        if (!res->data(groups[std::size_t(index)], kMaxGroupBytes, group) || group.size() < 6)
            return nullptr;
        const std::size_t n = std::size_t(group[4] | (group[5] << 8));
        if (n == 0 || 6 + 14 * n > group.size())
            return nullptr;
        // The images the group names that exist, with where they lie.
        struct Candidate {
            EntryShape shape;
            Location where;
        };
        std::vector<Candidate> found;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t *e = group.data() + 6 + 14 * i;
            const auto it = images.find(std::uint32_t(e[12] | (e[13] << 8)));
            if (it == images.end())
                continue;
            Location where;
            res->newWalk();
            if (!res->locate(it->second, kMaxImageBytes, where.first, where.second))
                continue;
            Candidate c{{e[0] == 0 ? 256 : e[0], e[1] == 0 ? 256 : e[1], e[6] | (e[7] << 8)}, where};
            if (c.shape.depth == 0) {
                // No depth listed: the image's own header tells it.
                std::uint8_t head[40] = {};
                const std::size_t length = std::min<std::size_t>(sizeof head, where.second);
                c.shape.depth = src->read(where.first, length, head) ? imageHeaderDepth(std::span(head, length)) : 0;
            }
            found.push_back(c);
        }
        std::vector<EntryShape> shapes;
        for (const Candidate &c : found)
            shapes.push_back(c.shape);
        const int best = nearestEntry(shapes);
        if (best < 0)
            return nullptr;
        const Location where = found[std::size_t(best)].where;
        if (const auto it = decoded.find(where); it != decoded.end())
            return it->second ? &*it->second : nullptr;
        std::vector<std::uint8_t> data(where.second);
        ++work.imagesRead;
        if (!src->read(where.first, where.second, data.data())) {
            decoded[where] = std::nullopt;
            return nullptr;
        }
        const auto &image = decode(where, data);
        return image ? &*image : nullptr;
    }
};

IconSet::IconSet(const QString &path, std::uint64_t pixelBudget)
    : d(std::make_unique<Impl>())
{
    d->budget = pixelBudget;
    d->iconFile = readIconOrCursorFile(path);
    if (d->iconFile) {
        d->count = 1;
        return;
    }
    d->src = std::make_unique<FileSource>(path);
    if (!d->src->isOpen())
        return;
    d->res = std::make_unique<PeResources>(*d->src);
    if (!d->res->ok() || !d->res->typeEntries(kGroupIcon, d->groups))
        return;
    std::vector<DirEntry> icons;
    d->res->newWalk();
    if (d->res->typeEntries(kIcon, icons))
        for (const DirEntry &e : icons)
            if (!e.named)
                d->images.emplace(e.id, e); // the first of an id, as the group reader takes it
    d->count = int(d->groups.size());
}

IconSet::~IconSet() = default;

int IconSet::count() const
{
    return d->count;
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
    if (!image)
        return false;
    drawIconImage(dst, *image);
    return true;
}

} // namespace platform::pe
