#pragma once
// Writing a whole file at once: the bytes go to a temporary file beside the
// target, reach the disk, and only then replace the target by a rename. Any
// failed step removes the temporary file and leaves the old file exactly as
// it was.

#include <QString>

#include <cstdint>
#include <span>

namespace platform {

struct WriteResult {
    bool ok = false;
    QString error; // the system's text when ok is false
    explicit operator bool() const { return ok; }
};

// Writes bytes to path through a temporary file in the same folder: every
// byte written, the data synced to the disk, then the rename. A link is
// followed, so the file it names is replaced and the link stays. An existing
// target that is a folder, not a regular file or not writable is refused.
// The new file keeps the old file's permissions (a new one gets 0666 less
// the umask).
WriteResult writeFileAtomically(const QString &path, std::span<const std::uint8_t> bytes);

} // namespace platform
