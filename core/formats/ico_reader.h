#pragma once
// Opening an icon or cursor file as the document. The whole chosen image
// is parsed and checked before the document is touched, so a bad file
// leaves the picture, the current file and the modified flag as they were.

#include "platform/gdi/surface.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace core::formats {

using platform::gdi::RgbQuad;
using platform::gdi::Surface;

struct IconDirEntry {
    std::uint8_t bWidth = 0;
    std::uint8_t bHeight = 0;
    std::uint8_t bColorCount = 0;
    std::uint8_t bReserved = 0;
    std::uint16_t wPlanes = 0;
    std::uint16_t wBitCount = 0;
    std::uint32_t dwBytesInRes = 0;
    std::uint32_t dwImageOffset = 0;
    // The image's depth: wBitCount, or its own header's when wBitCount is 0
    // or the file is a cursor (whose entries hold the hotspot there).
    int bitCount = 0;
};

// The entry to read: the first 32 x 32 one at 24 bits, else 8, 4, 1; -1.
int ChooseIconEntry(std::span<const IconDirEntry> entries);

// 1, 4 or 8-bit indices of a 32 x 32 image into three bytes (B, G, R) a
// pixel, in the same row order. Other depths leave `output` untouched.
void ExpandToRGB24(std::span<const std::uint8_t> Bits, int BitCount, std::span<const RgbQuad> Palette,
                   std::span<std::uint8_t, 3072> output);

struct IconDecode {
    bool ok = false;
    Surface picture;
    // True when the picture was drawn from an image the editor does not
    // edit as such (another size or depth, PNG): the file opens, but is
    // not remembered among the recent files.
    bool drawnIcon = false;
};

// Parses a whole icon or cursor file into a 32 x 32 picture.
IconDecode decodeIconFile(std::span<const std::uint8_t> file);

// What the reader needs of the main window. Its caption is the window's own
// business: it names the file once the reader says Opened.
struct ReaderHooks {
    std::function<void(const QString &fileName)> addRecentFile;
    std::function<void()> rePaint;
};

struct OpenResult {
    enum class Status {
        Opened,  // the document is the file's picture
        Ignored, // empty name or no such file: nothing changed
        Failed,  // unreadable or malformed: nothing changed, show `message`
    };
    Status status = Status::Ignored;
    QString message; // French, names the file
};

// Files larger than this are not icons we can use.
constexpr std::int64_t kMaxIconFileBytes = 16 * 1024 * 1024;

OpenResult OpenIconFile(const QString &FileName, const ReaderHooks &hooks = {});

// The message for a file that cannot be opened as an icon; names the file.
QString unreadableIconText(const QString &FileName);

} // namespace core::formats
