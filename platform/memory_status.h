#pragma once
// The physical memory figures the about box shows: the total and the share
// in use, read from the kernel's /proc/meminfo.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct MemoryStatus {
    std::uint32_t dwMemoryLoad = 0; // percent of physical memory in use, 0 to 100
    std::uint64_t TotalPhys = 0;    // bytes
    std::uint64_t AvailPhys = 0;    // bytes, never more than TotalPhys
};

// Reads the figures out of the text of /proc/meminfo: MemTotal, and
// MemAvailable (MemFree on kernels that lack it), both in kB. The load is
// floor(100 * (total - available) / total). Nothing when the text has no
// usable total or no available figure. Figures too large for 64 bits of
// bytes saturate.
std::optional<MemoryStatus> ParseMemInfo(std::string_view text);

// The figures of this machine, read now; nothing when the file cannot be
// read or parsed.
std::optional<MemoryStatus> GlobalMemoryStatus(const std::string &memInfoPath = "/proc/meminfo");

} // namespace platform
