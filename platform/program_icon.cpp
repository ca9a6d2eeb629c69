/*
 * Paints the program's icon at run time into a transparent 32 x 32 image, then wraps it as a
 * QIcon.
 */
#include "platform/program_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace platform {

QIcon programIcon()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(3, 3, 26, 26, QColor(255, 255, 255));
    p.setPen(QColor(40, 40, 120));
    p.drawRect(3, 3, 25, 25);
    // Four 4-pixel squares climbing right and up, with hues 0, 80, 160 and 240.
    for (int i = 0; i < 4; ++i)
        p.fillRect(6 + 5 * i, 20 - 3 * i, 4, 4, QColor::fromHsv(i * 80, 220, 230));
    p.setPen(QPen(QColor(200, 120, 20), 3));
    p.drawLine(26, 6, 12, 20);
    return QIcon(QPixmap::fromImage(img));
}

} // namespace platform
