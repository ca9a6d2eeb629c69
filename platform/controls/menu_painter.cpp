/*
 * Paints a menu bar and its menus through one proxy style that the painter owns and hands, as a
 * raw pointer, to the bar and to every menu reached through their actions, submenus included.
 * Menus added or attached later are picked up by the event filter on the bar and on each hooked
 * menu. The painter keeps guarded pointers to the widgets it styled, so that a look change can
 * repaint them and its destructor can hand them back to the application's style before the style
 * object is freed.
 */
#include "platform/controls/menu_painter.h"

#include <QActionEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace controls {

namespace {

constexpr int kGutterWidth = 24;

QColor barColour(int look)
{
    // Any look other than the flat one gets the gradient look's bar colour.
    return look == MenuPainter::kLookFlat ? QColor(239, 237, 226) : QColor(196, 218, 250);
}

} // namespace

MenuLookStyle::MenuLookStyle() = default;

MenuLookStyle::Colours MenuLookStyle::colours(int look)
{
    // As in barColour, a look other than the flat one falls to the gradient set, so a value put in
    // through setLook directly still paints.
    if (look == MenuPainter::kLookFlat)
        return {QColor(238, 237, 229), QColor(238, 237, 229), QColor(193, 210, 238), QColor(49, 106, 197),
                QColor(138, 134, 122), QColor(252, 252, 249)};
    return {QColor(227, 239, 255), QColor(135, 173, 228), QColor(255, 238, 194), QColor(0, 0, 128),
            QColor(0, 45, 150), QColor(246, 246, 246)};
}

void MenuLookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const Colours c = colours(m_look);
    switch (element) {
    case PE_PanelMenu:
        painter->fillRect(option->rect, c.background);
        return;
    case PE_FrameMenu:
        painter->save();
        painter->setPen(c.frame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void MenuLookStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const Colours c = colours(m_look);
    const QRect r = item->rect;
    // A selected but disabled item gets no highlight.
    const bool active = (item->state & State_Selected) && (item->state & State_Enabled);

    switch (element) {
    case CE_MenuItem: {
        painter->save();
        painter->fillRect(r, c.background);
        // Clamped so that an item narrower than the gutter is not painted past its right edge.
        const QRect gutter(r.left(), r.top(), std::min(kGutterWidth, r.width()), r.height());
        QLinearGradient g(gutter.topLeft(), gutter.topRight());
        g.setColorAt(0, c.gutterLeft);
        g.setColorAt(1, c.gutterRight);
        painter->fillRect(gutter, g);
        // A separator stops here: a rule from 4 px past the gutter to the right edge, with no
        // highlight and no base drawing.
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            painter->setPen(c.frame);
            const int y = r.center().y();
            painter->drawLine(gutter.right() + 4, y, r.right(), y);
            painter->restore();
            return;
        }
        if (active) {
            painter->setPen(c.highlightBorder);
            painter->setBrush(c.highlight);
            painter->drawRect(r.adjusted(1, 0, -2, -1));
        }
        painter->restore();
        // The text, shortcut, check mark and arrow as the base style draws
        // them, on our background.
        QStyleOptionMenuItem plain = *item;
        // Cleared so that the base style draws the item as unselected and does not paint its own
        // highlight over ours.
        plain.state &= ~State_Selected;
        QProxyStyle::drawControl(element, &plain, painter, widget);
        return;
    }
    case CE_MenuBarEmptyArea:
        painter->fillRect(r, barColour(m_look));
        return;
    case CE_MenuBarItem: {
        QStyleOptionMenuItem plain = *item;
        plain.palette.setColor(QPalette::Window, barColour(m_look));
        // The base style draws the bar item plain on the bar colour; the highlight border is then
        // drawn over it.
        plain.state &= ~(State_Selected | State_Sunken);
        QProxyStyle::drawControl(element, &plain, painter, widget);
        if (active) {
            painter->save();
            painter->setPen(c.highlightBorder);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            painter->restore();
        }
        return;
    }
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

MenuPainter::MenuPainter(QMenuBar *bar, QObject *parent)
    : QObject(parent)
    , m_style(std::make_unique<MenuLookStyle>())
    , m_bar(bar)
{
    // With no bar the painter styles nothing and hooks no menu.
    if (!bar)
        return;
    bar->setStyle(m_style.get());
    bar->installEventFilter(this);
    for (QAction *a : bar->actions()) {
        if (QMenu *m = a->menu())
            hook(m);
    }
}

MenuPainter::~MenuPainter()
{
    // Widgets that outlive us go back to the application's style, so none
    // is left pointing at ours.
    if (m_bar && m_bar->style() == m_style.get())
        m_bar->setStyle(nullptr);
    for (const QPointer<QMenu> &m : m_menus) {
        if (m && m->style() == m_style.get())
            m->setStyle(nullptr);
    }
}

void MenuPainter::setMenuLook(int look)
{
    if (look != kLookFlat && look != kLookGradient)
        return;
    m_style->setLook(look);
    if (m_bar)
        m_bar->update();
    for (const QPointer<QMenu> &m : m_menus) {
        if (m)
            m->update();
    }
}

void MenuPainter::hook(QMenu *menu)
{
    if (!menu)
        return;
    // Dead entries are dropped first, so the list does not keep growing with menus that were
    // deleted.
    std::erase_if(m_menus, [](const QPointer<QMenu> &m) { return m.isNull(); });
    // A menu reached twice, through two actions, is styled and filtered once, and the recursion
    // stops there.
    for (const QPointer<QMenu> &m : m_menus) {
        if (m == menu)
            return;
    }
    m_menus.emplace_back(menu);
    menu->setStyle(m_style.get());
    menu->installEventFilter(this);
    for (QAction *a : menu->actions()) {
        if (QMenu *sub = a->menu())
            hook(sub);
    }
}

bool MenuPainter::eventFilter(QObject *watched, QEvent *event)
{
    // Menus and submenus added after us, such as ones rebuilt at run time,
    // take the look as soon as they are added.
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged) {
        // Both event types carry a QActionEvent; ActionChanged also catches an action given its
        // menu after it was added.
        if (QAction *a = static_cast<QActionEvent *>(event)->action()) {
            if (QMenu *m = a->menu())
                hook(m);
        }
    }
    // Events are only watched, never consumed.
    return QObject::eventFilter(watched, event);
}

} // namespace controls
