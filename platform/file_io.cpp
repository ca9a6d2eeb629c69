#include "platform/file_io.h"

#include <QSaveFile>

namespace platform {

WriteResult writeFileAtomically(const QString &path, std::span<const std::uint8_t> bytes)
{
    if (path.isEmpty())
        return {false, QStringLiteral("No file name")};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    const qint64 size = qint64(bytes.size());
    if (file.write(reinterpret_cast<const char *>(bytes.data()), size) != size) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, error};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace platform
