// A preloaded library that makes the disk refuse, for the tests of what a
// failed save leaves behind. It stands between the program and the C
// library's write(), fsync() and fdatasync(): for a descriptor whose file
// lies in the folder named by VG_FAIL_WRITE_UNDER, write() fails with
// ENOSPC (a full disk); for one in the folder named by VG_FAIL_SYNC_UNDER,
// fsync() and fdatasync() fail with EIO; for a descriptor of the folder
// named by VG_FAIL_FOLDER_SYNC_UNDER itself (or of a folder in it), fsync()
// fails with EIO, while the files in it sync; open() of a file in the
// folder named by VG_FAIL_OPEN_UNDER fails with EACCES, as for a file whose
// permissions keep us out (which root cannot be shown otherwise). Without
// those variables it only passes the calls on.

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The path the system gives for fd, or "" when it gives none.
std::string pathOf(int fd)
{
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return {};
    return std::string(path, std::size_t(n));
}

bool underFolderOf(const char *variable, int fd)
{
    const char *folder = std::getenv(variable);
    if (!folder || !*folder)
        return false;
    const std::string prefix = std::string(folder) + '/';
    return pathOf(fd).compare(0, prefix.size(), prefix) == 0;
}

bool isWatchedFolder(int fd)
{
    const char *folder = std::getenv("VG_FAIL_FOLDER_SYNC_UNDER");
    if (!folder || !*folder)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return pathOf(fd) == folder || underFolderOf("VG_FAIL_FOLDER_SYNC_UNDER", fd);
}

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Whether `path`, links resolved, names a file in the folder that
// VG_FAIL_OPEN_UNDER names.
bool refusedOpen(const char *path)
{
    const char *folder = std::getenv("VG_FAIL_OPEN_UNDER");
    char resolved[PATH_MAX];
    if (!folder || !*folder || !path || !::realpath(path, resolved))
        return false;
    const std::string prefix = std::string(folder) + '/';
    return std::string(resolved).compare(0, prefix.size(), prefix) == 0;
}

using OpenCall = int (*)(const char *, int, ...);

int openOrFail(OpenCall real, const char *path, int flags, va_list args)
{
    // The mode is there only when the call creates a file.
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        mode = mode_t(va_arg(args, int));
    if (refusedOpen(path)) {
        errno = EACCES;
        return -1;
    }
    return real(path, flags, mode);
}

int syncOrFail(int (*real)(int), int fd)
{
    if (underFolderOf("VG_FAIL_SYNC_UNDER", fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

} // namespace

extern "C" {

// Lets a test tell whether the library is loaded.
int vg_fail_io_loaded = 1;

ssize_t write(int fd, const void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    if (underFolderOf("VG_FAIL_WRITE_UNDER", fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buffer, count);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (isWatchedFolder(fd)) {
        errno = EIO;
        return -1;
    }
    return syncOrFail(real, fd);
}

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    static const auto real = next<OpenCall>("open");
    const int fd = openOrFail(real, path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    static const auto real = next<OpenCall>("open64");
    const int fd = openOrFail(real, path, flags, args);
    va_end(args);
    return fd;
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    return syncOrFail(real, fd);
}

} // extern "C"
