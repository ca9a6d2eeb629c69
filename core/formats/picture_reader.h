#pragma once
// Pictures to import: a BMP, DIB, GIF or JPEG file turned into pixels for
// the import dialog to crop. Pictures are untrusted: their size is read
// from the header and checked before anything is decoded.

#include "platform/gdi/surface.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace core::formats {

// Largest picture an import takes: each side at most this...
constexpr int kImportMaxSide = platform::gdi::kMaxSurfaceSide;
// ...and at most this many pixels in all.
constexpr std::int64_t kImportMaxPixels = std::int64_t(16) * 1024 * 1024;

// A picture file turned into pixels, or the French text telling why not.
struct LoadedPicture {
    std::optional<platform::gdi::Surface> picture;
    QString error;
};

// Reads a BMP, DIB, GIF or JPEG file (the format is told by the content,
// not by the name). Metafiles and every other kind are refused, and so is
// a picture whose header announces more than kImportMaxSide per side or
// kImportMaxPixels in all. Transparent pixels become white.
LoadedPicture loadPicture(const QString &fileName);

// True when a file's first bytes (up to 64) are those of a metafile: a
// placeable or plain WMF, or an EMF. Metafiles hold drawing commands, not
// pixels, so they cannot be cropped.
bool looksLikeMetafile(std::span<const std::uint8_t> head);

} // namespace core::formats
