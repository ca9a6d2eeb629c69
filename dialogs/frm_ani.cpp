/*
 * Gathers cursor and icon files into an ordered list and writes them out as one animated cursor.
 * The drive, folder and file lists chain through their signals: a drive change sets the folder, a
 * folder change refills the file list, and a click on a file draws its preview. cmdAdd and a
 * double click append the selected file's full path. cmdCreate checks the interval and the list,
 * asks for a target, reads every frame, encodes them with the web address as title and writes the
 * result. Form_Load does its work on the first show only.
 */
#include "dialogs/frm_ani.h"

#include "dialogs/frm_about.h"
#include "platform/lang/modtrans.h"
#include "core/formats/ani_writer.h"
#include "dialogs/common_dialogs.h"
#include "platform/controls/placed.h"
#include "platform/file_io.h"
#include "platform/numbers.h"
#include "platform/pe/icon_image.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

namespace dialogs {

frmAni::frmAni(core::EditorHost &host, QWidget *owner)
    : QDialog(owner)
    , m_host(host)
{
    setObjectName("frmAni");
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(441, 257);
    buildControls();

    const QString here = QDir::currentPath();
    {
        // Change is blocked here, because drvDrive_Change would otherwise move the folder list to
        // the volume's root instead of the current folder set just after.
        const QSignalBlocker quiet(drvDrive);
        drvDrive->setDrive(here);
    }
    drDir->setPath(here);
    drDir_Change();
}

frmAni::~frmAni() = default;

void frmAni::buildControls()
{
    auto label = [this](const char *name, const char *text, QRect geometry) {
        return controls::plainLabel(this, name, QString::fromUtf8(text), geometry);
    };
    auto button = [this](const char *name, const char *caption, QRect geometry) {
        return controls::designButton(this, name, QString::fromUtf8(caption), geometry);
    };

    drvDrive = new DriveList(this);
    drvDrive->setObjectName("drvDrive");
    drvDrive->setGeometry(8, 8, 145, 21);
    drDir = new DirList(this);
    drDir->setObjectName("drDir");
    drDir->setGeometry(8, 32, 145, 96);
    fleFile = new FileList(this);
    fleFile->setObjectName("fleFile");
    fleFile->setPattern(QStringLiteral("*.cur"));
    fleFile->setGeometry(8, 132, 145, 117);
    picPrev = new controls::PictureBox(this);
    picPrev->setObjectName("picPrev");
    picPrev->setBackColor(platform::kWhite);
    picPrev->setBorder(controls::PictureBox::Border::Sunken);
    picPrev->setGeometry(180, 8, 36, 36);
    picPrev->setHasSurface(true);
    cmdAdd = button("cmdAdd", "->", {172, 64, 49, 25});
    cmdDelete = button("cmdDelete", "<-", {172, 96, 49, 25});
    lstFiles = new QListWidget(this);
    lstFiles->setObjectName("lstFiles");
    lstFiles->setGeometry(232, 8, 201, 161);
    Label1 = label("Label1", "Interval entre les icons :", {232, 176, 140, 13});
    txtInterval = new QLineEdit(QStringLiteral("10"), this);
    txtInterval->setObjectName("txtInterval");
    txtInterval->setGeometry(232, 192, 57, 19);
    Label2 = label("Label2", "msecs.", {296, 195, 49, 13});
    cmdCreate = button("cmdCreate", "Créer ANI", {232, 224, 97, 25});
    cmdCancel = button("cmdCancel", "&Annuler", {336, 224, 97, 25});

    connect(drvDrive, &DriveList::Change, this, &frmAni::drvDrive_Change);
    connect(drDir, &DirList::Change, this, &frmAni::drDir_Change);
    connect(fleFile, &FileList::Click, this, &frmAni::fleFile_Click);
    connect(fleFile, &FileList::DblClick, this, &frmAni::fleFile_DblClick);
    connect(cmdAdd, &QAbstractButton::clicked, this, &frmAni::cmdAdd_Click);
    connect(cmdDelete, &QAbstractButton::clicked, this, &frmAni::cmdDelete_Click);
    connect(cmdCreate, &QAbstractButton::clicked, this, &frmAni::cmdCreate_Click);
    connect(cmdCancel, &QAbstractButton::clicked, this, &frmAni::cmdCancel_Click);
}

void frmAni::showEvent(QShowEvent *event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void frmAni::Form_Load()
{
    // The guard keeps a later show from clearing files already gathered or repeating the language
    // step.
    if (m_loaded)
        return;
    m_loaded = true;
    lstFiles->clear();
    // The preview box takes the host's preview size before the language texts are applied and the
    // window is fitted to them.
    picPrev->resize(m_host.previewBoxSize());
    lang::FormTexts texts(this);
    for (QLabel *l : {Label1, Label2})
        texts.add(l, l->objectName(), -1, lang::TextKind::Label);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdAdd, cmdDelete, cmdCreate, cmdCancel})
        texts.add(w, w->objectName());
    lang::MODTrans::LanguageStep(texts);
    controls::fitToTexts(this);
}

