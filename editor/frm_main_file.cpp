// The main window's file menu and examples, the recent files, the file
// named on the command line and the save-changes prompt.

#include "editor/frm_main.h"

#include "platform/lang/modtrans.h"
#include "core/formats/ico_reader.h"
#include "core/recent_files.h"
#include "dialogs/common_dialogs.h"
#include "dialogs/frm_print.h"
#include "editor/save_commands.h"
#include "platform/bytes.h"
#include "platform/file_read.h"
#include "platform/shown_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>

namespace editor {

namespace {

const dialogs::Filter kOpenFilter = {
    {QStringLiteral("Icon (*.ico; *.cur)"), QStringLiteral("*.ico;*.cur")},
    {QStringLiteral("All files (*.*)"), QStringLiteral("*.*")},
};
const dialogs::Filter kCursorExamplesFilter = {
    {QStringLiteral("Icon (*.ico; *.cur)"), QStringLiteral("*.ico;*.cur")},
    {QStringLiteral("Tous les fichiers (*.*)"), QStringLiteral("*.*")},
};
const QString kOpenTitle = QStringLiteral("Velqor Glyphsmith - Open an Icon");

constexpr int kFirstRecentItem = 12;

struct FileMenuItem {
    int index;
    const char *caption;
    const char *shortcut;
};

constexpr FileMenuItem kFileMenu[] = {
    {0, "&Nouveau", "Ctrl+N"},
    {1, "&Ouvrir", "Ctrl+O"},
    {2, "&Enregistrer", "Ctrl+S"},
    {3, "Enregistrer sous..", ""},
    {9, "-", ""},
    {10, "&Imprimer", "Ctrl+P"},
    {11, "-", ""},
    {12, "1. ", ""},
    {13, "2. ", ""},
    {14, "3. ", ""},
    {15, "4. ", ""},
    {16, "-", ""},
    {17, "&Quitter", "Ctrl+Q"},
};

// A cursor file keeps its hotspot in the first directory entry, where an
// icon keeps its planes and depth.
struct CursorKind {
    bool cursor = false;
    std::int16_t x = 0;
    std::int16_t y = 0;
};

CursorKind readCursorKind(const QString &fileName)
{
    QFile f;
    if (!platform::openRegularFile(f, fileName))
        return {};
    const QByteArray head = f.read(14);
    if (head.size() < 14)
        return {};
    const std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t *>(head.constData()), 14);
    auto u16 = [&b](std::size_t at) { return int(platform::le16(b, at)); };
    if (u16(2) != 2 || u16(4) < 1)
        return {};
    return {true, std::int16_t(std::clamp(u16(10), 0, 31)), std::int16_t(std::clamp(u16(12), 0, 31))};
}

// The open dialog lets through any name that exists, a FIFO or a device
// too: those get the unreadable-file warning. A name that names nothing (a
// cancelled dialog, a file gone since) ends the command without a word.
// True when the chosen file is one to read.
bool isFileToOpen(QWidget *owner, const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return false;
    if (platform::isRegularFile(fileName))
        return true;
    dialogs::showMessage(owner, QMessageBox::Warning, core::formats::unreadableIconText(fileName));
    return false;
}

// A file named to be opened that is not there.
void showFileNotFound(QWidget *owner)
{
    dialogs::showMessage(owner, QMessageBox::Critical, QString::fromUtf8("Fichier non trouvé!"));
}

// A name that is there but names no file: a folder, a FIFO, a device.
QString notAFileText(const QString &fileName)
{
    return QString::fromUtf8("« %1 » n'est pas un fichier.").arg(platform::shownName(fileName));
}

// The window's caption while fileName is the current file. Qt takes "[*]"
// in a title for the modified mark and shows nothing there; "[*][*]" shows
// it as written.
QString captionFor(const QString &fileName)
{
    QString name = platform::shownName(fileName);
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return name + QStringLiteral(" - ") + QString::fromUtf8(frmMain::kTitle);
}

// What a recent item shows of path after its number: the whole path when
// the item fits in width, else the path cut in the middle, which keeps the
// start of the folder and the file's name. Rounding and kerning can make
// the joined text a pixel wider than its parts, so the whole is measured.
QString shortenedPath(const QString &number, const QString &path, const QFontMetrics &fm, int width)
{
    QString shown = path;
    for (int room = width - fm.horizontalAdvance(number); room > 0 && fm.horizontalAdvance(number + shown) > width;
         --room)
        shown = fm.elidedText(path, Qt::ElideMiddle, room);
    return shown;
}

} // namespace

