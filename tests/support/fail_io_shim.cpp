// A preloaded library that makes the disk refuse, for the tests of what a
// failed save leaves behind. It stands between the program and the C
// library's write(), fsync() and fdatasync(): for a descriptor whose file
// lies in the folder named by VG_FAIL_WRITE_UNDER, write() fails with
// ENOSPC (a full disk); for one in the folder named by VG_FAIL_SYNC_UNDER,
// fsync() and fdatasync() fail with EIO; for a descriptor of the folder
// named by VG_FAIL_FOLDER_SYNC_UNDER itself (or of a folder in it), fsync()
// fails with EIO, while the files in it sync; open() of a file in the
// folder named by VG_FAIL_OPEN_UNDER fails with EACCES, as for a file whose
// permissions keep us out (which root cannot be shown otherwise); open()
// and stat() of a path in the folder named by VG_FAIL_ENTER_UNDER fail with
// EACCES, as for a file in a folder we may not enter (chmod 000). Without
// those variables it only passes the calls on.
//
// It also counts the calls that open, read, seek, describe (stat) or close
// a file in the folder named by VG_COUNT_CALLS_UNDER, for the tests of how
// much a reader asks of the system; vg_file_calls() answers the count.

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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
// `variable` names.
bool pathUnderFolderOf(const char *variable, const char *path)
{
    const char *folder = std::getenv(variable);
    char resolved[PATH_MAX];
    if (!folder || !*folder || !path || !::realpath(path, resolved))
        return false;
    const std::string prefix = std::string(folder) + '/';
    return std::string(resolved).compare(0, prefix.size(), prefix) == 0;
}

bool refusedOpen(const char *path)
{
    return pathUnderFolderOf("VG_FAIL_OPEN_UNDER", path) || pathUnderFolderOf("VG_FAIL_ENTER_UNDER", path);
}

// A path in a folder that cannot be entered cannot even be looked at.
bool refusedLook(const char *path)
{
    if (!pathUnderFolderOf("VG_FAIL_ENTER_UNDER", path))
        return false;
    errno = EACCES;
    return true;
}

std::atomic<long> fileCalls{0};

void countCall(int fd)
{
    if (underFolderOf("VG_COUNT_CALLS_UNDER", fd))
        fileCalls.fetch_add(1, std::memory_order_relaxed);
}

void countCall(const char *path)
{
    if (pathUnderFolderOf("VG_COUNT_CALLS_UNDER", path))
        fileCalls.fetch_add(1, std::memory_order_relaxed);
}

using OpenCall = int (*)(const char *, int, ...);

int openOrFail(OpenCall real, const char *path, int flags, va_list args)
{
    // The mode is there only when the call creates a file.
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        mode = mode_t(va_arg(args, int));
    countCall(path);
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

long vg_file_calls()
{
    return fileCalls.load(std::memory_order_relaxed);
}

ssize_t read(int fd, void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, void *, size_t)>("read");
    countCall(fd);
    return real(fd, buffer, count);
}

ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, void *, size_t, off_t)>("pread");
    countCall(fd);
    return real(fd, buffer, count, offset);
}

ssize_t pread64(int fd, void *buffer, size_t count, off64_t offset)
{
    static const auto real = next<ssize_t (*)(int, void *, size_t, off64_t)>("pread64");
    countCall(fd);
    return real(fd, buffer, count, offset);
}

off_t lseek(int fd, off_t offset, int whence)
{
    static const auto real = next<off_t (*)(int, off_t, int)>("lseek");
    countCall(fd);
    return real(fd, offset, whence);
}

off64_t lseek64(int fd, off64_t offset, int whence)
{
    static const auto real = next<off64_t (*)(int, off64_t, int)>("lseek64");
    countCall(fd);
    return real(fd, offset, whence);
}

int stat(const char *path, struct stat *info)
{
    static const auto real = next<int (*)(const char *, struct stat *)>("stat");
    countCall(path);
    return refusedLook(path) ? -1 : real(path, info);
}

int stat64(const char *path, struct stat64 *info)
{
    static const auto real = next<int (*)(const char *, struct stat64 *)>("stat64");
    countCall(path);
    return refusedLook(path) ? -1 : real(path, info);
}

int fstat(int fd, struct stat *info)
{
    static const auto real = next<int (*)(int, struct stat *)>("fstat");
    countCall(fd);
    return real(fd, info);
}

int fstat64(int fd, struct stat64 *info)
{
    static const auto real = next<int (*)(int, struct stat64 *)>("fstat64");
    countCall(fd);
    return real(fd, info);
}

int statx(int dirfd, const char *path, int flags, unsigned int mask, struct statx *info)
{
    static const auto real = next<int (*)(int, const char *, int, unsigned int, struct statx *)>("statx");
    if (path && !*path && (flags & AT_EMPTY_PATH)) {
        countCall(dirfd);
    } else {
        countCall(path);
        if (dirfd == AT_FDCWD && refusedLook(path))
            return -1;
    }
    return real(dirfd, path, flags, mask, info);
}

int close(int fd)
{
    static const auto real = next<int (*)(int)>("close");
    countCall(fd);
    return real(fd);
}

} // extern "C"