// If the folder list refuses the volume, the drive list moves to the root; setDrive emits Change,
// which runs this handler again with the root, and if the root fails too the second test ends the
// loop there.
void frmAni::drvDrive_Change()
{
    // A drive that cannot be read goes back to the root without a word.
    if (!drDir->setPath(drvDrive->drive()).isEmpty() && drvDrive->drive() != QDir::rootPath())
        drvDrive->setDrive(QDir::rootPath());
}

void frmAni::drDir_Change()
{
    // The result is ignored: FileList::setPath returns before refilling, so a folder it cannot
    // read leaves the file list as it was.
    fleFile->setPath(drDir->path());
}

void frmAni::fleFile_Click()
{
    // Only a readable cursor or icon replaces the preview.
    const auto frame = core::formats::readAniFrame(fleFile->fullPath());
    if (!frame)
        return;
    platform::gdi::Surface shown = picPrev->surface();
    // The surface is cleared to white and the file drawn on it; only when drawing succeeds is it
    // stored back and the box refreshed.
    platform::gdi::fillRect(shown, shown.rect(), platform::gdi::Brush::solid(platform::kWhite));
    if (!platform::pe::drawIconFile(shown, frame.bytes))
        return;
    picPrev->surface() = shown;
    picPrev->refresh();
}

void frmAni::fleFile_DblClick()
{
    cmdAdd_Click();
}

void frmAni::cmdAdd_Click()
{
    if (fleFile->fileName().isEmpty()) {
        showMessage(this, QMessageBox::Warning, QString::fromUtf8("Vous devez selectionner le fichier a ajouté !"));
        return;
    }
    // The full path is kept as the item's text and read back from it by cmdCreate_Click; the same
    // file may be added more than once, which gives repeated frames.
    lstFiles->addItem(fleFile->fullPath());
}

void frmAni::cmdDelete_Click()
{
    QListWidgetItem *item = lstFiles->currentItem();
    // Only the current item, and only while it is selected, is removed; takeItem hands the item
    // over, so the delete frees it.
    if (item && item->isSelected())
        delete lstFiles->takeItem(lstFiles->row(item));
}

void frmAni::cmdCreate_Click()
{
    const double interval = platform::numericPrefix(txtInterval->text());
    // Written negated so that a value that is not a number fails as well, since any comparison
    // with NaN is false; any interval below 1 is refused the same way.
    if (!(interval >= 1.0)) {
        showMessage(this, QMessageBox::Critical, QString::fromUtf8("Intervale invalide"));
        return;
    }
    if (lstFiles->count() == 0) {
        showMessage(this, QMessageBox::Warning, QString::fromUtf8("SVP, selectionnez quelques fichiers !"));
        return;
    }
    const QString target = ShowSaveDialog(this, {{QStringLiteral("Animated cursors (*.ani)"), QStringLiteral("*.ani")}},
                                          QStringLiteral("Save Animated Cursor"), QStringLiteral("ani"));
    if (target.isEmpty())
        return;

    // Every frame is read and checked before the target is touched.
    std::vector<std::vector<std::uint8_t>> frames;
    frames.reserve(std::size_t(lstFiles->count()));
    for (int i = 0; i < lstFiles->count(); ++i) {
        // Frames are read again from their paths here, so a file changed or removed since it was
        // added is caught now, with readAniFrame's own error text.
        auto frame = core::formats::readAniFrame(lstFiles->item(i)->text());
        if (!frame) {
            showMessage(this, QMessageBox::Critical, frame.error);
            return;
        }
        frames.push_back(std::move(frame.bytes));
    }
    const std::string_view author = core::formats::kAniAuthor;
    const auto bytes = core::formats::encodeAni(
        frames, core::formats::aniDisplayRate(interval), core::formats::aniTitleText(dialogs::WebAddress()),
        std::span(reinterpret_cast<const std::uint8_t *>(author.data()), author.size()));
    if (!bytes) {
        showMessage(this, QMessageBox::Critical, QString::fromUtf8("Animation trop volumineuse."));
        return;
    }
    // On failure the system's text goes to showWriteError with the target's name; on success the
    // dialog stays open for another animation, as nothing here closes it.
    if (const auto written = platform::writeFileAtomically(target, *bytes); !written)
        showWriteError(this, target, written.error);
}

void frmAni::cmdCancel_Click()
{
    reject();
}

} // namespace dialogs
