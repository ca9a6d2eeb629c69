#pragma once
// Text files in UTF-16LE with their byte-order mark: the form of a language
// file or a settings file that holds any character.

#include <QByteArray>
#include <QString>

namespace testsupport {

inline QByteArray utf16File(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace testsupport
