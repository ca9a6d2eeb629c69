#pragma once
// The four save commands. Each asks for the depth (and, where it applies,
// the palette method and the hotspot) in the save-options dialog, then
// writes the whole file at once under the wait cursor. A failed write is
// shown in a critical message box naming the file and the system's reason,
// and leaves the old file and the document's state as they were.

#include <QString>

#include <cstdint>
#include <optional>

namespace editor {

// The window a save is made for: it owns the options dialog, whose preview
// takes the size of its own.
class frmMain;

enum class SaveResult {
    Written,
    Cancelled, // the options dialog was cancelled (SaveOption is 255)
    Failed,    // the write failed; the user has been told
};

struct HotSpot {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// An icon file; on success it becomes the current file, not modified.
SaveResult SaveIcon(frmMain *owner, const QString &FileName);
// The exports: the document's file state stays as it is. `preset` fills
// the dialog's hotspot boxes first.
SaveResult SaveCursor(frmMain *owner, const QString &FileName, std::optional<HotSpot> preset = std::nullopt);
SaveResult SaveBitmap(frmMain *owner, const QString &FileName);
SaveResult SavePCX(frmMain *owner, const QString &FileName);

// A cursor file saved as the document itself: the cursor form of the
// dialog with `preset` in the boxes; on success the file is the current
// file, not modified.
SaveResult SaveDocumentAsCursor(frmMain *owner, const QString &FileName, HotSpot preset);

} // namespace editor
