#pragma once
// Controls placed as a window's design places them: under their design
// name, which the language files and the tests find them by, and at their
// design geometry.

#include "platform/controls/button_plus.h"

#include <QLabel>
#include <QRect>
#include <QString>

namespace controls {

template <typename Control>
Control *placed(Control *control, const char *name, const QRect &geometry)
{
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(geometry);
    return control;
}

// A label: its text is shown as plain text, never as markup.
inline QLabel *plainLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *label = placed(new QLabel(text, parent), name, geometry);
    label->setTextFormat(Qt::PlainText);
    return label;
}

inline ButtonPlus *designButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = placed(new ButtonPlus(parent), name, geometry);
    button->setText(caption);
    return button;
}

} // namespace controls
