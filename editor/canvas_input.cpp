/*
 * Acts as the main window's CanvasHost and feeds its canvas to a CanvasController. The canvas's
 * mouse signals and the spray timer's timeout go straight to the controller, with pixel positions
 * turned into floats. An event filter on the canvas and the window turns Delete and Escape into
 * the controller's key calls and reports when the window is deactivated. Each host callback reads
 * or changes one of the window's widgets, or forwards to the window's own method of the same name.
 */
#include "editor/canvas_input.h"

#include "editor/canvas_cursors.h"
#include "editor/colour_model.h"
#include "editor/frm_main.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace editor {

using controls::PictureBox;

CanvasInput::CanvasInput(frmMain &window)
    : QObject(&window)
    , m_window(window)
    , m_controller(core::state(), *this)
{
    // All eight cursors are built once here, so the cursor change on every move only picks one.
    for (int i = 0; i < kCanvasCursorCount; ++i)
        picToolIcon[std::size_t(i)] = makeCanvasCursor(i);

    PictureBox *canvas = window.picIcon;
    // Tracking delivers moves with no button held, which the controller needs for the RGB readout
    // and the cursor choice.
    canvas->setMouseTracking(true);
    // The canvas must be able to take the keyboard focus, or Delete and Escape would not reach
    // this filter while it has it.
    canvas->setFocusPolicy(Qt::StrongFocus);
    connect(canvas, &PictureBox::MouseDown, this,
            [this](int b, int s, int x, int y) { m_controller.picIcon_MouseDown(b, s, float(x), float(y)); });
    connect(canvas, &PictureBox::MouseMove, this,
            [this](int b, int s, int x, int y) { m_controller.picIcon_MouseMove(b, s, float(x), float(y)); });
    connect(canvas, &PictureBox::MouseUp, this,
            [this](int b, int s, int x, int y) { m_controller.picIcon_MouseUp(b, s, float(x), float(y)); });
    connect(window.tmrPoints, &QTimer::timeout, this, [this] { m_controller.tmrPoints_Timer(); });
    canvas->installEventFilter(this);
    // The window is watched too, for keys pressed while it holds the focus and for its
    // deactivation, which stops a running spray.
    window.installEventFilter(this);
}

void CanvasInput::returnFocusFrom(QWidget *w)
{
    // A widget registered here sends the focus back to the canvas whenever it gains it or a button
    // is released over it.
    w->installEventFilter(this);
}

bool CanvasInput::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == m_window.picIcon || watched == &m_window) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Delete) {
                m_controller.picIcon_KeyDown(CanvasController::kKeyDelete, PictureBox::shiftCode(key->modifiers()), key->isAutoRepeat());
                // Returning true consumes the key, so no other handler acts on it as well.
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                m_controller.picIcon_KeyPress(CanvasController::kKeyEscape);
                return true;
            }
        }
        break;
    case QEvent::WindowDeactivate:
        if (watched == &m_window)
            m_controller.windowDeactivated();
        break;
    case QEvent::FocusIn:
    case QEvent::MouseButtonRelease:
        if (watched != m_window.picIcon && watched != &m_window)
            m_window.picIcon->setFocus();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

platform::Colour CanvasInput::buttonColour(int button) const
{
    // The colour model, when the window has one, takes precedence over the two swatch boxes.
    if (m_window.Colours)
        return button == 2 ? m_window.Colours->right() : m_window.Colours->left();
    return (button == 2 ? m_window.picRightButton : m_window.picLeftButton)->backColor();
}

void CanvasInput::setButtonColour(int button, platform::Colour colour)
{
    if (m_window.Colours) {
        if (button == 2)
            m_window.Colours->setRight(colour);
        else
            m_window.Colours->setLeft(colour);
        return;
    }
    (button == 2 ? m_window.picRightButton : m_window.picLeftButton)->setBackColor(colour);
}

float CanvasInput::canvasWidth() const
{
    return float(m_window.picIcon->scaleWidth());
}

float CanvasInput::canvasHeight() const
{
    return float(m_window.picIcon->scaleHeight());
}

platform::Colour CanvasInput::canvasPixel(int x, int y) const
{
    return platform::gdi::getPixel(m_window.picIcon->surface(), x, y);
}

void CanvasInput::setStatusText(const QString &text)
{
    m_window.lblStatus->setText(text);
}

void CanvasInput::setCanvasCursor(int image)
{
    // Clamping means an out-of-range image shows the nearest cursor instead of reading outside the
    // array.
    m_window.picIcon->setCursor(picToolIcon[std::size_t(std::clamp(image, 0, kCanvasCursorCount - 1))]);
}

void CanvasInput::setSprayTimer(bool on)
{
    if (on)
        m_window.tmrPoints->start();
    else
        m_window.tmrPoints->stop();
}

int CanvasInput::heldButtons() const
{
    // This reads the buttons held now, not those of an event, so the spray timer can notice a
    // release the canvas never saw.
    return PictureBox::buttonsCode(QGuiApplication::mouseButtons());
}

bool CanvasInput::windowActive() const
{
    return m_window.isActiveWindow();
}

void CanvasInput::CreateBackup() { m_window.CreateBackup(); }
void CanvasInput::RePaint() { m_window.RePaint(); }
void CanvasInput::PictureChanged() { m_window.PictureChanged(); }
void CanvasInput::DestroyMask() { m_window.DestroyMask(); }
void CanvasInput::ArrangeMask() { m_window.ArrangeMask(); }

} // namespace editor
