#include "editor/canvas_cursors.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace editor {

namespace {

constexpr std::array<QPoint, kCanvasCursorCount> kHotspots = {
    QPoint(15, 16), QPoint(0, 0), QPoint(3, 14), QPoint(3, 13),
    QPoint(0, 15),  QPoint(0, 15), QPoint(2, 4), QPoint(16, 16),
};

// The cross inverts the screen under it, so it shows on any picture: a 1
// in the picture with a 0 in the mask is the inverting pixel.
QCursor crossCursor()
{
    QImage bits(32, 32, QImage::Format_Mono);
    QImage mask(32, 32, QImage::Format_Mono);
    bits.fill(0);
    mask.fill(0);
    const QPoint h = kHotspots[0];
    for (int i = -9; i <= 9; ++i) {
        if (i == 0)
            continue; // the hot pixel itself stays clear, so the target shows
        bits.setPixel(h.x() + i, h.y(), 1);
        bits.setPixel(h.x(), h.y() + i, 1);
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), h.x(), h.y());
}

QImage blank()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

QImage drawPicture(int image)
{
    QImage img = blank();
    QPainter p(&img);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    switch (image) {
    case 1: // eraser block, corner at the top left
        p.drawRect(0, 0, 13, 9);
        p.fillRect(1, 6, 12, 3, Qt::black);
        break;
    case 2: // paint pot pouring, the drip at the left
        p.drawPolygon(QPolygon({{6, 6}, {15, 2}, {19, 12}, {10, 16}}));
        p.drawLine(6, 6, 3, 9);
        p.setBrush(Qt::black);
        p.drawRect(2, 9, 2, 5);
        break;
    case 3: // pipette, the tip at the lower left
        p.drawLine(3, 13, 8, 8);
        p.drawPolygon(QPolygon({{7, 7}, {11, 3}, {13, 5}, {9, 9}}));
        p.setBrush(Qt::black);
        p.drawEllipse(11, 0, 4, 4);
        break;
    case 4: // pencil, the point at the lower left
        p.drawPolygon(QPolygon({{0, 15}, {2, 10}, {12, 0}, {15, 3}, {5, 13}}));
        p.drawLine(2, 10, 5, 13);
        break;
    case 5: // upright brush, the bristles at the lower left
        p.drawRect(4, 0, 3, 8);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({{0, 15}, {3, 9}, {8, 9}, {6, 13}}));
        break;
    case 6: // spray can with its cloud at the top left
        for (const QPoint &d : {QPoint(2, 4), QPoint(0, 1), QPoint(4, 0), QPoint(1, 7), QPoint(5, 5), QPoint(3, 2)})
            p.drawPoint(d);
        p.drawRect(9, 9, 8, 13);
        p.drawRect(11, 6, 4, 3);
        break;
    case 7: { // four-way arrow
        const QPolygon arrow({{16, 2}, {21, 7}, {18, 7}, {18, 14}, {25, 14}, {25, 11}, {30, 16}, {25, 21}, {25, 18},
                              {18, 18}, {18, 25}, {21, 25}, {16, 30}, {11, 25}, {14, 25}, {14, 18}, {7, 18}, {7, 21},
                              {2, 16}, {7, 11}, {7, 14}, {14, 14}, {14, 7}, {11, 7}});
        p.setBrush(QColor(0, 0, 128));
        p.setPen(Qt::white);
        p.drawPolygon(arrow);
        break;
    }
    default:
        break;
    }
    return img;
}

} // namespace

QPoint canvasCursorHotspot(int image)
{
    return kHotspots[std::size_t(std::clamp(image, 0, kCanvasCursorCount - 1))];
}

QCursor makeCanvasCursor(int image)
{
    image = std::clamp(image, 0, kCanvasCursorCount - 1);
    if (image == 0)
        return crossCursor();
    const QPoint h = canvasCursorHotspot(image);
    return QCursor(QPixmap::fromImage(drawPicture(image)), h.x(), h.y());
}

} // namespace editor
