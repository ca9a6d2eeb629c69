#pragma once
// The animated-cursor builder: browse to cursor files, see each under the
// selection, collect them in frame order (the same file may come several
// times), type the interval and write the animation. The picture being
// edited is not touched: the frames are the listed files, copied as they
// are.

#include "core/editor_host.h"
#include "dialogs/file_lists.h"
#include "platform/controls/button_plus.h"
#include "platform/controls/picture_box.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace dialogs {

class frmAni : public QDialog {
    Q_OBJECT
public:
    static constexpr char kCaption[] = "Création des curseurs animés";

    // The cursor preview takes the size of the host's actual-size preview
    // at load; the builder asks nothing else of it.
    explicit frmAni(core::EditorHost &host, QWidget *owner = nullptr);
    ~frmAni() override;

    // The load handler; runs at the first showing unless called before.
    void Form_Load();

    void drvDrive_Change();
    void drDir_Change();
    void fleFile_Click();
    void fleFile_DblClick();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdCreate_Click();
    void cmdCancel_Click();

    DriveList *drvDrive = nullptr;
    DirList *drDir = nullptr;
    FileList *fleFile = nullptr;
    controls::PictureBox *picPrev = nullptr;
    QListWidget *lstFiles = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtInterval = nullptr;
    QLabel *Label2 = nullptr;
    controls::ButtonPlus *cmdAdd = nullptr;
    controls::ButtonPlus *cmdDelete = nullptr;
    controls::ButtonPlus *cmdCreate = nullptr;
    controls::ButtonPlus *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();

    core::EditorHost &m_host;
    bool m_loaded = false;
};

} // namespace dialogs
