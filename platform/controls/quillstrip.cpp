/*
 * Paints a fixed tool bar itself instead of using child buttons. itemRect lays items out from a
 * 3-pixel margin, adding 24 pixels per button and 8 per separator, and itemAt hit-tests by walking
 * those rectangles. paintEvent draws the scheme's gradient, separator lines, the hover or pressed
 * highlight, and each 16-pixel picture, which itemPicture renders with QPainter into a transparent
 * image. The mouse handlers keep m_hot and m_pressed, and the release handler emits ButtonClick
 * only over the item pressed.
 */
#include "platform/controls/quillstrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace controls {

namespace {

constexpr int kLeftMargin = 3;
constexpr int kPictureSize = 16;

// A plain page with its top-right corner folded.
void drawPage(QPainter &p, int x, int y, int w, int h)
{
    // The top-right corner is cut 4 pixels in, and the two lines below draw the fold's inner
    // edges.
    QPolygon page;
    page << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h)
         << QPoint(x, y + h);
    p.setPen(QColor(70, 70, 70));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.drawLine(x + w - 4, y, x + w - 4, y + 4);
    p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

void drawLines(QPainter &p, int x, int y, int w, int count)
{
    p.setPen(QColor(120, 140, 190));
    for (int i = 0; i < count; ++i)
        p.drawLine(x, y + 2 * i, x + w, y + 2 * i);
}

void drawMagnifier(QPainter &p, bool plus)
{
    // The handle is drawn first so that the lens drawn after it covers its inner end.
    p.setPen(QPen(QColor(90, 60, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(10, 10, 14, 14);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(215, 235, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 10, 10));
    p.setPen(QPen(QColor(0, 0, 0), 1.5));
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (plus)
        p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

void drawPicture(QPainter &p, int item)
{
    // Every button number has its own case; any other number draws nothing.
    switch (item) {
    case 1: // new picture
        drawPage(p, 3, 1, 10, 14);
        break;
    case 2: { // open
        p.setPen(QColor(120, 90, 20));
        p.setBrush(QColor(250, 210, 90));
        p.drawRect(1, 4, 12, 10);
        p.drawRect(1, 2, 5, 2);
        p.setBrush(QColor(255, 235, 140));
        QPolygon front;
        front << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 14) << QPoint(1, 14);
        p.drawPolygon(front);
        break;
    }
    case 3: // save
        p.setPen(QColor(20, 30, 80));
        p.setBrush(QColor(50, 80, 170));
        p.drawRect(1, 1, 14, 14);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(4, 9, 8, 6);
        break;
    case 5: // copy
        drawPage(p, 1, 1, 8, 10);
        drawPage(p, 6, 5, 8, 10);
        drawLines(p, 8, 9, 4, 3);
        break;
    case 6: // cut
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.drawLine(QPointF(4, 1), QPointF(10, 10));
        p.drawLine(QPointF(11, 1), QPointF(5, 10));
        p.setPen(QPen(QColor(180, 20, 20), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 10, 5, 5));
        p.drawEllipse(QRectF(9.5, 10, 5, 5));
        break;
    case 7: // paste
        p.setPen(QColor(90, 60, 20));
        p.setBrush(QColor(190, 140, 70));
        p.drawRect(1, 2, 10, 13);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(4, 1, 4, 3);
        drawPage(p, 6, 6, 9, 9);
        break;
    case 8: { // undo
        QPainterPath arc;
        arc.moveTo(4, 6);
        arc.cubicTo(10, 2, 16, 8, 11, 14);
        p.setPen(QPen(QColor(30, 70, 160), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 70, 160));
        QPolygon head;
        head << QPoint(1, 6) << QPoint(7, 2) << QPoint(7, 10);
        p.drawPolygon(head);
        break;
    }
    case 10: { // import a picture
        p.setPen(QColor(60, 60, 60));
        p.setBrush(QColor(150, 200, 250));
        p.drawRect(1, 1, 12, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 40));
        QPolygon hill;
        hill << QPoint(2, 11) << QPoint(6, 5) << QPoint(10, 11);
        p.drawPolygon(hill);
        p.setBrush(QColor(240, 200, 0));
        p.drawEllipse(9, 3, 3, 3);
        p.setPen(QPen(QColor(0, 120, 0), 2));
        p.drawLine(13, 9, 13, 15);
        p.drawLine(10, 12, 13, 15);
        break;
    }
    case 11: // extract an icon
        p.setPen(QColor(60, 60, 60));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(1, 5, 10, 10);
        p.setBrush(QColor(230, 70, 40));
        p.drawRect(7, 1, 8, 8);
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(9, 5, 13, 5);
        break;
    case 13: // zoom in
        drawMagnifier(p, true);
        break;
    case 14: // zoom out
        drawMagnifier(p, false);
        break;
    case 16: // print
        drawPage(p, 4, 1, 8, 6);
        p.setPen(QColor(50, 50, 50));
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(1, 7, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 11, 8, 4);
        p.setPen(QColor(0, 170, 0));
        p.drawPoint(13, 9);
        break;
    case 18: // the web site
        p.setPen(QColor(20, 60, 120));
        p.setBrush(QColor(90, 160, 230));
        p.drawEllipse(1, 1, 14, 14);
        p.setBrush(QColor(60, 160, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(4, 3, 5, 4);
        p.drawEllipse(8, 8, 4, 5);
        break;
    case 19: { // help
        p.setPen(QColor(20, 40, 120));
        p.setBrush(QColor(40, 90, 200));
        p.drawEllipse(1, 1, 14, 14);
        QFont f;
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(1, 1, 15, 15), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    default:
        break;
    }
}

} // namespace

Quillstrip::Quillstrip(QWidget *parent)
    : QWidget(parent)
{
    // The height is fixed because itemRect centres the buttons within kHeight.
    setFixedHeight(kHeight);
    // Tracking makes moves with no button held reach mouseMoveEvent, which drives the hover
    // highlight.
    setMouseTracking(true);
}

void Quillstrip::setColorScheme(int scheme)
{
    if (scheme < 0 || scheme >= kSchemeCount)
        return;
    m_scheme = scheme;
    update();
}

QuillstripColours Quillstrip::schemeColours(int scheme, const QPalette &palette)
{
    switch (scheme) {
    case Blue:
        return {QColor(227, 239, 255), QColor(123, 164, 224), QColor(59, 97, 156),
                QColor(255, 244, 204), QColor(0, 0, 128), QColor(254, 145, 78)};
    case Grey:
        return {QColor(243, 243, 247), QColor(190, 190, 206), QColor(124, 124, 148),
                QColor(255, 238, 194), QColor(75, 75, 111), QColor(254, 128, 62)};
    case Green:
        return {QColor(244, 247, 222), QColor(176, 196, 140), QColor(96, 119, 107),
                QColor(255, 238, 194), QColor(63, 93, 56), QColor(254, 128, 62)};
    case Flat:
        return {QColor(247, 246, 243), QColor(247, 246, 243), QColor(166, 166, 166),
                QColor(193, 210, 238), QColor(49, 106, 197), QColor(152, 181, 226)};
    case Yellow:
        return {QColor(255, 246, 200), QColor(240, 200, 64), QColor(90, 70, 0),
                QColor(255, 255, 255), QColor(0, 0, 0), QColor(200, 150, 0)};
    // Any value outside the five fixed schemes falls here, not only Automatic. Both the hot fill
    // and the pressed fill are lightened highlight colours.
    default: // Automatic
        return {palette.color(QPalette::Light), palette.color(QPalette::Button),
                palette.color(QPalette::Mid), palette.color(QPalette::Highlight).lighter(170),
                palette.color(QPalette::Highlight), palette.color(QPalette::Highlight).lighter(130)};
    }
}

bool Quillstrip::isSeparator(int item)
{
    return item == 4 || item == 9 || item == 12 || item == 15 || item == 17;
}

QRect Quillstrip::itemRect(int item)
{
    // An out-of-range number gives an empty rectangle, which contains no point.
    if (item < 1 || item > kItemCount)
        return {};
    int x = kLeftMargin;
    // x adds up the widths of the items before this one. For item 5, three buttons and one
    // separator give 3 + 72 + 8 = 83. Every item's y is (29 - 24) / 2 = 2.
    for (int i = 1; i < item; ++i)
        x += isSeparator(i) ? kSeparatorWidth : kButtonSize;
    const int w = isSeparator(item) ? kSeparatorWidth : kButtonSize;
    return QRect(x, (kHeight - kButtonSize) / 2, w, kButtonSize);
}

int Quillstrip::itemAt(const QPoint &pos)
{
    // The rectangles do not overlap, so at most one matches. Separators are returned too, and the
    // mouse handlers turn them into 0.
    for (int item = 1; item <= kItemCount; ++item) {
        if (itemRect(item).contains(pos))
            return item;
    }
    return 0;
}

QPixmap Quillstrip::itemPicture(int item)
{
    if (item < 1 || item > kItemCount || isSeparator(item))
        return {};
    // Each call makes a new image, so every paint renders all the pictures again.
    QImage img(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawPicture(p, item);
    p.end();
    return QPixmap::fromImage(img);
}

void Quillstrip::paintEvent(QPaintEvent *)
{
    const QuillstripColours c = schemeColours(m_scheme, palette());
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, c.top);
    g.setColorAt(1, c.bottom);
    p.fillRect(rect(), g);
    p.setPen(c.border);
    p.drawLine(0, height() - 1, width(), height() - 1);

    for (int item = 1; item <= kItemCount; ++item) {
        const QRect r = itemRect(item);
        if (isSeparator(item)) {
            p.setPen(c.border);
            p.drawLine(r.center().x(), r.top() + 3, r.center().x(), r.bottom() - 3);
            continue;
        }
        // A button shows down only while the mouse is still over the item pressed. Dragged off it,
        // the item shows plain, and no other item lights up while a press is held.
        const bool down = item == m_pressed && item == m_hot;
        if (down || (item == m_hot && m_pressed == 0)) {
            p.setPen(c.hotBorder);
            p.setBrush(down ? c.pressedFill : c.hotFill);
            // The rectangle is shrunk by one so the outline falls inside the item's 24 pixels.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        // (24 - 16) / 2 = 4 centres the picture in the button.
        const int inset = (kButtonSize - kPictureSize) / 2;
        p.drawPixmap(r.left() + inset, r.top() + inset, itemPicture(item));
    }
}

void Quillstrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int item = itemAt(event->position().toPoint());
    // A press on a separator, a margin or the space past the last item records 0, so no click can
    // follow it.
    m_pressed = isSeparator(item) ? 0 : item;
    // The pressed item is made hot as well, so it paints down at once.
    m_hot = m_pressed;
    update();
}

void Quillstrip::mouseMoveEvent(QMouseEvent *event)
{
    const int item = itemAt(event->position().toPoint());
    const int hot = isSeparator(item) ? 0 : item;
    // The bar repaints only when the hot item changes.
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
}

void Quillstrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int pressed = m_pressed;
    // The press is cleared before the signal, so the repaint shows the button up.
    m_pressed = 0;
    update();
    // Like a button: the click counts only when released over the item it
    // went down on.
    if (pressed != 0 && itemAt(event->position().toPoint()) == pressed)
        emit ButtonClick(pressed);
}

void Quillstrip::leaveEvent(QEvent *)
{
    // Leaving clears the hover but not the press, so a held item paints down again once the mouse
    // is back over it.
    m_hot = 0;
    update();
}

} // namespace controls
