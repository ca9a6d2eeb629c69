#pragma once
// The forms runtime's picture box: a back colour, an optional drawing
// surface of its own (the box's drawing context, kept between paints), a
// flat or sunken border, and mouse events in the runtime's terms (button
// 1 left, 2 right, 4 middle; shift 1, ctrl 2, alt 4).

#include "platform/gdi/surface.h"

#include <QWidget>

#include <functional>

namespace controls {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class Border { None, Flat, Sunken };

    explicit PictureBox(QWidget *parent = nullptr);

    platform::Colour backColor() const { return m_backColor; }
    void setBackColor(platform::Colour colour);

    Border border() const { return m_border; }
    void setBorder(Border border);
    int borderWidth() const { return m_border == Border::None ? 0 : (m_border == Border::Flat ? 1 : 2); }
    // The inner size, in pixels: the box's scale width and height.
    int scaleWidth() const { return std::max(0, width() - 2 * borderWidth()); }
    int scaleHeight() const { return std::max(0, height() - 2 * borderWidth()); }

    // Gives the box a drawing surface of its inner size; it is cleared to
    // the back colour whenever the size changes.
    void setHasSurface(bool on);
    // Always the box's current inner size, even before a hidden box got
    // its resize event.
    platform::gdi::Surface &surface()
    {
        fitSurface();
        return m_surface;
    }
    const platform::gdi::Surface &surface() const { return m_surface; }
    // Asks for the box to be shown again; ignored while it is painting.
    void refresh();

    // Extra drawing on top of the surface, for decorative handlers.
    std::function<void(QPainter &)> onPaint;

    static int buttonCode(Qt::MouseButton b);
    static int buttonsCode(Qt::MouseButtons b);
    static int shiftCode(Qt::KeyboardModifiers m);

signals:
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void DblClick();
    // Emitted at the start of every paint, before the surface is shown.
    void Paint();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void fitSurface();

    platform::Colour m_backColor = platform::rgb(192, 192, 192);
    Border m_border = Border::None;
    bool m_hasSurface = false;
    bool m_painting = false;
    platform::gdi::Surface m_surface;
};

} // namespace controls
