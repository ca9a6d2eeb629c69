#include "platform/file_read.h"

#include "platform/shown_text.h"
#include "platform/system_error.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

ReadOpenResult refused(ReadOpenResult::Status status, int error)
{
    return {status, systemErrorText(error)};
}

} // namespace

bool isRegularFile(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

ReadOpenResult openRegularFile(QFile &file, const QString &path)
{
    using Status = ReadOpenResult::Status;
    if (path.isEmpty())
        return refused(Status::Missing, ENOENT);
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return refused(errno == EACCES ? Status::Failed : Status::Missing, errno);
    if (!S_ISREG(info.st_mode))
        return refused(Status::NotRegular, S_ISDIR(info.st_mode) ? EISDIR : ENXIO);
    // O_NONBLOCK: had a FIFO taken the file's place since the check, opening
    // it would otherwise wait for a writer forever.
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return refused(errno == ENOENT ? Status::Missing : Status::Failed, errno);
    const bool described = ::fstat(fd, &info) == 0;
    if (!described || !S_ISREG(info.st_mode)) {
        const int error = described ? ENXIO : errno;
        ::close(fd);
        return refused(Status::NotRegular, error);
    }
    // Reads of a regular file never wait; back to plain blocking reads all
    // the same, so no reader has to expect EAGAIN.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {Status::Failed, file.errorString()};
    }
    return {Status::Opened, {}};
}

FileReadResult readAtMost(QFile &file, qint64 limit)
{
    using Status = FileReadResult::Status;
    // Grown as the bytes come, not by the size the file claims nor by the
    // limit, which may be far larger than what a small file needs.
    constexpr qint64 kChunk = 64 * 1024;
    // A regular file that claims more than the limit is too large already;
    // one that claims less may still hold more.
    if (file.size() - file.pos() > limit)
        return {Status::TooLarge, {}, systemErrorText(EFBIG)};
    QByteArray bytes;
    for (;;) {
        const qint64 want = std::min(kChunk, limit + 1 - bytes.size());
        const qsizetype had = bytes.size();
        bytes.resize(had + qsizetype(want));
        const qint64 got = file.read(bytes.data() + had, want);
        if (got < 0)
            return {Status::Failed, {}, file.errorString()};
        bytes.resize(had + qsizetype(got));
        if (bytes.size() > limit)
            return {Status::TooLarge, {}, systemErrorText(EFBIG)};
        if (got == 0)
            return {Status::Read, std::move(bytes), {}};
    }
}

FileReadResult readRegularFile(const QString &path, qint64 limit)
{
    using Status = FileReadResult::Status;
    QFile file;
    if (const ReadOpenResult opened = openRegularFile(file, path); !opened) {
        switch (opened.status) {
        case ReadOpenResult::Status::Missing:
            return {Status::Missing, {}, opened.error};
        case ReadOpenResult::Status::NotRegular:
            return {Status::NotRegular, {}, opened.error};
        default:
            return {Status::Failed, {}, opened.error};
        }
    }
    return readAtMost(file, limit);
}

QString cannotReadText(const QString &name, const QString &reason)
{
    return QString::fromUtf8("Le fichier « %1 » ne peut pas être lu :\n%2").arg(shownName(name), reason);
}

QString tooLargeReason(qint64 limit)
{
    // In mebibytes, the unit the limits are chosen in; a French decimal
    // comma should one ever not be whole.
    const QString mebibytes = QLocale(QLocale::French).toString(double(limit) / (1024 * 1024), 'f',
                                                                QLocale::FloatingPointShortest);
    return QString::fromUtf8("il est trop volumineux (la limite est de %1 Mio).").arg(mebibytes);
}

} // namespace platform
