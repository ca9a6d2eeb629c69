/*
 * Draws the box each paint by filling the back colour, showing the optional surface inside the
 * border, drawing the border, then the onPaint extra. The surface follows the inner size through
 * fitSurface, called on resize, border change and on access. Mouse events are passed on as signals
 * with runtime button and shift codes and inner coordinates.
 */
#include "platform/controls/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace controls {

using platform::gdi::Brush;

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    // Every paint fills the whole rect, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setBackColor(platform::Colour colour)
{
    // Only the low 24 bits are kept.
    m_backColor = colour & 0x00FFFFFF;
    update();
}

void PictureBox::setBorder(Border border)
{
    m_border = border;
    // The border width changes the inner size, so the surface is refitted.
    fitSurface();
    update();
}

void PictureBox::setHasSurface(bool on)
{
    m_hasSurface = on;
    fitSurface();
}

void PictureBox::fitSurface()
{
    if (!m_hasSurface) {
        m_surface = {};
        return;
    }
    // An unchanged size keeps what was drawn; any other size starts a new surface, e.g. a 100 by
    // 50 box with a sunken border gets a 96 by 46 one.
    if (m_surface.width() == scaleWidth() && m_surface.height() == scaleHeight())
        return;
    m_surface = platform::gdi::Surface(scaleWidth(), scaleHeight());
    platform::gdi::fillRect(m_surface, m_surface.rect(), Brush::solid(m_backColor));
}

void PictureBox::refresh()
{
    // Paint handlers calling refresh would otherwise queue paint after paint.
    if (!m_painting)
        update();
}

void PictureBox::resizeEvent(QResizeEvent *)
{
    fitSurface();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    m_painting = true;
    // Emitted first, so drawing done in the handler shows in this same paint.
    emit Paint();
    m_painting = false;

    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgb(platform::toQRgb(m_backColor)));
    const int b = borderWidth();
    if (m_hasSurface && !m_surface.isNull())
        p.drawImage(b, b, m_surface.constImage());
    if (m_border == Border::Flat) {
        p.setPen(Qt::black);
        p.drawRect(0, 0, width() - 1, height() - 1);
    } else if (m_border == Border::Sunken) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(width() - 1, 1, width() - 1, height() - 1);
        p.drawLine(1, height() - 1, width() - 1, height() - 1);
    }
    // Drawn last, over the surface and the border.
    if (onPaint)
        onPaint(p);
}

int PictureBox::buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int PictureBox::buttonsCode(Qt::MouseButtons b)
{
    // Left and middle held give 1 | 4 = 5.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int PictureBox::shiftCode(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

namespace {
// Event positions in the box's inner (scale) coordinates, as whole pixels.
QPoint innerPos(const QMouseEvent *e, int border)
{
    const QPointF p = e->position();
    // Floor keeps a position just left of the border negative: x 1.5 with a 2 px border gives -1.
    return {int(std::floor(p.x())) - border, int(std::floor(p.y())) - border};
}
} // namespace

void PictureBox::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = innerPos(e, borderWidth());
    emit MouseDown(buttonCode(e->button()), shiftCode(e->modifiers()), p.x(), p.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = innerPos(e, borderWidth());
    emit MouseMove(buttonsCode(e->buttons()), shiftCode(e->modifiers()), p.x(), p.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = innerPos(e, borderWidth());
    emit MouseUp(buttonCode(e->button()), shiftCode(e->modifiers()), p.x(), p.y());
}

// The second press of a double-click is reported as the double-click
// alone; its release still comes as MouseUp.
void PictureBox::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press gives no MouseDown.
    emit DblClick();
}

} // namespace controls