void frmMain::buildFileMenu()
{
    for (const FileMenuItem &item : kFileMenu) {
        auto *action = new QAction(QString::fromUtf8(item.caption), this);
        action->setObjectName(QStringLiteral("mnuFile(%1)").arg(item.index));
        if (QByteArray(item.caption) == "-")
            action->setSeparator(true);
        if (*item.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        if (item.index >= kFirstRecentItem && item.index < kFirstRecentItem + core::kRecentCount)
            action->setEnabled(false);
        const int index = item.index;
        connect(action, &QAction::triggered, this, [this, index] { mnuFile_Click(index); });
        mnuFilePop->addAction(action);
        mnuFile[std::size_t(item.index)] = action;
    }

    ex = mnuHelpPop->addMenu(QStringLiteral("&Exemples"));
    ex->setObjectName("ex");
    ex->menuAction()->setObjectName("ex");
    exico = ex->addAction(QStringLiteral("Icons"));
    exico->setObjectName("exico");
    connect(exico, &QAction::triggered, this, &frmMain::exico_Click);
    excur = ex->addAction(QStringLiteral("Curseurs"));
    excur->setObjectName("excur");
    connect(excur, &QAction::triggered, this, &frmMain::excur_Click);
}

void frmMain::LoadRecentFiles()
{
    core::LoadRecentFiles(core::state());
}

void frmMain::SaveRecentFiles()
{
    core::SaveRecentFiles(core::state());
}

void frmMain::UpdateRecentMenu()
{
    const auto &recent = core::state().RecentFiles;
    const QFontMetrics fm(mnuFilePop->font());
    const int width = kRecentItemChars * fm.averageCharWidth();
    for (int i = 0; i < core::kRecentCount; ++i) {
        QAction *item = mnuFile[std::size_t(kFirstRecentItem + i)];
        if (!item)
            continue;
        const QString &path = recent[std::size_t(i + 1)];
        // A language file may have made the item a separator ("-").
        item->setSeparator(false);
        // Only what the item shows is shortened: choosing it opens the path.
        const QString number = core::RecentMenuCaption(i + 1, {});
        item->setText(core::RecentMenuCaption(i + 1, shortenedPath(number, platform::shownName(path), fm, width)));
        item->setEnabled(!path.isEmpty());
    }
}

void frmMain::addRecentFile(const QString &fileName)
{
    core::AddRecentFile(core::state(), fileName);
    UpdateRecentMenu();
}

// The window that owns a message about a file being opened: the main
// window once it is shown. A file named on the command line is opened while
// the window is loaded but not shown yet, and a box it owned would stand at
// the corner of the screen where the hidden window lies: on its own, the box
// is centred on the screen.
QWidget *frmMain::messageOwner()
{
    return isVisible() ? this : nullptr;
}

void frmMain::openIconFile(const QString &fileName)
{
    core::formats::ReaderHooks hooks;
    hooks.addRecentFile = [this](const QString &name) { addRecentFile(name); };
    hooks.rePaint = [this] { RePaint(); };
    const core::formats::OpenResult result = core::formats::OpenIconFile(fileName, hooks);
    using Status = core::formats::OpenResult::Status;
    if (result.status == Status::Failed) {
        dialogs::showMessage(messageOwner(), QMessageBox::Warning, result.message);
        return;
    }
    if (result.status != Status::Opened)
        return;
    setWindowTitle(captionFor(fileName));
    const CursorKind kind = readCursorKind(fileName);
    m_cursorFile = kind.cursor ? fileName : QString();
    m_cursorHotX = kind.x;
    m_cursorHotY = kind.y;
}

void frmMain::openCommandLineFile()
{
    QString name = m_commandLine;
    if (name.isEmpty())
        return;
    // A name quoted by whoever started us: the quotes are not part of it.
    if (!QFileInfo::exists(name) && name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    // The full path from here on: the caption, the recent files and later
    // saves then name the same file whatever folder we are started from.
    name = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    QWidget *owner = messageOwner();
    // Missing is only what the system says is not there: a file in a folder
    // we may not enter is there, and cannot be read.
    QFile file;
    const platform::ReadOpenResult opened = platform::openRegularFile(file, name);
    switch (opened.status) {
    case platform::ReadOpenResult::Status::Missing:
        showFileNotFound(owner);
        return;
    case platform::ReadOpenResult::Status::NotRegular:
        dialogs::showMessage(owner, QMessageBox::Warning, notAFileText(name));
        return;
    case platform::ReadOpenResult::Status::Failed:
        dialogs::showMessage(owner, QMessageBox::Warning, platform::cannotReadText(name, opened.error));
        return;
    case platform::ReadOpenResult::Status::Opened:
        break;
    }
    file.close();
    openIconFile(name);
}

bool frmMain::saveCurrentFile()
{
    auto &s = core::state();
    const QString fileName = s.Document.FileName;
    SaveResult result;
    if (!m_cursorFile.isEmpty() && m_cursorFile == fileName) {
        result = SaveDocumentAsCursor(this, fileName, {m_cursorHotX, m_cursorHotY});
        if (result == SaveResult::Written) {
            m_cursorHotX = s.HotSpotX;
            m_cursorHotY = s.HotSpotY;
        }
    } else {
        result = SaveIcon(this, fileName);
    }
    if (result == SaveResult::Written)
        setWindowTitle(captionFor(fileName));
    return result == SaveResult::Written;
}

std::uint8_t frmMain::QuerySaveChanges()
{
    auto &s = core::state();
    if (!s.Document.Modified)
        return 0;
    const auto answer = dialogs::showMessage(
        this, QMessageBox::Question, QString::fromUtf8("Voulez vous enregistrer les modifications apportées à ce fichier ?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return 0;
    if (answer != QMessageBox::Yes)
        return 255;
    if (!s.Document.FileName.isEmpty())
        return saveCurrentFile() ? 0 : 255;

    const QString fileName =
        dialogs::ShowSaveDialog(this, {{QStringLiteral("Ico File (*.ico)"), QStringLiteral("*.ico")}},
                                QStringLiteral("Save Icon ..."), QStringLiteral("ico"));
    if (fileName.isEmpty())
        return 255;
    if (SaveIcon(this, fileName) != SaveResult::Written)
        return 255;
    m_cursorFile.clear();
    setWindowTitle(captionFor(fileName));
    addRecentFile(fileName);
    return 0;
}

void frmMain::mnuFile_Click(int Index)
{
    auto &s = core::state();
    switch (Index) {
    case 0:
        if (QuerySaveChanges() == 255)
            return;
        platform::gdi::fillRect(s.Document.hDC, {0, 0, core::kIconSide, core::kIconSide}, s.hWhiteBrush);
        RePaint();
        return;
    case 1: {
        if (QuerySaveChanges() == 255)
            return;
        const QString fileName = dialogs::ShowOpenDialog(this, kOpenFilter, kOpenTitle);
        if (isFileToOpen(this, fileName))
            openIconFile(fileName);
        return;
    }
    case 2:
        if (!s.Document.FileName.isEmpty()) {
            saveCurrentFile();
            return;
        }
        mnuFile_Click(3);
        return;
    case 3: {
        const QString fileName =
            dialogs::ShowSaveDialog(this, {{QStringLiteral("Ico (*.ico)"), QStringLiteral("*.ico")}},
                                    QStringLiteral("Sauvez Icon ..."), QStringLiteral("ico"));
        if (fileName.isEmpty())
            return;
        // Only a file that was written goes into the recent list.
        if (SaveIcon(this, fileName) != SaveResult::Written)
            return;
        m_cursorFile.clear();
        setWindowTitle(captionFor(fileName));
        addRecentFile(fileName);
        return;
    }
    case 12:
    case 13:
    case 14:
    case 15: {
        const int i = Index - 11;
        const QString fileName = s.RecentFiles[std::size_t(i)];
        if (fileName.isEmpty())
            return;
        if (!platform::isRegularFile(fileName)) {
            core::RemoveRecentFile(s, i);
            UpdateRecentMenu();
            // A folder, a FIFO or a device now stands there: it is no
            // longer a file we can open, but it is not missing either.
            if (QFileInfo::exists(fileName))
                dialogs::showMessage(this, QMessageBox::Warning, core::formats::unreadableIconText(fileName));
            else
                showFileNotFound(this);
            return;
        }
        if (QuerySaveChanges() == 255)
            return;
        openIconFile(fileName);
        return;
    }
    case 10:
        // Printing only reads the picture: no save-changes prompt.
        dialogs::frmPrint::Show(this);
        return;
    case 17:
        close();
        return;
    default:
        return;
    }
}

namespace {

void openExample(frmMain *w, const char *folder, const dialogs::Filter &filter, const QString &title,
                 const std::function<void(const QString &)> &open)
{
    core::WriteRegString(core::kDirectoriesKey, core::kOpenDirValue,
                         lang::MODTrans::ProgramFolder() + QLatin1String(folder));
    if (w->QuerySaveChanges() == 255)
        return;
    const QString fileName = dialogs::ShowOpenDialog(w, filter, title);
    if (isFileToOpen(w, fileName))
        open(fileName);
}

} // namespace

void frmMain::exico_Click()
{
    openExample(this, "/icon", kOpenFilter, kOpenTitle, [this](const QString &f) { openIconFile(f); });
}

void frmMain::excur_Click()
{
    openExample(this, "/curseur", kCursorExamplesFilter, QStringLiteral("Velqor Glyphsmith - Ouvrir un curseur"),
                [this](const QString &f) { openIconFile(f); });
}

} // namespace editor
