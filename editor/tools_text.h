#pragma once
// The text tool: a press opens the text dialog with the pressed cell as the
// text's corner and the button's colour as the text colour.

#include "editor/canvas_controller.h"

#include <functional>

namespace editor {

// Opens the text dialog for a cell and a colour.
using TextDialogOpener = std::function<void(int x, int y, platform::Colour colour)>;

// The dialog is modal: opened inside the press it would swallow the
// release of the button. The default opener therefore opens it from the
// event loop once the press has returned, owned by the main window, and
// repaints the canvas when it closes.
void openTextDialogLater(int x, int y, platform::Colour colour);

std::unique_ptr<ToolHandler> makeTextTool(TextDialogOpener opener = openTextDialogLater);

} // namespace editor
