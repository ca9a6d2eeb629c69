#pragma once
// A stand-in for the editor under a dialog or effect window. It logs every
// call in order and does to the shared state what the editor does with it:
// dropping the selection clears it, a changed picture is marked modified.
// It does not repaint anything; the log says whether the selection still
// stood when the picture was shown again.

#include "core/editor_host.h"
#include "core/editor_state.h"
#include "platform/gdi/surface.h"

#include <QSize>
#include <QStringList>

namespace testsupport {

class FakeEditorHost final : public core::EditorHost {
public:
    // "CreateBackup", "DestroyMask", "RePaint", "PictureChanged"; the last
    // two with " with selection" while a selection stands.
    QStringList calls;
    // The document as it was when the undo copy was last asked for.
    platform::gdi::Surface atBackup;
    // What previewBoxSize() answers.
    QSize preview{36, 36};

    void CreateBackup() override
    {
        calls << QStringLiteral("CreateBackup");
        atBackup = core::state().Document.hDC;
    }
    void DestroyMask() override
    {
        calls << QStringLiteral("DestroyMask");
        core::state().HasSel = false;
    }
    void RePaint() override { calls << shown("RePaint"); }
    void PictureChanged() override
    {
        core::state().Document.Modified = true;
        calls << shown("PictureChanged");
    }
    QSize previewBoxSize() const override { return preview; }

    int count(const QString &call) const { return int(calls.count(call)); }

private:
    static QString shown(const char *call)
    {
        QString text = QString::fromLatin1(call);
        if (core::state().HasSel)
            text += QStringLiteral(" with selection");
        return text;
    }
};

} // namespace testsupport
