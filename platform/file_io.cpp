#include "platform/file_io.h"

#include "platform/system_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The temporary file beside the target: open, and removed again unless
// the rename took it.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.empty())
            ::unlink(m_name.c_str());
    }

    // Creates ".vg-XXXXXX" in `folder` with the mode asked, less the
    // umask; the errno value on failure. The name is short whatever the
    // target's length, and hidden: a crash before the rename leaves nothing
    // in the lists the user sees.
    int create(const QByteArray &folder, mode_t mode)
    {
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = folder.toStdString() + "/.vg-";
            for (int i = 0; i < 6; ++i)
                name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0) {
                m_fd = fd;
                m_name = std::move(name);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int fd() const { return m_fd; }

    // Every byte, however many calls the system needs.
    int writeAll(std::span<const std::uint8_t> bytes)
    {
        const std::uint8_t *p = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, std::min<std::size_t>(left, 1 << 30));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (n == 0)
                return EIO;
            p += n;
            left -= std::size_t(n);
        }
        return 0;
    }

    int sync()
    {
        while (::fdatasync(m_fd) != 0) {
            if (errno != EINTR)
                return errno;
        }
        return 0;
    }

    // close() can report a write error of its own; Linux frees the
    // descriptor even then, so it is never closed twice.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    }

    int renameTo(const QByteArray &target)
    {
        if (::rename(m_name.c_str(), target.constData()) != 0)
            return errno;
        m_name.clear();
        return 0;
    }

private:
    int m_fd = -1;
    std::string m_name;
};

WriteResult failure(int error)
{
    return {false, systemErrorText(error)};
}

// The folder part of an encoded path: "." for a bare name, "/" for a file
// at the root.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// A rename is an entry in the folder: it reaches the disk only when the
// folder is synced. 0 or the errno value.
int syncFolder(const QByteArray &folder)
{
    int fd = -1;
    do
        fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    int error = 0;
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        // A file system that cannot sync a folder at all (EINVAL) has no
        // later moment at which the rename would be safer: that is no error.
        if (errno != EINVAL)
            error = errno;
        break;
    }
    ::close(fd);
    return error;
}

} // namespace

WriteResult writeFileAtomically(const QString &path, std::span<const std::uint8_t> bytes)
{
    if (path.isEmpty())
        return {false, QStringLiteral("Aucun nom de fichier")};
    // Saving over a link replaces the file it names, not the link.
    QString finalPath = path;
    for (int depth = 0; depth < 40 && QFileInfo(finalPath).isSymLink(); ++depth)
        finalPath = QFileInfo(finalPath).symLinkTarget();
    const QByteArray target = QFile::encodeName(finalPath);

    mode_t mode = 0666;
    bool existed = false;
    struct stat old{};
    if (::stat(target.constData(), &old) == 0) {
        existed = true;
        if (S_ISDIR(old.st_mode))
            return failure(EISDIR);
        if (!S_ISREG(old.st_mode))
            return failure(EINVAL);
        // A file the user made read-only is refused, not replaced.
        if (::access(target.constData(), W_OK) != 0)
            return failure(errno);
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        return failure(errno);
    }

    const QByteArray folder = folderOf(target);
    TemporaryFile file;
    if (const int error = file.create(folder, mode))
        return failure(error);
    // The umask narrows only a new file; a replaced one keeps its own mode.
    // Failing to set it costs nothing the user would lose, so it is no error.
    if (existed)
        ::fchmod(file.fd(), mode);
    if (const int error = file.writeAll(bytes))
        return failure(error);
    if (const int error = file.sync())
        return failure(error);
    if (const int error = file.close())
        return failure(error);
    if (const int error = file.renameTo(target))
        return failure(error);
    if (const int error = syncFolder(folder))
        return failure(error);
    return {true, {}};
}

} // namespace platform
