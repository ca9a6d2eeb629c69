#pragma once
// Pictures to import: a BMP, DIB, GIF or JPEG file turned into pixels for
// the import dialog to crop; and the checked decoding that the import and
// the paste of another program's picture share. Pictures are untrusted:
// their size is read from the header and checked before anything is
// decoded, and a bitmap whose pixels end early is refused.

#include "platform/gdi/surface.h"

#include <QByteArrayList>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace core::formats {

// Largest picture an import takes: each side at most this...
constexpr int kImportMaxSide = platform::gdi::kMaxSurfaceSide;
// ...and at most this many pixels in all.
constexpr std::int64_t kImportMaxPixels = std::int64_t(16) * 1024 * 1024;

// The most a decoded picture may have: pixels per side and in all.
struct PictureLimits {
    int maxSide;
    std::int64_t maxPixels;
};
constexpr PictureLimits kImportLimits{kImportMaxSide, kImportMaxPixels};

// What decoding an untrusted picture gave.
struct DecodedPicture {
    enum class Outcome { Decoded, Unreadable, TooLarge };
    Outcome outcome = Outcome::Unreadable;
    QImage image; // Decoded: the picture as decoded, transparency kept
    QSize size;   // TooLarge: the size it announced or decoded to
};

// Decodes the picture that `device` holds from its start, when
// its content (not its name or type) is one of `formats`, Qt's lower-case
// format names ("bmp", "gif", "jpeg", "png"). A picture beyond `limits`
// is refused before its pixels are decoded, or after when the decoder
// finds another size than announced; a bitmap cut short is unreadable, and
// the pixels a run-length bitmap skips take its palette's first colour.
DecodedPicture decodePicture(QIODevice &device, const QByteArrayList &formats, const PictureLimits &limits);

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
