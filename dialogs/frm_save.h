#pragma once
// The save-options dialog shown before every save: colour depth, the 8-bit
// palette method of icons and cursors, the cursor hotspot, and a preview of
// the picture reduced to the chosen depth. OK and Cancel only hide it, so
// its choices carry over from one save to the next; its close box destroys
// it, and the next save starts again from the defaults.

#include "core/editor_host.h"
#include "platform/controls/button_plus.h"
#include "platform/controls/frame_plus.h"
#include "platform/controls/picture_box.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace lang {
class FormTexts;
}

namespace dialogs {

enum class SaveKind { Icon, Cursor, Bitmap, PCX };

class frmSave : public QDialog {
    Q_OBJECT
public:
    static constexpr char kDesignCaption[] = "Velqor Glyphsmith - Enregistrer sous..";

    // The default instance, created and loaded at first use (and again
    // after the close box destroyed it), owned by `owner`. Its preview
    // takes the size of the host's actual-size preview.
    static frmSave &instance(core::EditorHost &host, QWidget *owner);
    // The default instance while it is loaded, else null.
    static frmSave *loaded();

    ~frmSave() override;

    // The caption of each kind of save.
    static QString captionFor(SaveKind kind);

    // Sets the caption and the hotspot frame for this save, works out the
    // palette list's state, and shows the dialog modally. The shared
    // SaveOption is 255 afterwards when the user cancelled.
    void showFor(SaveKind kind);
    // The same without showing (the first half of showFor).
    void prepare(SaveKind kind);
    // Puts a hotspot into the two boxes (a cursor's own one).
    void presetHotSpot(int x, int y);

    // Chosen depth (1, 4, 8 or 24; 0 before the first choice) and the last
    // index of the preview's buffer at that depth.
    std::int32_t BitCnt = 0;
    std::int32_t ArrUBnd = 0;

    QLabel *Label1 = nullptr;
    QComboBox *cmbSaveAs = nullptr;
    controls::PictureBox *picPrev = nullptr;
    controls::FramePlus *Frame1 = nullptr;
    QComboBox *cmbOptimize = nullptr;
    controls::FramePlus *Frame2 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtHotX = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtHotY = nullptr;
    controls::ButtonPlus *cmdOK = nullptr;
    controls::ButtonPlus *cmdCancel = nullptr;

    void cmbSaveAs_Click();
    void cmbOptimize_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void picPrev_MouseDown(int button, int shift, int x, int y);
    void picPrev_MouseMove(int button, int shift, int x, int y);
    void picPrev_Paint();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmSave(core::EditorHost &host, QWidget *owner);
    void buildControls();
    void Form_Load();
    void updateOptimizeEnabled();

    core::EditorHost &m_host;
    SaveKind m_kind = SaveKind::Icon;
    bool m_kindSet = false;
    std::unique_ptr<lang::FormTexts> m_texts;
};

} // namespace dialogs
