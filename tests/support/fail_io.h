#pragma once
// Drives the preloaded library of fail_io_shim.cpp: while a FailingDisk
// lives, writes (or syncs) of files in its folder fail as on a full disk (or
// a failing one), or the sync of the folder itself fails. Tests skip
// themselves when the library is not preloaded (CTest preloads it; a
// program started by hand does not). NoFreeDescriptor needs no library: a
// file that exists cannot be opened while it lives, even by root.

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace testing_io {

inline bool failingDiskAvailable()
{
    return ::dlsym(RTLD_DEFAULT, "vg_fail_io_loaded") != nullptr;
}

class FailingDisk {
public:
    enum Step { Write, Sync, FolderSync };
    FailingDisk(const QString &folder, Step step) : m_variable(variableOf(step))
    {
        // The library compares with the path the system gives, links resolved.
        ::setenv(m_variable, QFileInfo(folder).canonicalFilePath().toLocal8Bit().constData(), 1);
    }
    ~FailingDisk() { ::unsetenv(m_variable); }
    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;

private:
    static const char *variableOf(Step step)
    {
        switch (step) {
        case Write:
            return "VG_FAIL_WRITE_UNDER";
        case Sync:
            return "VG_FAIL_SYNC_UNDER";
        case FolderSync:
            break;
        }
        return "VG_FAIL_FOLDER_SYNC_UNDER";
    }

    const char *m_variable;
};

// While one lives, every open() fails with EMFILE: the process may hold no
// descriptor beyond those it holds now.
class NoFreeDescriptor {
public:
    NoFreeDescriptor()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        // The lowest free descriptor is the one the next open() would get.
        const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowest < 0)
            return;
        ::close(lowest);
        rlimit none = m_old;
        none.rlim_cur = rlim_t(lowest);
        ::setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &m_old); }
    NoFreeDescriptor(const NoFreeDescriptor &) = delete;
    NoFreeDescriptor &operator=(const NoFreeDescriptor &) = delete;

private:
    rlimit m_old{};
};

} // namespace testing_io
