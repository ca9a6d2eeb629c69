#pragma once
// Windows-1252, the code page language files are written in. Our own table,
// so the result does not depend on the iconv or ICU build of the machine.

#include <QByteArray>
#include <QString>

namespace platform {

// Every byte maps to one character and back: the five bytes that the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control
// characters of the same number, so a file read and written again keeps
// every byte.
QString decodeWindows1252(const QByteArray &bytes);

// Characters outside the code page become '?', one per code point.
QByteArray encodeWindows1252(const QString &text);

} // namespace platform
