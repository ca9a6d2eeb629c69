#pragma once
// Animated cursors: a RIFF form "ACON" holding the "anih" header, an INFO
// list (title and author) and a "fram" list with one "icon" chunk per
// frame. The frames are cursor or icon files copied byte for byte; there
// are no rate or sequence chunks, every frame shows for the same time.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace core::formats {

// The author text of every animated cursor we write.
inline constexpr char kAniAuthor[] = "Velqor Corporation";

// Caps on what one animation may hold: one frame file, and the whole file.
constexpr std::uint64_t kMaxAniFrameBytes = 16 * 1024 * 1024;
constexpr std::uint64_t kMaxAniFileBytes = 256 * 1024 * 1024;

// The title text: "Créer avec Velqor Glyphsmith - ", the web address, eleven
// blanks; one byte a character in Windows-1252 (é is 0xE9).
std::vector<std::uint8_t> aniTitleText(const QString &webAddress);

// The display rate, in sixtieths of a second, from the interval the user
// typed in milliseconds: the nearest whole number (ties to even), 1 when
// that gives 0 (or less), saturated to the largest signed 32-bit value.
std::uint32_t aniDisplayRate(double interval);

// The whole file. Nothing when a size does not fit its 32-bit field or the
// file would pass kMaxAniFileBytes.
std::optional<std::vector<std::uint8_t>> encodeAni(std::span<const std::vector<std::uint8_t>> frames,
                                                   std::uint32_t dispRate, std::span<const std::uint8_t> title,
                                                   std::span<const std::uint8_t> author);

// One frame read from disk: the file's bytes, or the reason it cannot be a
// frame (the system's text for a missing or unreadable file).
struct AniFrameResult {
    std::vector<std::uint8_t> bytes;
    QString error; // empty on success
    explicit operator bool() const { return error.isEmpty(); }
};

// Reads a cursor or icon file to use as a frame. Refused: a file that
// cannot be read, one larger than kMaxAniFrameBytes, and one whose bytes do
// not start with a readable icon or cursor directory (the animation would be
// unreadable).
AniFrameResult readAniFrame(const QString &path);

} // namespace core::formats
