#include "platform/controls/quillstrip.h"

#include <QPainter>

#include <algorithm>

namespace controls {

Quillstrip::Quillstrip(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
}

void Quillstrip::setColorScheme(int scheme)
{
    m_scheme = std::clamp(scheme, 0, 5);
    update();
}

void Quillstrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, palette().color(QPalette::Light));
    g.setColorAt(1, palette().color(QPalette::Button));
    p.fillRect(rect(), g);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace controls
