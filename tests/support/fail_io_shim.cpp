// A preloaded library that makes the disk refuse, for the tests of what a
// failed save leaves behind. It stands between the program and the C
// library's write(), fsync() and fdatasync(): for a descriptor whose file
// lies in the folder named by VG_FAIL_WRITE_UNDER, write() fails with
// ENOSPC (a full disk); for one in the folder named by VG_FAIL_SYNC_UNDER,
// fsync() and fdatasync() fail with EIO. Without those variables it only
// passes the calls on.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool underFolderOf(const char *variable, int fd)
{
    const char *folder = std::getenv(variable);
    if (!folder || !*folder)
        return false;
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    const std::string prefix = std::string(folder) + '/';
    return std::strncmp(path, prefix.c_str(), prefix.size()) == 0;
}

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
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
    return syncOrFail(real, fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    return syncOrFail(real, fd);
}

} // extern "C"
