#include "editor/canvas_controller.h"

#include "editor/tools_freehand.h"
#include "editor/tools_selection.h"
#include "editor/tools_shapes.h"
#include "editor/tools_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace editor {

using namespace platform::gdi;

namespace {

// Positions far outside the canvas still give a usable cell; a canvas of
// no size gives no sensible cell at all, so everything falls on cell 0.
int safeInt(float v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, -1.0e6f, 1.0e6f));
}

int toCell(float pos, float size)
{
    const float cell = size / 32.0f;
    return safeInt(std::floor(pos / cell));
}

int rounded(float v)
{
    return safeInt(std::nearbyint(v));
}

// The pen and brush of one event, selected into the picture for the tool's
// drawing and put back before the event returns.
class EventObjects {
public:
    EventObjects(Surface &s, platform::Colour c)
        : m_surface(s)
        , m_pen(s.pen)
        , m_brush(s.brush)
    {
        s.pen = Pen::solid(c);
        s.brush = Brush::solid(c);
    }
    ~EventObjects()
    {
        m_surface.pen = m_pen;
        m_surface.brush = m_brush;
    }
    EventObjects(const EventObjects &) = delete;
    EventObjects &operator=(const EventObjects &) = delete;

private:
    Surface &m_surface;
    Pen m_pen;
    Brush m_brush;
};

} // namespace

RandomSource seededRandom(std::uint32_t seed)
{
    auto gen = std::make_shared<std::mt19937>(seed);
    return [gen] { return double((*gen)()) / 4294967296.0; };
}

CanvasController::CanvasController(core::EditorState &state, CanvasHost &host, RandomSource random)
    : m_state(state)
    , m_host(host)
    , m_random(std::move(random))
{
    if (!m_random) {
        // Seeded once for the run: reseeding before every burst from a clock
        // that ticks slower than the bursts repeats the same dots.
        const auto now = std::chrono::system_clock::now().time_since_epoch().count();
        m_random = seededRandom(std::uint32_t(now) ^ std::uint32_t(std::uint64_t(now) >> 32));
    }
    setToolHandler(0, makeSelectionTool());
    setToolHandler(1, makeEraserTool());
    setToolHandler(2, makeFillTool());
    setToolHandler(3, makePickerTool());
    setToolHandler(4, makePencilTool());
    setToolHandler(5, makeBrushTool());
    setToolHandler(6, makeSprayTool());
    setToolHandler(7, makeTextTool());
    setToolHandler(8, makeLineTool());
    setToolHandler(9, makeRectangleTool());
    setToolHandler(10, makeEllipseTool());
    setToolHandler(11, makeRoundRectTool());
}

CanvasController::~CanvasController() = default;

void CanvasController::setToolHandler(int tool, std::unique_ptr<ToolHandler> handler)
{
    if (tool >= 0 && tool < kToolCount)
        m_tools[std::size_t(tool)] = std::move(handler);
}

ToolHandler *CanvasController::handler() const
{
    const int tool = m_state.CurrentTool;
    if (tool < 0 || tool >= kToolCount)
        return nullptr;
    return m_tools[std::size_t(tool)].get();
}

int CanvasController::cellX(float X) const
{
    return toCell(X, m_host.canvasWidth());
}

int CanvasController::cellY(float Y) const
{
    return toCell(Y, m_host.canvasHeight());
}

ToolEvent CanvasController::makeEvent(int button, float X, float Y) const
{
    ToolEvent e;
    e.button = button;
    e.colour = m_host.buttonColour(button);
    e.x = cellX(X);
    e.y = cellY(Y);
    // The end cell covers the pointer's cell when the drag goes right or
    // down from the anchor, and stops before the anchor's when it goes back.
    e.ex = e.x + (e.x >= m_state.AnchorX ? 1 : 0);
    e.ey = e.y + (e.y >= m_state.AnchorY ? 1 : 0);
    e.px = rounded(X);
    e.py = rounded(Y);
    return e;
}

int CanvasController::cursorImage(int px, int py) const
{
    if (m_state.rcSelCanvas.contains(px, py) && !IsSelecting)
        return 7;
    const int tool = m_state.CurrentTool;
    return tool >= 1 && tool <= 6 ? tool : 0;
}

