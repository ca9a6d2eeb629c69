/*
 * Runs the save commands. Each command asks the shared options dialog for a depth and then writes
 * the file with the matching core writer, holding the wait cursor for the write alone. The write
 * result becomes a SaveResult, and a failure is reported in the error box. askOptions clears
 * SaveOption before the dialog opens, so a 255 can only come from this showing; the cursor and
 * icon writers then read SaveOption and the hotspot fields as the dialog left them. Only SaveIcon
 * and SaveDocumentAsCursor make the written file the document's current, unmodified file.
 */
#include "editor/save_commands.h"

#include "core/editor_state.h"
#include "core/formats/bmp_writer.h"
#include "core/formats/ico_writer.h"
#include "core/formats/pcx_writer.h"
#include "core/palette.h"
#include "dialogs/common_dialogs.h"
#include "dialogs/frm_save.h"
#include "editor/frm_main.h"

#include <QApplication>
#include <QPointer>

#include <array>
#include <vector>

namespace editor {

using dialogs::frmSave;
using dialogs::SaveKind;

namespace {

// The wait cursor for as long as the guard lives, whatever way the scope
// is left.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Shows the options dialog for this kind of save: the chosen depth, or
// nothing when the user cancelled.
std::optional<int> askOptions(frmMain *owner, SaveKind kind, std::optional<HotSpot> preset = std::nullopt)
{
    auto &s = core::state();
    s.SaveOption = 0;
    // A guarded pointer becomes null if the dialog is deleted during showFor, and it is checked
    // before BitCnt is read.
    QPointer<frmSave> dlg = &frmSave::instance(*owner, owner);
    if (preset)
        dlg->presetHotSpot(preset->x, preset->y);
    // The choice is read as soon as this returns, from SaveOption and BitCnt.
    dlg->showFor(kind);
    // A dialog that went away while it was open (the main window closing)
    // chose nothing.
    if (s.SaveOption == 255 || !dlg)
        return std::nullopt;
    return dlg->BitCnt;
}

// Turns a write result into Written or Failed. On failure the box names FileName with the result's
// error text. Every caller ends its WaitCursor scope first, so the box never appears under the
// wait cursor.
SaveResult finish(QWidget *owner, const QString &FileName, const platform::WriteResult &result)
{
    if (result)
        return SaveResult::Written;
    dialogs::showWriteError(owner, FileName, result.error);
    return SaveResult::Failed;
}

// Shared by both cursor commands; it writes nothing to the document's file state. The hotspot
// written is HotSpotX and HotSpotY as they stand after the dialog closes. `preset` only fills the
// boxes.
SaveResult writeCursor(frmMain *owner, const QString &FileName, std::optional<HotSpot> preset)
{
    const auto depth = askOptions(owner, SaveKind::Cursor, preset);
    if (!depth)
        return SaveResult::Cancelled;
    auto &s = core::state();
    platform::WriteResult result;
    {
        WaitCursor wait;
        result = core::formats::WriteCursorFile(FileName, s.Document.hDC, *depth, s.SaveOption, s.HotSpotX,
                                                s.HotSpotY);
    }
    return finish(owner, FileName, result);
}

} // namespace

// Only on Written do FileName and Modified change. A cancel or failure leaves them alone.
SaveResult SaveIcon(frmMain *owner, const QString &FileName)
{
    const auto depth = askOptions(owner, SaveKind::Icon);
    if (!depth)
        return SaveResult::Cancelled;
    auto &s = core::state();
    platform::WriteResult result;
    {
        WaitCursor wait;
        result = core::formats::WriteIconFile(FileName, s.Document.hDC, *depth, s.SaveOption);
    }
    const SaveResult r = finish(owner, FileName, result);
    if (r == SaveResult::Written) {
        s.Document.FileName = FileName;
        s.Document.Modified = false;
    }
    return r;
}

// This is an export, so the document keeps its file name and modified flag.
SaveResult SaveCursor(frmMain *owner, const QString &FileName, std::optional<HotSpot> preset)
{
    return writeCursor(owner, FileName, preset);
}

// Identical to SaveCursor except that a written file becomes the current file and the document is
// no longer modified.
SaveResult SaveDocumentAsCursor(frmMain *owner, const QString &FileName, HotSpot preset)
{
    const SaveResult r = writeCursor(owner, FileName, preset);
    if (r == SaveResult::Written) {
        auto &s = core::state();
        s.Document.FileName = FileName;
        s.Document.Modified = false;
    }
    return r;
}

// The bitmap writer takes only the depth; SaveOption is not passed.
SaveResult SaveBitmap(frmMain *owner, const QString &FileName)
{
    const auto depth = askOptions(owner, SaveKind::Bitmap);
    if (!depth)
        return SaveResult::Cancelled;
    platform::WriteResult result;
    {
        WaitCursor wait;
        result = core::formats::WriteBitmapFile(FileName, core::state().Document.hDC, *depth);
    }
    return finish(owner, FileName, result);
}

SaveResult SavePCX(frmMain *owner, const QString &FileName)
{
    const auto depth = askOptions(owner, SaveKind::PCX);
    if (!depth)
        return SaveResult::Cancelled;
    platform::WriteResult result;
    {
        WaitCursor wait;
        // 3072 is 32 x 32 x 3 bytes, enough for the 32 x 32 picture given to the writer at three
        // bytes a cell.
        std::vector<std::uint8_t> bits(3072);
        std::array<core::RgbQuad, 256> palette{};
        int bitCount = *depth + 50; // rows top row first, as the PCX file keeps them
        // When the bits cannot be read, no file is written. The fixed message goes through finish
        // like any write error, so the caller sees Failed.
        if (core::GetDIBitsAndPalette(bits, bitCount, core::state().Document.hDC, palette)) {
            result = core::formats::WritePCXFile(FileName, bits, 32, 32, bitCount, palette);
        } else {
            result = {false, QStringLiteral("Profondeur de couleur non prise en charge")};
        }
    }
    return finish(owner, FileName, result);
}

} // namespace editor
