#include "platform/memory_status.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>

namespace platform {

namespace {

// Values are kept in KiB below this bound, so that both the byte count and
// 100 times the KiB count fit in 64 bits.
constexpr std::uint64_t kMaxKib = std::numeric_limits<std::uint64_t>::max() / 1024;

// The file is a few kilobytes; anything much larger is not /proc/meminfo.
constexpr std::streamsize kMaxFileSize = 256 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// "   16318412 kB" -> 16318412. Only KiB figures count: the lines we use are
// always written in kB, and a figure in another unit is not what we want.
std::optional<std::uint64_t> parseKib(std::string_view rest)
{
    std::size_t i = 0;
    while (i < rest.size() && isBlank(rest[i]))
        ++i;
    const char *first = rest.data() + i;
    const char *last = rest.data() + rest.size();
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ptr == first)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        value = kMaxKib;
        while (ptr < last && *ptr >= '0' && *ptr <= '9')
            ++ptr;
    }
    std::string_view unit(ptr, std::size_t(last - ptr));
    while (!unit.empty() && isBlank(unit.front()))
        unit.remove_prefix(1);
    while (!unit.empty() && (isBlank(unit.back()) || unit.back() == '\r'))
        unit.remove_suffix(1);
    if (unit != "kB")
        return std::nullopt;
    return std::min(value, kMaxKib);
}

} // namespace

std::optional<MemoryStatus> ParseMemInfo(std::string_view text)
{
    std::optional<std::uint64_t> total, available, free;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));

        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, colon);
        std::optional<std::uint64_t> *slot = key == "MemTotal"       ? &total
                                             : key == "MemAvailable" ? &available
                                             : key == "MemFree"      ? &free
                                                                     : nullptr;
        // The first line of a name counts.
        if (slot && !*slot)
            *slot = parseKib(line.substr(colon + 1));
    }
    if (!available)
        available = free;
    if (!total || *total == 0 || !available)
        return std::nullopt;

    const std::uint64_t avail = std::min(*available, *total);
    MemoryStatus status;
    status.dwMemoryLoad = std::uint32_t(100 * (*total - avail) / *total);
    status.TotalPhys = *total * 1024;
    status.AvailPhys = avail * 1024;
    return status;
}

std::optional<MemoryStatus> GlobalMemoryStatus(const std::string &memInfoPath)
{
    std::ifstream in(memInfoPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Files under /proc report no size: read up to the bound.
    std::string text(std::size_t(kMaxFileSize), '\0');
    in.read(text.data(), kMaxFileSize);
    text.resize(std::size_t(in.gcount()));
    return ParseMemInfo(text);
}

} // namespace platform
