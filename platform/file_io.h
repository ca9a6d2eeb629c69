#pragma once
// Writing a whole file at once: the bytes go to a temporary file beside the
// target, reach the disk, and only then replace the target by a rename,
// which is itself made to reach the disk. Any failed step before the rename
// removes the temporary file and leaves the old file exactly as it was.

#include <QString>

#include <cstdint>
#include <span>

namespace platform {

struct WriteResult {
    bool ok = false;
    QString error; // the reason (the system's text) when ok is false
    explicit operator bool() const { return ok; }
};

// Writes bytes to path through a temporary file in the same folder: every
// byte written, the data synced to the disk, the rename, then the folder
// synced, so that a write reported done survives a power loss. A failed
// folder sync is reported although the new file is in place. A link is
// followed, so the file it names is replaced and the link stays. An existing
// target that is a folder, not a regular file or not writable is refused.
// The new file keeps the old file's permissions (a new one gets 0666 less
// the umask). The temporary file has a short hidden name (".vg-" and six
// letters), so a target of any valid length can be written and what a
// crash leaves behind stays out of the user's file lists.
WriteResult writeFileAtomically(const QString &path, std::span<const std::uint8_t> bytes);

} // namespace platform
