#pragma once
// The canvas's input state machine: turns presses, moves, releases, keys
// and spray-timer ticks into tool actions on the document. It knows no
// widgets: everything it needs from the main window goes through
// CanvasHost, so a test can drive it with a fake host and small pictures.

#include "core/editor_state.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace editor {

// What the canvas needs from the window around it.
class CanvasHost {
public:
    virtual ~CanvasHost() = default;

    // The colour a mouse button draws with: 1 left, 2 right. Read anew at
    // every event, since the swatches may change between two of them.
    virtual platform::Colour buttonColour(int button) const = 0;
    virtual void setButtonColour(int button, platform::Colour colour) = 0;

    // Inner size of the canvas in pixels.
    virtual float canvasWidth() const = 0;
    virtual float canvasHeight() const = 0;
    // A pixel of the canvas as displayed (marquee included);
    // platform::gdi::kInvalidColour outside it.
    virtual platform::Colour canvasPixel(int x, int y) const = 0;

    virtual void setStatusText(const QString &text) = 0;
    // One of the eight canvas cursors, 0 to 7.
    virtual void setCanvasCursor(int image) = 0;

    virtual void setSprayTimer(bool on) = 0;
    // Buttons held right now (1 left, 2 right, 4 middle), and whether the
    // window still has the user's attention: the spray stops otherwise.
    virtual int heldButtons() const = 0;
    virtual bool windowActive() const = 0;

    // The window's repaint, selection and undo primitives.
    virtual void CreateBackup() = 0;
    virtual void RePaint() = 0;
    // The picture no longer matches its file: marks it modified and
    // repaints, as the window does for an effect or a dialog.
    virtual void PictureChanged() = 0;
    virtual void DestroyMask() = 0;
    virtual void ArrangeMask() = 0;
};

// One event as a tool sees it.
struct ToolEvent {
    int button = 0;           // 1 or 2
    platform::Colour colour{}; // the colour of that button
    int x = 0, y = 0;         // the pointer's cell
    int ex = 0, ey = 0;       // the end cell (marquee and shapes)
    int px = 0, py = 0;       // the rounded pointer, in canvas pixels
};

class CanvasController;

// The actions of one tool. Tools without a handler do nothing but the
// frame around them (undo copy, modified flag, repaint).
class ToolHandler {
public:
    virtual ~ToolHandler() = default;
    virtual void press(CanvasController &, const ToolEvent &) {}
    // Answers false when the move changed nothing worth a repaint.
    virtual bool move(CanvasController &, const ToolEvent &) { return true; }
    virtual void release(CanvasController &, const ToolEvent &) {}
    // Escape, after the drag was marked cancelled.
    virtual void escape(CanvasController &) {}
};

// Uniform numbers in [0, 1).
using RandomSource = std::function<double()>;
// A generator seeded once with `seed`.
RandomSource seededRandom(std::uint32_t seed);

class CanvasController {
public:
    static constexpr int kToolCount = 12;
    static constexpr int kKeyDelete = 46;
    static constexpr int kKeyEscape = 27;

    // Registers the tools it knows: selection (0) and the freehand tools
    // (1 to 6). The random source defaults to one seeded from the clock.
    CanvasController(core::EditorState &state, CanvasHost &host, RandomSource random = {});
    ~CanvasController();

    void setToolHandler(int tool, std::unique_ptr<ToolHandler> handler);

    // Button: 1 left, 2 right, 4 middle (for a move, the sum of the held
    // buttons). X and Y: the pointer in canvas pixels.
    void picIcon_MouseDown(int Button, int Shift, float X, float Y);
    void picIcon_MouseMove(int Button, int Shift, float X, float Y);
    void picIcon_MouseUp(int Button, int Shift, float X, float Y);
    void picIcon_KeyDown(int KeyCode, int Shift, bool autoRepeat = false);
    void picIcon_KeyPress(int KeyAscii);
    void tmrPoints_Timer();
    // The window lost the focus: a running spray stops.
    void windowDeactivated();

    // A new selection marquee is being drawn.
    bool IsSelecting = false;

    // Buttons pressed on the canvas and not yet released (1 and 2).
    int trackedButtons() const { return m_tracked; }

    // The pointer's cell for a canvas position.
    int cellX(float X) const;
    int cellY(float Y) const;
    // The cursor image the canvas shows at a rounded position.
    int cursorImage(int px, int py) const;

    // For the tools.
    core::EditorState &state() { return m_state; }
    CanvasHost &host() { return m_host; }
    const RandomSource &random() const { return m_random; }
    // The drag snapshot: the whole picture as it was when made.
    void makeSnapshot();
    void releaseSnapshot();
    void restoreSnapshot();

private:
    ToolEvent makeEvent(int button, float X, float Y) const;
    ToolHandler *handler() const;
    void endDrag(int button, float X, float Y);
    void showReadout(float X, float Y);

    core::EditorState &m_state;
    CanvasHost &m_host;
    RandomSource m_random;
    std::array<std::unique_ptr<ToolHandler>, kToolCount> m_tools;
    int m_tracked = 0;
};

} // namespace editor
