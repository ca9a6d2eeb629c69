#pragma once
// Icons carried by files: the icon groups of PE32 and PE32+ executables and
// libraries (resource types RT_GROUP_ICON 14 and RT_ICON 3), and icon or
// cursor files, which count as one icon. Everything read is untrusted:
// every offset and size is checked, and only the headers and the data
// needed are read, never a whole large file.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::pe {

// Caps on what one icon may take.
constexpr std::uint32_t kMaxGroupBytes = 64 * 1024;
constexpr std::uint32_t kMaxImageBytes = 4 * 1024 * 1024;
constexpr std::uint32_t kMaxIconFileBytes = 16 * 1024 * 1024;

// Icon groups of a PE image held in memory (tests and fuzzing), in
// directory order: named entries first, then ids ascending.
int countIconGroups(std::span<const std::uint8_t> image);
std::optional<std::vector<std::uint8_t>> iconGroupAsIconFile(std::span<const std::uint8_t> image, int index);

// The same read from a file, seeking to what is needed.
int countIconGroups(const QString &path);
std::optional<std::vector<std::uint8_t>> iconGroupAsIconFile(const QString &path, int index);

// Icons of any file: an icon or cursor file is one icon, a PE file has its
// groups, anything else none.
int iconCount(const QString &path);
std::optional<std::vector<std::uint8_t>> iconFile(const QString &path, int index);
// The icon that goes with a file: an icon or cursor file's own, a PE file's
// icon number 2; nothing for other files.
std::optional<std::vector<std::uint8_t>> associatedIconFile(const QString &path);

} // namespace platform::pe
