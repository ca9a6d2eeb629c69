#include "editor/tools_selection.h"

namespace editor {

using namespace platform::gdi;

namespace {

class SelectionTool : public ToolHandler {
public:
    void press(CanvasController &c, const ToolEvent &e) override
    {
        auto &s = c.state();
        if (s.rcSelCanvas.contains(e.px, e.py)) {
            // Grab the block: the anchor keeps the grabbed cell's place
            // inside it, so that cell stays under the pointer.
            s.AnchorX = e.x - s.SelX1;
            s.AnchorY = e.y - s.SelY1;
            s.MovingSel = true;
            c.makeSnapshot();
            return;
        }
        s.MovingSel = false;
        s.SelX1 = e.x;
        s.SelY1 = e.y;
        s.AnchorX = e.x;
        s.AnchorY = e.y;
        s.HasSel = false;
        c.IsSelecting = true;
    }

    bool move(CanvasController &c, const ToolEvent &e) override
    {
        auto &s = c.state();
        if (!s.MovingSel) {
            s.SelX2 = e.ex;
            s.SelY2 = e.ey;
            s.HasSel = true;
            return true;
        }
        if (s.hdcSnap.isNull())
            return true;
        // Redraw from the picture as it was at the grab, so the block leaves
        // no trail: old place white, block at the pointer.
        Surface &doc = s.Document.hDC;
        c.restoreSnapshot();
        fillRect(doc, {s.SelX1, s.SelY1, s.SelX2, s.SelY2}, s.hWhiteBrush);
        bitBlt(doc, e.x - s.AnchorX, e.y - s.AnchorY, s.SelX2 - s.SelX1, s.SelY2 - s.SelY1, s.hdcSnap, s.SelX1, s.SelY1, SRCCOPY);
        return true;
    }

    void release(CanvasController &c, const ToolEvent &e) override
    {
        auto &s = c.state();
        if (s.MovingSel) {
            s.MovingSel = false;
            if (!s.hdcSnap.isNull()) {
                Surface &doc = s.Document.hDC;
                const int w = s.SelX2 - s.SelX1;
                const int h = s.SelY2 - s.SelY1;
                c.restoreSnapshot();
                bitBlt(s.hdcSnap, 0, 0, w, h, doc, s.SelX1, s.SelY1, SRCCOPY);
                fillRect(doc, {s.SelX1, s.SelY1, s.SelX2, s.SelY2}, s.hWhiteBrush);
                bitBlt(doc, e.x - s.AnchorX, e.y - s.AnchorY, w, h, s.hdcSnap, 0, 0, SRCCOPY);
            }
            c.host().DestroyMask();
            return;
        }
        s.SelX2 = e.ex;
        s.SelY2 = e.ey;
        s.HasSel = true;
        c.IsSelecting = false;
        c.host().ArrangeMask();
    }

    // The block stays where the last move drew it and nothing is selected
    // any more; neither kind of drag goes on.
    void escape(CanvasController &c) override
    {
        c.host().DestroyMask();
        c.state().MovingSel = false;
        c.IsSelecting = false;
    }
};

} // namespace

std::unique_ptr<ToolHandler> makeSelectionTool() { return std::make_unique<SelectionTool>(); }

} // namespace editor
