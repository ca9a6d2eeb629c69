#pragma once
// The "Tirage" dialog: alternate rows of the picture, or of the selected
// rectangle, slide sideways in opposite directions. It shows the picture
// and a live preview; OK writes the preview into the document as one
// undoable step and drops the selection, Cancel changes nothing.
//
// The effect dialogs share one pattern: they see the main window only
// through an EffectHost, compute their preview from the document into an
// image of their own, and on OK take the undo copy, write that image back,
// drop the selection and repaint.

#include "platform/controls/button_plus.h"
#include "platform/controls/picture_box.h"
#include "platform/gdi/surface.h"

#include <QDialog>
#include <QSize>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace effects {

// What an effect dialog needs from the main window.
struct EffectHost {
    std::function<void()> CreateBackup;
    std::function<void()> DestroyMask;
    std::function<void()> RePaint;
    // The main window's actual-size preview box: both pictures take its size.
    QSize previewBoxSize{36, 36};
};

// The area an effect works on: the selection, or the whole picture.
platform::gdi::Rect effectArea();

// The typed intensity: numeric prefix, rounded ties to even, saturated to
// 16 bits.
std::int16_t intensityFromText(const QString &text);

// The base of the effect dialogs: the window, the two pictures and the
// two buttons, the load order, OK and Cancel. A derived dialog adds its
// own controls and computes the preview.
class EffectDialog : public QDialog {
    Q_OBJECT
public:
    EffectHost host;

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
    EffectDialog(QWidget *owner, const char *name, const char *caption, QSize client);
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

    bool m_loaded = false;
};

class frmEarthQuake : public EffectDialog {
    Q_OBJECT
public:
    static constexpr char kCaption[] = "Velqor Glyphsmith 2.4 - Tirage";

    explicit frmEarthQuake(QWidget *owner = nullptr);

    void ReDrawQuake();

    QLabel *Label5 = nullptr;
    QLineEdit *txtIntense = nullptr;
    QCheckBox *chkEnds = nullptr;

protected:
    void redraw() override { ReDrawQuake(); }
    void languageStep() override;
};

} // namespace effects
