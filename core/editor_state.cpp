/*
 * Holds the editor's one shared state, created on first use, and builds a blank white 32 x 32
 * document in it.
 */
#include "core/editor_state.h"

namespace core {

EditorState &state()
{
    static EditorState shared;
    return shared;
}

void resetState()
{
    state() = EditorState{};
}

// FileName and Modified are left as they were.
void newDocument(EditorState &s)
{
    s.Document.Width = kIconSide;
    s.Document.Height = kIconSide;
    s.Document.hDC = Surface(kIconSide, kIconSide);
    platform::gdi::fillRect(s.Document.hDC, {0, 0, kIconSide, kIconSide}, s.hWhiteBrush);
}

} // namespace core
