#pragma once
// Icons carried by files: the icon groups of PE32 and PE32+ executables and
// libraries (resource types RT_GROUP_ICON 14 and RT_ICON 3), and icon or
// cursor files, which count as one icon. Everything read is untrusted:
// every offset and size is checked, and only the headers and the data
// needed are read, never a whole large file.

#include "platform/gdi/surface.h"

#include <QString>

#include <cstdint>
#include <memory>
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

// How far the walk through a file's icons got, once it listed them.
enum class IconListing {
    Complete,   // every icon the file holds is listed; it may hold none
    Unreadable, // the file could not be read: IconSet::error() says why
    Limited,    // the walk stopped at one of its limits: the icons before it are listed
};

// The work an IconSet did: what it read and what it decoded.
struct IconSetWork {
    int imagesRead = 0;              // distinct images read, at least their header
    int decodes = 0;                 // images decoded
    std::uint64_t decodedPixels = 0; // their pixels, as their headers gave them before decoding
    std::uint64_t entriesRead = 0;   // directory entries read: resource directories and icon groups
    std::uint64_t bytesRead = 0;     // bytes read from the file
};

// The bytes an IconSet may read of a file for each pixel of its budget: a
// 32-bit bitmap takes a little over 4 bytes a pixel with its mask and a PNG
// usually less, so only images padded far beyond their pixels run into it.
constexpr std::uint64_t kReadBytesPerPixel = 8;

// The extraction grid shows at most this many icons of a file: 512 rows of
// three 32-pixel cells, the tallest drawing surface there is, and a scroll
// range far inside the grid's 16-bit offsets.
constexpr int kGridMaxIcons = 3 * 512;
// The grid of one file decodes at most this many pixels in all (four images
// of the largest side drawn, 64 of 256 x 256): a crafted file cannot make
// the grid wait. Icons past it stay empty.
constexpr std::uint64_t kGridPixelBudget = 4 * 1024 * 1024;

// Every icon of one file, drawn one after another (a grid of them): the file
// is opened and its directories are walked once, each distinct image is
// read and decoded at most once however many icons name it, so that a
// crafted file costs a bounded time:
// - the walk reads no more directory entries than the file could hold (one
//   per 8 bytes), however its groups, images and languages share them;
// - an image's header is read first, and the image is read and decoded
//   only while `pixelBudget` decoded pixels and kReadBytesPerPixel bytes
//   read per pixel of that budget are not spent.
// What the budgets do not cover is not drawn, like an image that cannot be
// read. A resource directory lists at most its first 4,096 entries: a
// library with more icons lists those, and tells that it stopped there.
class IconSet {
public:
    IconSet(const QString &path, std::uint64_t pixelBudget);
    ~IconSet();
    IconSet(const IconSet &) = delete;
    IconSet &operator=(const IconSet &) = delete;

    // The icons listed: as iconCount(), the first ones only when the walk
    // stopped at a limit, none when the file could not be read.
    int count() const;
    IconListing listing() const;
    // Why the file could not be read: the system's words, or for a file too
    // large to read, tooLargeReason(); "" when it could, and when it is an
    // executable cut short, for which the system has no words. A file that
    // starts as an icon file, or says it is empty, is read whole, and one
    // past kMaxIconFileBytes is too large.
    QString error() const;
    // Draws icon `index` at (0, 0) of `dst` as drawIconFile() draws it;
    // false, drawing nothing, when it cannot be read or is over budget.
    bool draw(int index, gdi::Surface &dst);
    const IconSetWork &work() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform::pe
