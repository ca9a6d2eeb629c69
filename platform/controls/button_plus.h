#pragma once
// The push button every window uses, with a "pressed" state the tool
// buttons keep down while their tool is chosen.

#include <QToolButton>

namespace controls {

class ButtonPlus : public QToolButton {
    Q_OBJECT
public:
    explicit ButtonPlus(QWidget *parent = nullptr);

    bool pressed() const { return isChecked(); }
    void setPressed(bool down);

private:
    bool m_pressed = false;
};

} // namespace controls
