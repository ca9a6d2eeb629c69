#pragma once
// Opening a file the user named or picked, for reading. Only a regular
// file (after links) is opened, and it is opened so that nothing can block:
// a FIFO or a device swapped in between the check and the open is caught
// on the open descriptor itself. Everything else is refused.

#include <QByteArray>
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

struct FileReadResult {
    enum class Status {
        Read,
        Missing,
        NotRegular,
        Failed,   // cannot be opened or read (permissions, an I/O error)
        TooLarge, // holds more than the limit
    };
    Status status = Status::Missing;
    QByteArray bytes; // the whole file when read
    QString error;    // the system's text when it has one
    explicit operator bool() const { return status == Status::Read; }
};

// The whole of the regular file `path`, opened as openRegularFile opens it,
// when it holds at most `limit` bytes. The size the system reports is not
// trusted: files in /proc report 0 or a guess and hold far more, so the
// read itself stops one byte past the limit.
FileReadResult readRegularFile(const QString &path, qint64 limit);

// The rest of an open file, by the same rule: at most `limit` bytes, one
// more read to tell that there are more, whatever its size says.
FileReadResult readAtMost(QFile &file, qint64 limit);

// What a message says of a file it could not read: its name (as shownName()
// shows it), and on the next line why.
QString cannotReadText(const QString &name, const QString &reason);

// Why a file over `limit` bytes was not read, as cannotReadText() gives it:
// too large, and the limit. The system's "File too large" tells neither
// that the limit is ours nor what it is.
QString tooLargeReason(qint64 limit);

} // namespace platform
