#include "editor/tools_text.h"

#include "editor/frm_main.h"
#include "effects/frm_text.h"

#include <QPointer>
#include <QTimer>

namespace editor {

void openTextDialogLater(int x, int y, platform::Colour colour)
{
    frmMain *main = frmMain::instance();
    if (!main)
        return;
    // Tied to the main window: nothing opens once it is gone.
    QTimer::singleShot(0, main, [main, x, y, colour] {
        QPointer<frmMain> owner = main;
        // Owned by the main window, which may go away while it is open.
        QPointer<effects::frmText> dlg = new effects::frmText(*main, main);
        dlg->OffX = x;
        dlg->OffY = y;
        dlg->NewForeColor = colour;
        dlg->exec();
        delete dlg.data();
        if (owner)
            owner->RePaint();
    });
}

namespace {

class TextTool : public ToolHandler {
public:
    explicit TextTool(TextDialogOpener opener)
        : m_opener(std::move(opener))
    {
    }
    void press(CanvasController &, const ToolEvent &e) override
    {
        if (m_opener)
            m_opener(e.x, e.y, e.colour);
    }
    // Moves and releases draw nothing (the dialog does the drawing); a move
    // still repaints, as for every tool but the picker off the picture.

private:
    TextDialogOpener m_opener;
};

} // namespace

std::unique_ptr<ToolHandler> makeTextTool(TextDialogOpener opener)
{
    return std::make_unique<TextTool>(std::move(opener));
}

} // namespace editor
