#pragma once
// The base of the effect dialogs. They share one pattern: they see the
// editor only through its host, compute their preview from the document
// into an image of their own, and on OK take the undo copy, write that
// image back, drop the selection and tell the host the picture changed.

#include "core/editor_host.h"
#include "platform/controls/button_plus.h"
#include "platform/controls/picture_box.h"
#include "platform/gdi/surface.h"

#include <QDialog>
#include <QSize>

#include <cstdint>

class QLabel;

namespace effects {

// The area an effect works on: the selection, or the whole picture.
platform::gdi::Rect effectArea();

// The typed intensity: numeric prefix, rounded ties to even, saturated to
// 16 bits.
std::int16_t intensityFromText(const QString &text);

// The window, the two pictures and the two buttons, the load order, OK and
// Cancel. A derived dialog adds its own controls and computes the preview.
class EffectDialog : public QDialog {
    Q_OBJECT
public:
    // The load handler; runs at the first showing unless called before.
    void Form_Load();
    // The preview, as OK would write it.
    const platform::gdi::Surface &preview() const { return m_preview; }

    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    controls::PictureBox *picOrg = nullptr;
    controls::PictureBox *picSample = nullptr;
    controls::ButtonPlus *cmdOK = nullptr;
    controls::ButtonPlus *cmdCancel = nullptr;

protected:
    EffectDialog(core::EditorHost &host, QWidget *owner, const char *name, const char *caption, QSize client);
    // Recomputes m_preview from the document and shows it.
    virtual void redraw() = 0;
    // Declares the dialog's texts and runs the language step.
    virtual void languageStep() = 0;
    // What the derived dialog does at the end of its load.
    virtual void afterLoad() {}

    QLabel *makeLabel(const char *name, const char *text, QRect geometry);
    controls::ButtonPlus *makeButton(const char *name, const char *text, QRect geometry);
    // Starts the preview as a plain copy of the picture.
    void copyPicture();
    // Shows m_preview in picSample.
    void showPreview();

    void showEvent(QShowEvent *event) override;

    platform::gdi::Surface m_preview;

private:
    void picOrg_Paint();
    void picSample_Paint();

    core::EditorHost &m_host;
    bool m_loaded = false;
};

} // namespace effects
