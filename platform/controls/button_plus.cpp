#include "platform/controls/button_plus.h"

namespace controls {

ButtonPlus::ButtonPlus(QWidget *parent)
    : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::TabFocus);
    // The program alone decides the pressed state; a click only reports.
    connect(this, &QToolButton::toggled, this, [this](bool) {
        QSignalBlocker block(this);
        setChecked(m_pressed);
    });
}

void ButtonPlus::setPressed(bool down)
{
    m_pressed = down;
    QSignalBlocker block(this);
    setChecked(down);
}

} // namespace controls
