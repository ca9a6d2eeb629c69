/*
 * Removes C0 controls other than tab, and the bidirectional formatting marks, from outside text;
 * shownName then turns tabs into blanks.
 */
#include "platform/shown_text.h"

namespace platform {

QString withoutControls(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        // Tab is below 0x20, so it needs its own exception.
        return (u < 0x20 && u != u'\t') || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    });
    return text;
}

QString shownName(const QString &name)
{
    QString shown = withoutControls(name);
    shown.replace(u'\t', u' ');
    return shown;
}

} // namespace platform
