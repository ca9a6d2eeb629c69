#include "effects/frm_palette.h"

#include "platform/controls/placed.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace effects {

using platform::Colour;

namespace {

QPointer<frmPalette> g_instance;

// One channel of a fully saturated colour: n is 0 for red, 8 for green and
// 4 for blue.
int hslChannel(int n, double hue, double light)
{
    const double a = std::min(light, 1.0 - light);
    const double k = std::fmod(double(n) + hue / 30.0, 12.0);
    const double v = light - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    return int(std::nearbyint(v * 255.0));
}

QImage makeField()
{
    QImage img(frmPalette::kFieldWidth, frmPalette::kFieldHeight, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        // Row 65 sits exactly at one half: the pure colours.
        const double light = 1.0 - double(y + 1) / double(img.height() + 1);
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const double hue = double(x) * 360.0 / double(img.width() - 1);
            row[x] = qRgb(hslChannel(0, hue, light), hslChannel(8, hue, light), hslChannel(4, hue, light));
        }
    }
    return img;
}

} // namespace

const QImage &frmPalette::fieldPicture()
{
    static const QImage field = makeField();
    return field;
}

Colour frmPalette::shownColour(int x, int y)
{
    if (x < 0 || y < 0 || x >= kVisibleWidth || y >= kVisibleHeight)
        return platform::gdi::kInvalidColour;
    return platform::fromQRgb(fieldPicture().pixel(x, y));
}

frmPalette *frmPalette::instance()
{
    return g_instance.data();
}

frmPalette *frmPalette::Show(const PaletteTarget &target)
{
    if (!g_instance) {
        g_instance = new frmPalette(target);
        g_instance->Form_Load();
    }
    g_instance->show();
    g_instance->Form_Activate();
    return g_instance.data();
}

frmPalette::frmPalette(const PaletteTarget &target)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_target(target)
{
    setObjectName("frmPalette");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kFieldWidth, kFieldHeight);

    picPalette = new controls::PictureBox(this);
    picPalette->setObjectName("picPalette");
    picPalette->setMouseTracking(true);
    // The box is as large as the window, so the border covers its last two
    // columns and rows; the mask keeps it off the border.
    picPalette->setGeometry(kBorder, kBorder, kFieldWidth, kFieldHeight);
    picPalette->setMask(QRegion(0, 0, kVisibleWidth, kVisibleHeight));
    picPalette->onPaint = [](QPainter &p) { p.drawImage(0, 0, fieldPicture()); };
    picPalette->installEventFilter(this);
    connect(picPalette, &controls::PictureBox::MouseDown, this, &frmPalette::picPalette_MouseDown);
    connect(picPalette, &controls::PictureBox::MouseMove, this, &frmPalette::picPalette_MouseMove);
}

frmPalette::~frmPalette()
{
    if (QWidget::mouseGrabber() == picPalette)
        picPalette->releaseMouse();
}

void frmPalette::Form_Load()
{
    QWidget *strip = m_target.strip.data();
    if (!strip)
        return;
    const QPoint topLeft = strip->mapToGlobal(QPoint(0, 0));
    // The strip's bottom edge, exclusive: the field's last row lies on the
    // strip's last row.
    const int bottom = topLeft.y() + strip->height();
    QRect field(topLeft.x(), bottom - kFieldHeight, kFieldWidth, kFieldHeight);
    // Where that would take it past the screen's edge (a strip near the
    // screen's right edge), it moves as little as it takes to lie on it.
    if (const QScreen *screen = strip->screen())
        field = controls::movedInside(field, screen->availableGeometry());
    move(field.topLeft());
}

void frmPalette::Form_Activate()
{
    // Kept above every other window by its flags; only make sure it shows.
    raise();
}

void frmPalette::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(0, 0, width() - 1, height() - 1);
}

void frmPalette::pickAt(int button, int X, int Y)
{
    if (button != 1 && button != 2)
        return;
    // A hidden or off-screen pixel has no colour to report: keep the colour.
    const Colour c = shownColour(X, Y);
    if (c == platform::gdi::kInvalidColour || !m_target.setColour)
        return;
    m_target.setColour(button, c);
}

void frmPalette::capture()
{
    picPalette->grabMouse();
    QWindow *w = windowHandle();
    m_pointerGrabbed = w && w->setMouseGrabEnabled(true);
}

void frmPalette::picPalette_MouseDown(int Button, int, int X, int Y)
{
    if (m_closing)
        return;
    pickAt(Button, X, Y);
    capture();
}

void frmPalette::picPalette_MouseMove(int Button, int, int X, int Y)
{
    if (m_closing)
        return;
    // The first column and row count as outside: a pointer coming back
    // from the left or the top closes the field there.
    const bool inside = X > 0 && X < kFieldWidth && Y > 0 && Y < kFieldHeight;
    if (!inside) {
        unloadAndRefocus();
        return;
    }
    if (Button == 1 || Button == 2)
        pickAt(Button, X, Y);
    capture();
}

bool frmPalette::eventFilter(QObject *watched, QEvent *event)
{
    // Without a pointer grab the move that leaves the field never reaches
    // us: take the leave itself as that move.
    if (watched == picPalette && event->type() == QEvent::Leave && !m_pointerGrabbed && !m_closing)
        unloadAndRefocus();
    return QWidget::eventFilter(watched, event);
}

void frmPalette::unloadAndRefocus()
{
    m_closing = true;
    if (QWidget::mouseGrabber() == picPalette)
        picPalette->releaseMouse();
    if (QWindow *w = windowHandle())
        w->setMouseGrabEnabled(false);
    m_pointerGrabbed = false;
    if (g_instance == this)
        g_instance = nullptr;
    close();
    if (QWidget *main = m_target.focusBack.data()) {
        main->activateWindow();
        main->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace effects