void CanvasController::picIcon_MouseDown(int Button, int, float X, float Y)
{
    if (Button != 1 && Button != 2)
        return;
    // The same button again: its release went elsewhere, so its drag ends
    // here first, as the next move would have ended it.
    if (m_tracked & Button)
        endDrag(Button, X, Y);
    // The other button is still dragging: pressing here would replace the
    // undo copy and the drag snapshot with a half-drawn picture, and leave
    // two drags to finish over each other.
    if (m_tracked != 0)
        return;
    m_tracked |= Button;
    const ToolEvent e = makeEvent(Button, X, Y);
    m_state.Cancelled = false;
    {
        EventObjects objects(m_state.Document.hDC, e.colour);
        m_host.CreateBackup();
        if (ToolHandler *h = handler())
            h->press(*this, e);
    }
    // Every press counts as a change, even one that draws nothing.
    m_host.PictureChanged();
}

void CanvasController::picIcon_MouseMove(int Button, int, float X, float Y)
{
    // A button pressed here but no longer held lost its release to someone
    // else (a dialog, another window): its drag ends now, as a release would.
    for (int b : {1, 2}) {
        if ((m_tracked & b) && !(Button & b))
            endDrag(b, X, Y);
    }
    if (m_state.Cancelled)
        return;
    const bool drawing = Button == 1 || Button == 2;
    // A button held without having been pressed here (the second click of a
    // double-click that closed a dialog) draws nothing.
    if (drawing && !(m_tracked & Button))
        return;
    m_host.setCanvasCursor(cursorImage(rounded(X), rounded(Y)));
    if (!drawing) {
        showReadout(X, Y);
        return;
    }
    const ToolEvent e = makeEvent(Button, X, Y);
    bool repaint = true;
    {
        EventObjects objects(m_state.Document.hDC, e.colour);
        if (ToolHandler *h = handler())
            repaint = h->move(*this, e);
    }
    if (repaint)
        m_host.RePaint();
}

void CanvasController::picIcon_MouseUp(int Button, int, float X, float Y)
{
    if (Button != 1 && Button != 2)
        return;
    if (!(m_tracked & Button))
        return;
    endDrag(Button, X, Y);
}

void CanvasController::endDrag(int button, float X, float Y)
{
    m_tracked &= ~button;
    const ToolEvent e = makeEvent(button, X, Y);
    m_host.setSprayTimer(false);
    if (!m_state.Cancelled) {
        EventObjects objects(m_state.Document.hDC, e.colour);
        if (ToolHandler *h = handler())
            h->release(*this, e);
    }
    releaseSnapshot();
    m_host.RePaint();
}

void CanvasController::picIcon_KeyDown(int KeyCode, int, bool autoRepeat)
{
    if (KeyCode != kKeyDelete || !m_state.HasSel)
        return;
    // A held key repeats: one clearing is enough. And while a button is
    // down the drag owns the picture and its undo copy.
    if (autoRepeat || m_tracked != 0)
        return;
    m_host.CreateBackup();
    fillRect(m_state.Document.hDC, {m_state.SelX1, m_state.SelY1, m_state.SelX2, m_state.SelY2}, m_state.hWhiteBrush);
    m_host.PictureChanged();
}

void CanvasController::picIcon_KeyPress(int KeyAscii)
{
    if (KeyAscii != kKeyEscape)
        return;
    m_state.Cancelled = true;
    if (ToolHandler *h = handler())
        h->escape(*this);
}

void CanvasController::tmrPoints_Timer()
{
    const int b = m_state.SprayButton;
    // A release that never reached us, or a window left for another one,
    // must not leave the spray running.
    if (!m_host.windowActive() || (b != 1 && b != 2) || !(m_host.heldButtons() & b)) {
        m_host.setSprayTimer(false);
        return;
    }
    sprayBurst(m_state.Document.hDC, m_state.AnchorX, m_state.AnchorY, m_host.buttonColour(b), m_state.SpraySize, m_random);
    m_host.RePaint();
}

void CanvasController::windowDeactivated()
{
    m_host.setSprayTimer(false);
}

void CanvasController::showReadout(float X, float Y)
{
    const platform::Colour c = m_host.canvasPixel(rounded(X), rounded(Y));
    if (c == kInvalidColour)
        return;
    m_host.setStatusText(QString("RGB: %1 %2 %3").arg(platform::red(c)).arg(platform::green(c)).arg(platform::blue(c)));
}

void CanvasController::makeSnapshot()
{
    m_state.hdcSnap = Surface(core::kIconSide, core::kIconSide);
    bitBlt(m_state.hdcSnap, 0, 0, core::kIconSide, core::kIconSide, m_state.Document.hDC, 0, 0, SRCCOPY);
}

void CanvasController::releaseSnapshot()
{
    m_state.hdcSnap = {};
}

void CanvasController::restoreSnapshot()
{
    if (!m_state.hdcSnap.isNull())
        bitBlt(m_state.Document.hDC, 0, 0, core::kIconSide, core::kIconSide, m_state.hdcSnap, 0, 0, SRCCOPY);
}

} // namespace editor
