#pragma once
// Choosing a menu item as a user does: a click on the menu's title in the
// menu bar, a click on each submenu on the way, then one on the item.

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <initializer_list>

namespace testing_menus {

// `menus` runs from the top-level menu to the one that holds `item`. The
// window must be shown. Answers whether every step found its target.
inline bool clickMenuItem(QMainWindow &window, std::initializer_list<QMenu *> menus, QAction *item)
{
    QMenuBar *bar = window.menuBar();
    QWidget *from = bar;
    QRect at;
    for (QMenu *menu : menus) {
        at = from == bar ? bar->actionGeometry(menu->menuAction())
                         : static_cast<QMenu *>(from)->actionGeometry(menu->menuAction());
        if (!at.isValid())
            return false;
        QTest::mouseClick(from, Qt::LeftButton, {}, at.center());
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
            return false;
        from = menu;
    }
    auto *holder = static_cast<QMenu *>(from);
    at = holder->actionGeometry(item);
    if (from == bar || !at.isValid())
        return false;
    QTest::mouseClick(holder, Qt::LeftButton, {}, at.center());
    return true;
}

} // namespace testing_menus
