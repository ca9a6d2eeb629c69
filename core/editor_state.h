#pragma once
// The one set of state that the windows and modules of the editor share for
// the whole run: the document, the selection, the undo copy, the canvas drag
// state, the tool options, the save options, the custom colours and the
// recent files. Everything starts at zero, as the editor expects.

#include "platform/gdi/surface.h"

#include <QString>

#include <array>
#include <cstdint>

namespace core {

using platform::gdi::Rect;
using platform::gdi::Surface;

// The picture being edited and its file state. The surface stands for both
// the memory drawing surface and the bitmap selected into it.
struct IconDocument {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    QString FileName;
    bool Modified = false;
    Surface hDC;
};

constexpr int kIconSide = 32;

struct EditorState {
    IconDocument Document;

    // Selection in picture cells: left/top inclusive, right/bottom exclusive.
    bool HasSel = false;
    std::int32_t SelX1 = 0;
    std::int32_t SelY1 = 0;
    std::int32_t SelX2 = 0;
    std::int32_t SelY2 = 0;
    Rect rcSelCanvas;

    // Single-level undo: null until the first backup.
    Surface hdcBackup;
    bool CanUndo = false;

    // Canvas drag state.
    Surface hdcSnap;
    std::int32_t AnchorX = 0;
    std::int32_t AnchorY = 0;
    std::int16_t SprayButton = 0;
    bool MovingSel = false;
    bool Cancelled = false;

    // Tool options.
    std::int32_t CurrentTool = 0;
    std::uint8_t EraserSize = 0;
    std::uint8_t BrushShape = 0;
    std::uint8_t SpraySize = 0;
    std::uint8_t LineWidth = 0;
    std::uint8_t RectStyle = 0;
    std::uint8_t EllipseStyle = 0;
    std::uint8_t RoundRectStyle = 0;

    // Save options: 255 means the save was cancelled.
    std::uint8_t SaveOption = 0;
    std::int16_t HotSpotX = 0;
    std::int16_t HotSpotY = 0;

    // The colour dialog's 16 custom colours, four bytes each.
    std::array<std::uint8_t, 64> CustColors{};
    // The one white brush used wherever an area is cleared to white.
    platform::gdi::Brush hWhiteBrush = platform::gdi::Brush::solid(platform::kWhite);

    // Recent files, index 1 to 4 (index 0 unused), most recent first.
    std::array<QString, 5> RecentFiles;
};

// The shared state of this run.
EditorState &state();
// Back to the start values (tests; a window that loads anew).
void resetState();

// Makes the 32 x 32 document anew, all white (transparent).
void newDocument(EditorState &s);

} // namespace core
