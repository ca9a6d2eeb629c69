#pragma once
// Writing a whole file at once: the bytes go to a temporary file beside the
// target, which then replaces it by a rename, so a failed write leaves the
// old file exactly as it was.

#include <QString>

#include <cstdint>
#include <span>

namespace platform {

struct WriteResult {
    bool ok = false;
    QString error; // the system's text when ok is false
    explicit operator bool() const { return ok; }
};

WriteResult writeFileAtomically(const QString &path, std::span<const std::uint8_t> bytes);

} // namespace platform
