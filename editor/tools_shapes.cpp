/*
 * Draws the rubber-band figures. drawShape picks a pen and brush for a fill style, draws one
 * figure and puts the surface's pen and brush back. RubberBandTool gives the line and shape tools
 * one press, move, release and escape cycle built on the controller's snapshot. The press stores
 * the anchor and takes the snapshot. Each move and the release restore the snapshot before drawing
 * from the anchor, so escape returns the picture to how it was at the press.
 */
#include "editor/tools_shapes.h"

namespace editor {

using namespace platform::gdi;
using platform::Colour;

void drawShape(Surface &s, ShapeKind kind, int style, int x1, int y1, int x2, int y2, Colour c, Colour left,
               Colour right)
{
    // The caller's pen and brush are saved so the surface leaves with the settings it came in
    // with.
    const Pen pen = s.pen;
    const Brush brush = s.brush;
    // Any style other than 1 or 2, including out-of-range values, draws as style 0.
    switch (style) {
    case 1:
        s.pen = Pen::solid(left);
        s.brush = Brush::solid(right);
        break;
    case 2:
        s.pen = Pen::null();
        s.brush = Brush::solid(right);
        break;
    default:
        s.pen = Pen::solid(c);
        s.brush = Brush::hollow();
        break;
    }
    switch (kind) {
    case ShapeKind::Rectangle: rectangle(s, x1, y1, x2, y2); break;
    case ShapeKind::Ellipse: ellipse(s, x1, y1, x2, y2); break;
    // The corners are rounded with a 10 x 10 ellipse.
    case ShapeKind::RoundRect: roundRect(s, x1, y1, x2, y2, 10, 10); break;
    }
    s.pen = pen;
    s.brush = brush;
}

namespace {

// The press of every rubber-band tool; Escape puts the picture of the press
// back (the controller then ignores the rest of the drag).
class RubberBandTool : public ToolHandler {
public:
    void press(CanvasController &c, const ToolEvent &e) override
    {
        // draw reads the anchor from shared state, so it must be set before any move.
        c.state().AnchorX = e.x;
        c.state().AnchorY = e.y;
        c.makeSnapshot();
    }
    bool move(CanvasController &c, const ToolEvent &e) override
    {
        c.restoreSnapshot();
        draw(c, e);
        return true;
    }
    void release(CanvasController &c, const ToolEvent &e) override
    {
        // The release redraws once more, so the kept figure ends at the release point even when no
        // move came before it.
        c.restoreSnapshot();
        draw(c, e);
    }
    void escape(CanvasController &c) override { c.restoreSnapshot(); }

protected:
    virtual void draw(CanvasController &c, const ToolEvent &e) = 0;
};

class LineTool : public RubberBandTool {
    void draw(CanvasController &c, const ToolEvent &e) override
    {
        Surface &s = c.state().Document.hDC;
        const Pen pen = s.pen;
        // The line takes the event's colour; the surface's own pen is restored afterwards.
        s.pen = Pen::solid(e.colour);
        moveTo(s, c.state().AnchorX, c.state().AnchorY);
        lineTo(s, e.x, e.y);
        // The line leaves out its end; the pointer's cell belongs to it.
        setPixel(s, e.x, e.y, e.colour);
        s.pen = pen;
    }
};

class ShapeTool : public RubberBandTool {
public:
    explicit ShapeTool(ShapeKind kind)
        : m_kind(kind)
    {
    }

private:
    void draw(CanvasController &c, const ToolEvent &e) override
    {
        core::EditorState &st = c.state();
        // The style is read at every draw, so each kind uses its own style field.
        const int style = m_kind == ShapeKind::Rectangle ? st.RectStyle
                          : m_kind == ShapeKind::Ellipse ? st.EllipseStyle
                                                         : st.RoundRectStyle;
        // The box runs from the anchor to e.ex, e.ey. Button colours 1 and 2 are passed as
        // drawShape's left and right colours.
        drawShape(st.Document.hDC, m_kind, style, st.AnchorX, st.AnchorY, e.ex, e.ey, e.colour,
                  c.host().buttonColour(1), c.host().buttonColour(2));
    }

    // The kind chooses both the style field and the drawing routine.
    ShapeKind m_kind;
};

} // namespace

std::unique_ptr<ToolHandler> makeLineTool()
{
    return std::make_unique<LineTool>();
}

std::unique_ptr<ToolHandler> makeRectangleTool()
{
    return std::make_unique<ShapeTool>(ShapeKind::Rectangle);
}

std::unique_ptr<ToolHandler> makeEllipseTool()
{
    return std::make_unique<ShapeTool>(ShapeKind::Ellipse);
}

std::unique_ptr<ToolHandler> makeRoundRectTool()
{
    return std::make_unique<ShapeTool>(ShapeKind::RoundRect);
}

} // namespace editor
