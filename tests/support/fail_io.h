#pragma once
// Drives the preloaded library of fail_io_shim.cpp: while a FailingDisk
// lives, writes (or syncs) of files in its folder fail as on a full disk (or
// a failing one), the sync of the folder itself fails, files in it cannot
// be opened, as if their permissions kept us out, or they cannot even be
// looked at (stat), as in a folder we may not enter (even as root).
// A FileCalls counts the calls made on the files of its folder.
// Tests skip themselves when the library is not preloaded (CTest preloads
// it; a program started by hand does not).

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>
#include <cstdlib>

namespace testing_io {

inline bool failingDiskAvailable()
{
    return ::dlsym(RTLD_DEFAULT, "vg_fail_io_loaded") != nullptr;
}

class FailingDisk {
public:
    enum Step { Write, Sync, FolderSync, Open, Enter };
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
            return "VG_FAIL_FOLDER_SYNC_UNDER";
        case Enter:
            return "VG_FAIL_ENTER_UNDER";
        case Open:
            break;
        }
        return "VG_FAIL_OPEN_UNDER";
    }

    const char *m_variable;
};

// While it lives, the calls that open, read, seek, stat or close a file in
// `folder` are counted.
class FileCalls {
public:
    explicit FileCalls(const QString &folder)
        : m_count(reinterpret_cast<long (*)()>(::dlsym(RTLD_DEFAULT, "vg_file_calls")))
    {
        ::setenv("VG_COUNT_CALLS_UNDER", QFileInfo(folder).canonicalFilePath().toLocal8Bit().constData(), 1);
        m_start = count();
    }
    ~FileCalls() { ::unsetenv("VG_COUNT_CALLS_UNDER"); }
    FileCalls(const FileCalls &) = delete;
    FileCalls &operator=(const FileCalls &) = delete;

    // The calls made since it was made.
    long made() const { return count() - m_start; }

private:
    long count() const { return m_count ? m_count() : 0; }

    long (*m_count)();
    long m_start = 0;
};

} // namespace testing_io
