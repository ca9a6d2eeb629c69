#include "platform/file_read.h"

#include "platform/system_error.h"

#include <QFile>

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

} // namespace platform
