#include "core/formats/ani_writer.h"

#include "platform/bytes.h"
#include "platform/file_read.h"
#include "platform/ini/windows1252.h"
#include "platform/pe/icon_image.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace core::formats {

using platform::ByteWriter;

namespace {

constexpr std::uint32_t kAnihSize = 36;
// bfAttributes: the frames are icon or cursor files, not raw bitmaps.
constexpr std::uint32_t kFramesAreIcons = 1;

// A chunk's data rounded up to a whole number of words.
std::uint64_t padded(std::uint64_t n)
{
    return n + (n & 1);
}

void fourCC(ByteWriter &w, const char (&id)[5])
{
    for (int i = 0; i < 4; ++i)
        w.u8(std::uint8_t(id[i]));
}

// A text chunk: the text, its terminating zero, a pad byte when the two
// together are odd. The size field counts the zero but not the pad.
void textChunk(ByteWriter &w, const char (&id)[5], std::span<const std::uint8_t> text)
{
    fourCC(w, id);
    w.u32(std::uint32_t(text.size() + 1));
    w.bytes(text);
    w.u8(0);
    if ((text.size() + 1) & 1)
        w.u8(0);
}

} // namespace

std::vector<std::uint8_t> aniTitleText(const QString &webAddress)
{
    const QString title = QString::fromUtf8("Créer avec Velqor Glyphsmith - ") + webAddress + QString(11, u' ');
    const QByteArray bytes = platform::encodeWindows1252(title);
    return {bytes.begin(), bytes.end()};
}

std::uint32_t aniDisplayRate(double interval)
{
    // Milliseconds to the nearest sixtieth of a second, ties to even. For a
    // whole number of milliseconds the product is exact and a tie is an
    // exact .5 after the division; past the 32-bit range (or at infinity)
    // the rate saturates below.
    const double rate = std::nearbyint(interval * 60.0 / 1000.0);
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    if (!(rate >= 1.0)) // also NaN
        return 1;
    return rate >= kMax ? std::uint32_t(kMax) : std::uint32_t(rate);
}

std::optional<std::vector<std::uint8_t>> encodeAni(std::span<const std::vector<std::uint8_t>> frames,
                                                   std::uint32_t dispRate, std::span<const std::uint8_t> title,
                                                   std::span<const std::uint8_t> author)
{
    // Every size is worked out in 64 bits first; a file whose sizes do not
    // fit the 32-bit fields is refused rather than written with wrapped ones.
    const std::uint64_t p1 = padded(std::uint64_t(title.size()) + 1);
    const std::uint64_t p2 = padded(std::uint64_t(author.size()) + 1);
    const std::uint64_t infoSize = 4 + (8 + p1) + (8 + p2);
    std::uint64_t framSize = 4;
    for (const auto &frame : frames) {
        if (frame.size() > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        framSize += 8 + padded(frame.size());
        if (framSize > kMaxAniFileBytes)
            return std::nullopt;
    }
    if (frames.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    const std::uint64_t fileSize = 12 + (8 + infoSize) + (8 + kAnihSize) + (8 + framSize);
    if (fileSize > kMaxAniFileBytes)
        return std::nullopt;

    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(fileSize));
    ByteWriter w(out);
    fourCC(w, "RIFF");
    w.u32(std::uint32_t(fileSize - 8));
    fourCC(w, "ACON");

    // The header comes first: gdk-pixbuf's loader refuses an animation
    // whose first chunk is not "anih", while Windows takes any order.
    const auto n = std::uint32_t(frames.size());
    fourCC(w, "anih");
    w.u32(kAnihSize);
    w.u32(kAnihSize); // cbSize
    w.u32(n);         // nFrames
    w.u32(n);         // nSteps: each frame once, in order
    w.zeros(16);      // iWidth, iHeight, iBitCount, nPlanes: taken from the frames
    w.u32(dispRate);
    w.u32(kFramesAreIcons);

    fourCC(w, "LIST");
    w.u32(std::uint32_t(infoSize));
    fourCC(w, "INFO");
    textChunk(w, "INAM", title);
    textChunk(w, "IART", author);

    fourCC(w, "LIST");
    w.u32(std::uint32_t(framSize));
    fourCC(w, "fram");
    for (const auto &frame : frames) {
        fourCC(w, "icon");
        w.u32(std::uint32_t(frame.size()));
        w.bytes(frame);
        if (frame.size() & 1)
            w.u8(0);
    }
    return out;
}

AniFrameResult readAniFrame(const QString &path)
{
    AniFrameResult result;
    const QString notACursor = QString::fromUtf8("Ce fichier n'est pas un curseur :\n") + path;
    const QString tooLarge = QString::fromUtf8("Fichier trop volumineux pour une animation :\n") + path;
    // Only a regular file is opened: a FIFO or a device is no frame, and
    // opening a FIFO would wait for a writer. It is read up to the limit
    // whatever size it claims: files in /proc claim 0 and hold far more.
    const platform::FileReadResult read = platform::readRegularFile(path, qint64(kMaxAniFrameBytes));
    using Status = platform::FileReadResult::Status;
    if (!read) {
        result.error = read.status == Status::NotRegular ? notACursor
                       : read.status == Status::TooLarge ? tooLarge
                                                         : read.error;
        return result;
    }
    const QByteArray &data = read.bytes;
    result.bytes.assign(data.begin(), data.end());
    if (!platform::pe::looksLikeIconFile(result.bytes) || platform::pe::bestIconEntry(result.bytes) < 0) {
        result.bytes.clear();
        result.error = notACursor;
    }
    return result;
}

} // namespace core::formats
