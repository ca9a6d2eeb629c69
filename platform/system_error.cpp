#include "platform/system_error.h"

#include <cstring>

namespace platform {

QString systemErrorText(int error)
{
    char buffer[256];
    // The GNU strerror_r: the text may or may not be in the buffer.
    const char *text = ::strerror_r(error, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

} // namespace platform
