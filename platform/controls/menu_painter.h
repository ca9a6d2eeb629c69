#pragma once
// Paints a window's menu bar and all its menus, submenus made later
// included, in one of two looks: 0 a flat look with a plain grey gutter,
// 1 a blue gradient gutter and a warm highlight.

#include <QObject>
#include <QPointer>
#include <QProxyStyle>

#include <memory>
#include <vector>

class QMenu;
class QMenuBar;

namespace controls {

class MenuLookStyle : public QProxyStyle {
    Q_OBJECT
public:
    MenuLookStyle();

    int look() const { return m_look; }
    void setLook(int look) { m_look = look; }

    // The colours of a look: gutter left and right, the highlighted item's
    // fill and border, the menu's frame.
    struct Colours {
        QColor gutterLeft, gutterRight, highlight, highlightBorder, frame, background;
    };
    static Colours colours(int look);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    int m_look = 1;
};

class MenuPainter : public QObject {
    Q_OBJECT
public:
    static constexpr int kLookFlat = 0;
    static constexpr int kLookGradient = 1;

    explicit MenuPainter(QMenuBar *bar, QObject *parent = nullptr);
    ~MenuPainter() override;

    int menuLook() const { return m_style->look(); }
    // Values other than 0 and 1 are refused: the look stays as it was.
    void setMenuLook(int look);
    QStyle *style() const { return m_style.get(); }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hook(QMenu *menu);

    std::unique_ptr<MenuLookStyle> m_style;
    QPointer<QMenuBar> m_bar;
    std::vector<QPointer<QMenu>> m_menus;
};

} // namespace controls
