#pragma once
// The resample-and-move dialog: the selected rectangle, or the whole
// picture, is lifted from its place (which turns white, the transparent
// colour) and drawn again at the position and size the user types,
// stretched with the halftone average. The preview follows every edit;
// OK writes it into the document as one undoable step.

#include "platform/controls/button_plus.h"
#include "platform/controls/frame_plus.h"
#include "platform/controls/picture_box.h"
#include "platform/gdi/surface.h"

#include <QDialog>
#include <QSize>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;

namespace effects {

// A typed position or size: the numeric prefix rounded to the nearest
// integer (ties to even), saturated to the 32-bit range.
std::int32_t resampleNumber(const QString &text);

class frmResample : public QDialog {
    Q_OBJECT
public:
    static constexpr char kCaption[] = "Changer la taille de l'icone";

    // Shows a fresh dialog modally over `owner` (the main window) and
    // returns when it is closed. The owner's undo copy, selection and
    // repaint are used when it is the main window.
    static void Show(QWidget *owner);

    explicit frmResample(QWidget *owner = nullptr);
    ~frmResample() override;

    // What the dialog needs from the main window: the undo copy taken
    // before the picture changes, dropping the selection, the repaint, and
    // the size of its actual-size preview box, which both pictures take.
    struct Host {
        std::function<void()> CreateBackup;
        std::function<void()> DestroyMask;
        std::function<void()> RePaint;
        QSize previewBoxSize{36, 36};
    };
    Host host;

    // The load handler; runs at the first showing unless called before.
    void Form_Load();
    // Recomputes the preview from the document and the four boxes.
    void ReDrawResample();
    // The 32 x 32 picture as OK would write it.
    const platform::gdi::Surface &preview() const { return m_preview; }

    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    controls::PictureBox *picOrg = nullptr;
    controls::PictureBox *picSample = nullptr;
    controls::FramePlus *FramePlus1 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtOffX = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtOffY = nullptr;
    controls::FramePlus *FramePlus2 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtNewWidth = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *txtNewHeight = nullptr;
    controls::ButtonPlus *cmdOK = nullptr;
    controls::ButtonPlus *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void languageStep();
    void picOrg_Paint();

    bool m_loaded = false;
    platform::gdi::Surface m_preview;
};

} // namespace effects
