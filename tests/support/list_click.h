#pragma once
// Choosing a row of a list as a user does: a press and release (or a double
// click) of the left button, or the one given, on the row's rectangle in the
// list's viewport.

#include <QListWidget>
#include <QTest>

#include <optional>

namespace testsupport {

// The centre of the row of that text, scrolled into view; nothing when the
// list has no such row.
inline std::optional<QPoint> rowCentre(QListWidget &list, const QString &text)
{
    const auto found = list.findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return std::nullopt;
    list.scrollToItem(found.first());
    return list.visualItemRect(found.first()).center();
}

// False when the list has no row of that text.
inline bool clickRow(QListWidget &list, const QString &text, Qt::MouseButton button = Qt::LeftButton)
{
    const auto at = rowCentre(list, text);
    if (at)
        QTest::mouseClick(list.viewport(), button, {}, *at);
    return at.has_value();
}

inline bool doubleClickRow(QListWidget &list, const QString &text, Qt::MouseButton button = Qt::LeftButton)
{
    const auto at = rowCentre(list, text);
    if (at)
        QTest::mouseDClick(list.viewport(), button, {}, *at);
    return at.has_value();
}

} // namespace testsupport
