#pragma once
// What a window opened over the editor may ask of it. Dialogs and effect
// windows read and write the shared document themselves; everything that
// touches the editor's own window goes through here, so they never see the
// main window and can be driven by tests with a fake host.

#include <QSize>

namespace core {

class EditorHost {
public:
    // Takes the single-level undo copy of the picture as it is now. Taking
    // it does not by itself change the picture (the drawing tools take it
    // before every stroke, even one that draws nothing).
    virtual void CreateBackup() = 0;
    // Drops the selection: the next effect works on the whole picture.
    virtual void DestroyMask() = 0;
    // Shows the document again on the canvas and the actual-size preview.
    virtual void RePaint() = 0;
    // The picture no longer matches its file: marks it modified, so that
    // closing or starting anew asks first, then repaints.
    virtual void PictureChanged() = 0;
    // The size of the actual-size preview box; dialogs showing the picture
    // give theirs the same size.
    virtual QSize previewBoxSize() const = 0;

protected:
    ~EditorHost() = default;
};

} // namespace core
