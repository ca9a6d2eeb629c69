#pragma once
// A captioned frame that the dialogs show and hide.

#include <QGroupBox>

namespace controls {

class FramePlus : public QGroupBox {
    Q_OBJECT
public:
    explicit FramePlus(const QString &caption, QWidget *parent = nullptr)
        : QGroupBox(caption, parent)
    {
    }
};

} // namespace controls
