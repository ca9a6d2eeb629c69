#include "core/formats/picture_reader.h"

#include "platform/bytes.h"
#include "platform/file_read.h"
#include "platform/shown_text.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstring>
#include <limits>
#include <utility>

namespace core::formats {

using platform::le16;
using platform::le32;

namespace {

QString cannotReadText(const QString &fileName)
{
    return QString::fromUtf8("Impossible de lire le fichier « %1 ».")
        .arg(platform::shownName(QFileInfo(fileName).fileName()));
}
QString badPictureText()
{
    return QString::fromUtf8("Image non valide : ce fichier n'est pas une image BMP, DIB, GIF ou JPEG lisible.");
}
QString metafileText()
{
    return QString::fromUtf8("Les métafichiers WMF et EMF ne peuvent pas être importés : choisissez une image BMP, "
                             "DIB, GIF ou JPEG.");
}
QString tooLargeText(const QSize &size)
{
    return QString::fromUtf8("Image trop grande (%1 × %2 pixels) : une image importée a au plus %3 pixels de côté "
                             "et %4 pixels en tout.")
        .arg(size.width())
        .arg(size.height())
        .arg(kImportMaxSide)
        .arg(kImportMaxPixels);
}

// A view of a picture file, read without a buffer of its own so that each
// of the decoder's reads reaches the file as asked, and which remembers
// whether a read came back short. The bitmap decoder stops quietly at the
// end of the data and reports success, leaving the rows it did not reach
// as they were in memory: a short read is how a cut bitmap shows.
class ShortReadWatch final : public QIODevice {
public:
    explicit ShortReadWatch(QIODevice &file) : m_file(file) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }
    bool ranShort() const { return m_short; }
    void forgetShortReads() { m_short = false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The file moves only with us: a seek happens only after one of ours.
        if (m_file.pos() != pos() && !m_file.seek(pos())) {
            m_short = true;
            return -1;
        }
        const qint64 got = m_file.read(data, maxSize);
        if (got < maxSize)
            m_short = true;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_file;
    bool m_short = false;
};

// A bitmap's compression, from the info header that follows its 14-byte
// file header; run-length compression is 1 (8 bits) or 2 (4 bits). The
// small header of the oldest bitmaps has no compression field.
bool isRunLengthBitmap(const QByteArray &head)
{
    if (head.size() < 34)
        return false;
    const std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t *>(head.constData()),
                                          std::size_t(head.size()));
    const std::uint32_t infoSize = le32(b, 14), compression = le32(b, 30);
    return infoSize >= 40 && (compression == 1 || compression == 2);
}

// The largest picture file read: the largest picture imported, uncompressed
// at 32 bits a pixel, with room for its headers and colour table.
constexpr qint64 kMaxPictureFileBytes = kImportMaxPixels * 4 + 1024 * 1024;

bool tooLarge(const QSize &size, const PictureLimits &limits)
{
    return size.width() > limits.maxSide || size.height() > limits.maxSide ||
           std::int64_t(size.width()) * size.height() > limits.maxPixels;
}

} // namespace

// A placeable WMF starts with its key, a plain one with its type and a
// header of nine words, an EMF with its header record and the " EMF"
// signature at offset 40.
bool looksLikeMetafile(std::span<const std::uint8_t> head)
{
    if (head.size() >= 4 && le32(head, 0) == 0x9AC6CDD7u)
        return true;
    if (head.size() >= 6) {
        const unsigned type = le16(head, 0), words = le16(head, 2), version = le16(head, 4);
        if ((type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300))
            return true;
    }
    return head.size() >= 44 && le32(head, 0) == 1 && std::memcmp(head.data() + 40, " EMF", 4) == 0;
}

DecodedPicture decodePicture(QIODevice &device, const QByteArrayList &formats, const PictureLimits &limits)
{
    const DecodedPicture unreadable{};
    const auto tooLargeAt = [](const QSize &size) {
        return DecodedPicture{DecodedPicture::Outcome::TooLarge, QImage(), size};
    };
    const QByteArray head = device.peek(64);

    // The format is told by the content: a ".dib" file is a whole bitmap
    // file, which its name alone would send to Qt's header-less reader.
    ShortReadWatch watched(device);
    QImageReader reader(&watched);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (!formats.contains(format))
        return unreadable;
    const bool bitmap = format == "bmp";
    // The size comes from the header alone; nothing is decoded before it
    // has been checked. A bitmap stored top row first gives its height as
    // a negative number.
    QSize announced = reader.size();
    if (bitmap && announced.height() < 0 && announced.height() > std::numeric_limits<int>::min())
        announced.setHeight(-announced.height());
    if (!announced.isValid() || announced.isEmpty())
        return unreadable;
    if (tooLarge(announced, limits))
        return tooLargeAt(announced);
    reader.setAllocationLimit(int(limits.maxPixels * 4 / (1024 * 1024)) * 2);

    QImage image;
    // A run-length bitmap need not give every pixel: a run may stop short
    // of its row's end, or jump over pixels. The decoder leaves those as
    // the memory held them; it keeps the picture it is given when that has
    // the size and kind it decodes to, so it gets one cleared to the first
    // colour of the palette, as a cleared bitmap shows them.
    const bool runLength = bitmap && isRunLengthBitmap(head);
    const uchar *cleared = nullptr;
    if (runLength) {
        image = QImage(announced, QImage::Format_Indexed8);
        if (image.isNull())
            return unreadable;
        image.fill(0);
        cleared = image.constBits();
    }
    watched.forgetShortReads();
    if (!reader.read(&image) || image.isNull())
        return unreadable;
    // A bitmap whose pixels end before the picture does is refused, not
    // shown with rows of whatever memory held; so is a run-length one that
    // was decoded somewhere else than in the cleared picture.
    if (bitmap && (watched.ranShort() || (runLength && image.constBits() != cleared)))
        return unreadable;
    if (tooLarge(image.size(), limits))
        return tooLargeAt(image.size());
    const QSize size = image.size();
    return {DecodedPicture::Outcome::Decoded, std::move(image), size};
}

LoadedPicture loadPicture(const QString &fileName)
{
    // Up to the limit whatever size the file claims: files in /proc claim 0
    // and hold far more.
    const platform::FileReadResult read = platform::readRegularFile(fileName, kMaxPictureFileBytes);
    if (!read)
        return {std::nullopt, read.status == platform::FileReadResult::Status::NotRegular
                                  ? cannotReadText(fileName)
                                  : cannotReadText(fileName) + u'\n' + read.error};
    QBuffer file;
    file.setData(read.bytes);
    file.open(QIODevice::ReadOnly);
    const QByteArray head = file.peek(64);
    if (looksLikeMetafile({reinterpret_cast<const std::uint8_t *>(head.constData()), std::size_t(head.size())}))
        return {std::nullopt, metafileText()};

    DecodedPicture decoded = decodePicture(file, {"bmp", "gif", "jpeg"}, kImportLimits);
    if (decoded.outcome == DecodedPicture::Outcome::TooLarge)
        return {std::nullopt, tooLargeText(decoded.size)};
    if (decoded.outcome != DecodedPicture::Outcome::Decoded)
        return {std::nullopt, badPictureText()};
    QImage image = std::move(decoded.image);
    if (image.hasAlphaChannel()) {
        // Transparent pixels of a GIF are the picture's background: white,
        // the icon's own transparent colour.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, image);
        p.end();
        image = std::move(flat);
    }
    return {platform::gdi::Surface::fromImage(image), QString()};
}

} // namespace core::formats
