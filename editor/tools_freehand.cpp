/*
 * Implements the freehand tools as ToolHandler subclasses that draw straight into the document
 * surface on the press and on each move. It also provides the eraser-size, brush-stamp and spray
 * helpers that the option panels reuse to draw their pictures. The eraser, fill and brush draw
 * with whatever pen and brush the surface already holds. The pencil and spray use the event's
 * colour. The spray tool also records its button and starts the host's spray timer, which escape
 * stops. The picker only reads the picture and passes the host a colour for the pressing button.
 */
#include "editor/tools_freehand.h"

#include <algorithm>
#include <cmath>

namespace editor {

using namespace platform::gdi;

// Out-of-range sizes take the nearest side, so -1 gives 4 and 7 gives 10.
int eraserSide(int eraserSize)
{
    static constexpr int kSides[4] = {4, 6, 8, 10};
    return kSides[std::clamp(eraserSize, 0, 3)];
}

void stampBrush(Surface &s, int shape, int x, int y)
{
    auto line = [&s](int x1, int y1, int x2, int y2) {
        moveTo(s, x1, y1);
        lineTo(s, x2, y2);
    };
    // The odd-sized stamps sit one cell up and left of the even ones: their
    // boxes are not centred on the cell but on its top-left corner.
    switch (shape) {
    // The shapes come in groups of three, large to small: 0 to 2 round, 3 to 5 square, 6 to 8
    // diagonal rising to the right, and 9 to 11 diagonal falling to the right. These match the
    // three-per-row brush panel.
    case 0: ellipse(s, x - 4, y - 4, x + 3, y + 3); break;
    case 1: ellipse(s, x - 2, y - 2, x + 2, y + 2); break;
    // A single cell has no inside, so it takes the pen's colour rather than the brush's.
    case 2: setPixel(s, x, y, s.pen.colour); break;
    case 3: rectangle(s, x - 4, y - 4, x + 4, y + 4); break;
    case 4: rectangle(s, x - 3, y - 3, x + 2, y + 2); break;
    case 5: rectangle(s, x - 1, y - 1, x + 1, y + 1); break;
    case 6: line(x - 4, y + 4, x + 4, y - 4); break;
    case 7: line(x - 3, y + 3, x + 2, y - 2); break;
    case 8: line(x - 1, y + 1, x + 1, y - 1); break;
    case 9: line(x - 4, y - 4, x + 4, y + 4); break;
    case 10: line(x - 3, y - 3, x + 2, y + 2); break;
    case 11: line(x - 1, y - 1, x + 1, y + 1); break;
    default: break;
    }
}

void sprayBurst(Surface &s, int cx, int cy, platform::Colour colour, int spraySize, const RandomSource &random)
{
    // The size is clamped to 0 to 2. For size 0, r = 9 and dots = 0 + 9 + 1 = 10. For size 1, r =
    // 17 and dots = 20. For size 2, r = 25 and dots = 30.
    const int size = std::clamp(spraySize, 0, 2);
    const int r = 8 * size + 9;
    const int dots = 2 * size + r + 1;
    for (int i = 0; i < dots; ++i) {
        // The angle's number is drawn before the distance's.
        const double a = random() * 6.283185308;
        // Below r / 2 before rounding, so never farther than (r - 1) / 2.
        const double d = std::nearbyint(random() * r / 2.0);
        // Each coordinate is rounded on its own, so two dots can land on one cell and a burst may
        // colour fewer cells than dots.
        const int x = cx + int(std::nearbyint(d * std::cos(a)));
        const int y = cy + int(std::nearbyint(d * std::sin(a)));
        setPixel(s, x, y, colour);
    }
}

namespace {

// Both the press and each move paint one square, so a drag erases a trail of squares.
class EraserTool : public ToolHandler {
public:
    void press(CanvasController &c, const ToolEvent &e) override { paint(c, e); }
    bool move(CanvasController &c, const ToolEvent &e) override
    {
        paint(c, e);
        return true;
    }

private:
    static void paint(CanvasController &c, const ToolEvent &e)
    {
        const int side = eraserSide(c.state().EraserSize);
        // A side of 6 at (10, 10) gives left = top = 7 and the box (7, 7) to (13, 13). Every side
        // is even, so the box is centred on the cell's corner.
        const int left = e.x - side / 2;
        const int top = e.y - side / 2;
        rectangle(c.state().Document.hDC, left, top, left + side, top + side);
    }
};

// There is no move override; only the press seeds a fill at the pointer's cell.
class FillTool : public ToolHandler {
public:
    // floodFill stops at once when the seed already has the brush's colour.
    void press(CanvasController &c, const ToolEvent &e) override { floodFill(c.state().Document.hDC, e.x, e.y); }
};

class PickerTool : public ToolHandler {
public:
    void press(CanvasController &c, const ToolEvent &e) override { pick(c, e); }
    // A move passes pick's answer through, so a drag off the picture returns false.
    bool move(CanvasController &c, const ToolEvent &e) override { return pick(c, e); }

private:
    // The colour comes from the picture, never from the canvas, so the
    // marquee cannot disturb it. Outside the picture there is none to take.
    static bool pick(CanvasController &c, const ToolEvent &e)
    {
        // The bounds are the icon's side, not the canvas, so cells beyond the picture are rejected
        // even when the pointer is on the canvas.
        if (e.x < 0 || e.x >= core::kIconSide || e.y < 0 || e.y >= core::kIconSide)
            return false;
        // The colour is stored for the button that pressed, through the host.
        c.host().setButtonColour(e.button, getPixel(c.state().Document.hDC, e.x, e.y));
        return true;
    }
};

class PencilTool : public ToolHandler {
public:
    void press(CanvasController &c, const ToolEvent &e) override { setPixel(c.state().Document.hDC, e.x, e.y, e.colour); }
    bool move(CanvasController &c, const ToolEvent &e) override
    {
        setPixel(c.state().Document.hDC, e.x, e.y, e.colour);
        return true;
    }
};

class BrushTool : public ToolHandler {
public:
    // BrushShape is read at each event, so the stamp always follows the current panel choice.
    void press(CanvasController &c, const ToolEvent &e) override { stampBrush(c.state().Document.hDC, c.state().BrushShape, e.x, e.y); }
    bool move(CanvasController &c, const ToolEvent &e) override
    {
        stampBrush(c.state().Document.hDC, c.state().BrushShape, e.x, e.y);
        return true;
    }
};

class SprayTool : public ToolHandler {
public:
    void press(CanvasController &c, const ToolEvent &e) override
    {
        burst(c, e);
        // SprayButton is set before the timer starts, so it already holds this press's button when
        // the timer runs.
        c.state().SprayButton = std::int16_t(e.button);
        c.host().setSprayTimer(true);
    }
    bool move(CanvasController &c, const ToolEvent &e) override
    {
        burst(c, e);
        return true;
    }
    void escape(CanvasController &c) override { c.host().setSprayTimer(false); }

private:
    static void burst(CanvasController &c, const ToolEvent &e)
    {
        auto &s = c.state();
        sprayBurst(s.Document.hDC, e.x, e.y, e.colour, s.SpraySize, c.random());
        // The anchor follows every burst, so it always holds the latest spray centre.
        s.AnchorX = e.x;
        s.AnchorY = e.y;
    }
};

} // namespace

std::unique_ptr<ToolHandler> makeEraserTool() { return std::make_unique<EraserTool>(); }
std::unique_ptr<ToolHandler> makeFillTool() { return std::make_unique<FillTool>(); }
std::unique_ptr<ToolHandler> makePickerTool() { return std::make_unique<PickerTool>(); }
std::unique_ptr<ToolHandler> makePencilTool() { return std::make_unique<PencilTool>(); }
std::unique_ptr<ToolHandler> makeBrushTool() { return std::make_unique<BrushTool>(); }
std::unique_ptr<ToolHandler> makeSprayTool() { return std::make_unique<SprayTool>(); }

} // namespace editor
