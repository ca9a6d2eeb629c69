#pragma once
// Opening a file the user named or picked, for reading. Only a regular
// file (after links) is opened, and it is opened so that nothing can block:
// a FIFO or a device swapped in between the check and the open is caught
// on the open descriptor itself. Everything else is refused.

#include <QString>

class QFile;

namespace platform {

struct ReadOpenResult {
    enum class Status {
        Opened,
        Missing,    // no such file, or it cannot be reached
        NotRegular, // a folder, a FIFO, a socket or a device
        Failed,     // it exists but cannot be opened (permissions, ...)
    };
    Status status = Status::Missing;
    QString error; // the system's text when not opened
    explicit operator bool() const { return status == Status::Opened; }
};

// Opens `path` read-only into `file` when it names a regular file. On
// failure `file` stays closed.
ReadOpenResult openRegularFile(QFile &file, const QString &path);

// True when `path`, links followed, names a regular file. Never opens it.
bool isRegularFile(const QString &path);

} // namespace platform
