// Showing the document on the canvas and the preview, the selection
// marquee, and the single-level undo.

#include "editor/frm_main.h"

#include <cmath>

namespace editor {

using namespace platform::gdi;

void frmMain::RePaint()
{
    auto &s = core::state();
    const Surface &doc = s.Document.hDC;

    bitBlt(picSmallIcon->surface(), 0, 0, core::kIconSide, core::kIconSide, doc, 0, 0, SRCCOPY);
    picSmallIcon->refresh();

    Surface &canvas = picIcon->surface();
    const int w = int(std::nearbyint(double(picIcon->scaleWidth())));
    const int h = int(std::nearbyint(double(picIcon->scaleHeight())));
    stretchBlt(canvas, 0, 0, w, h, doc, 0, 0, s.Document.Width, s.Document.Height, SRCCOPY);
    if (!s.MovingSel)
        DrawMask();
    picIcon->refresh();
}

void frmMain::PictureChanged()
{
    // The one place where a change of the picture marks it modified.
    core::state().Document.Modified = true;
    RePaint();
}

QSize frmMain::previewBoxSize() const
{
    return picSmallIcon->size();
}

void frmMain::ArrangeMask()
{
    auto &s = core::state();
    if (s.SelX1 > s.SelX2)
        std::swap(s.SelX1, s.SelX2);
    if (s.SelY1 > s.SelY2)
        std::swap(s.SelY1, s.SelY2);
    // A marquee dragged outside the picture still selects only cells of it.
    s.SelX1 = std::clamp(s.SelX1, 0, core::kIconSide);
    s.SelX2 = std::clamp(s.SelX2, 0, core::kIconSide);
    s.SelY1 = std::clamp(s.SelY1, 0, core::kIconSide);
    s.SelY2 = std::clamp(s.SelY2, 0, core::kIconSide);
}

void frmMain::DestroyMask()
{
    auto &s = core::state();
    s.HasSel = false;
    s.rcSelCanvas = {};
    s.SelX1 = s.SelY1 = s.SelX2 = s.SelY2 = 0;
}

void frmMain::DrawMask()
{
    auto &s = core::state();
    if (!s.HasSel)
        return;
    Surface &canvas = picIcon->surface();
    canvas.pen = Pen{PenStyle::Dot, platform::kBlack};
    canvas.drawMode = DrawMode::Not;

    // The cell size is kept in single precision, as the marquee has always
    // been placed with it.
    const float c = float(picIcon->scaleWidth()) / 32.0f;
    auto px = [c](std::int32_t cell) { return int(std::nearbyint(c * float(cell))); };
    const int x1 = px(s.SelX1), y1 = px(s.SelY1), x2 = px(s.SelX2), y2 = px(s.SelY2);

    // A closed loop of end-point-excluded lines touches every pixel once,
    // so drawing it twice in invert mode restores the canvas.
    moveTo(canvas, x1, y1);
    lineTo(canvas, x2, y1);
    lineTo(canvas, x2, y2);
    lineTo(canvas, x1, y2);
    lineTo(canvas, x1, y1);

    s.rcSelCanvas = {x1, y1, x2, y2};
}

void frmMain::CreateBackup()
{
    auto &s = core::state();
    if (s.hdcBackup.isNull())
        s.hdcBackup = Surface(core::kIconSide, core::kIconSide);
    bitBlt(s.hdcBackup, 0, 0, core::kIconSide, core::kIconSide, s.Document.hDC, 0, 0, SRCCOPY);
    s.CanUndo = true;
    mnuEdit0->setEnabled(true);
}

void frmMain::RestoreBackup()
{
    auto &s = core::state();
    if (!s.CanUndo)
        return;
    s.CanUndo = false;
    bitBlt(s.Document.hDC, 0, 0, core::kIconSide, core::kIconSide, s.hdcBackup, 0, 0, SRCCOPY);
    // The picture shown no longer matches the file.
    PictureChanged();
    mnuEdit0->setEnabled(false);
}

} // namespace editor
