#pragma once
// Choosing a row of a list as a user does: a press and release of the left
// button (or the one given) on the row's rectangle in the list's viewport.

#include <QListWidget>
#include <QTest>

namespace testsupport {

// False when the list has no row of that text.
inline bool clickRow(QListWidget &list, const QString &text, Qt::MouseButton button = Qt::LeftButton)
{
    const auto found = list.findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list.scrollToItem(found.first());
    QTest::mouseClick(list.viewport(), button, {}, list.visualItemRect(found.first()).center());
    return true;
}

} // namespace testsupport
