// The main window's language step and its language menu.

#include "editor/frm_main.h"

#include "platform/lang/modtrans.h"
#include "dialogs/common_dialogs.h"
#include "platform/controls/button_plus.h"
#include "platform/controls/frame_plus.h"
#include "platform/file_read.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/settings_store.h"
#include "platform/shown_text.h"

#include <QDir>
#include <QMenuBar>
#include <QRegularExpression>

namespace editor {

namespace {

// "optTool(3)" is member 3 of the array optTool; "Label1" is no member.
std::pair<QString, int> designName(const QString &objectName)
{
    static const QRegularExpression member(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const auto m = member.match(objectName);
    if (m.hasMatch())
        return {m.captured(1), m.captured(2).toInt()};
    return {objectName, -1};
}

void declareMenu(lang::FormTexts &texts, const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        if (action->objectName().isEmpty())
            continue;
        const auto [name, index] = designName(action->objectName());
        if (QMenu *submenu = action->menu()) {
            texts.add(submenu, name, index);
            declareMenu(texts, submenu->actions());
        } else {
            texts.add(action, name, index);
        }
    }
}

} // namespace

// Every control with a design name takes part: frames and buttons with
// their captions and tool tips, labels, other controls by their tool tips
// alone, then the menus from left to right, submenus with their items.
void frmMain::declareTexts()
{
    m_texts = std::make_unique<lang::FormTexts>(this);
    for (QWidget *w : client->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty())
            continue;
        const auto [name, index] = designName(w->objectName());
        if (qobject_cast<controls::FramePlus *>(w) || qobject_cast<QAbstractButton *>(w))
            m_texts->add(w, name, index, lang::TextKind::Caption);
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap().isNull())
            m_texts->add(w, name, index, lang::TextKind::Label);
        else if (!w->toolTip().isEmpty())
            m_texts->add(w, name, index, lang::TextKind::ToolTip);
    }
    declareMenu(*m_texts, menuBar()->actions());
}

void frmMain::languageStep()
{
    if (!m_texts)
        declareTexts();
    lang::MODTrans::LanguageStep(*m_texts);
    fitTexts();
}

// The language menu lists the files of the Lang folder, sorted by name
// without regard to letter case; a folder holding more than this many shows
// the first ones, so that the menu stays usable.
constexpr int kMaxLanguageItems = 64;

namespace {

QStringList languageFiles(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    return dir.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name | QDir::IgnoreCase)
        .mid(0, kMaxLanguageItems);
}

// A file name shown as a menu caption: "&" would mark an access key.
QString menuCaption(const QString &fileName)
{
    QString shown = platform::shownName(fileName);
    shown.replace(u'&', QStringLiteral("&&"));
    return shown;
}

} // namespace

// Items are made as files appear and are never removed: items past the
// files listed now keep what they showed. A missing Lang folder changes
// nothing.
void frmMain::LoadLanguageMenu()
{
    const QStringList files = languageFiles(lang::MODTrans::ProgramFolder() + QStringLiteral("/Lang"));
    for (int i = 0; i < files.size(); ++i) {
        if (std::size_t(i) >= MNlangueChoice.size()) {
            auto *action = new QAction(this);
            action->setObjectName(QStringLiteral("MNlangueChoice(%1)").arg(i));
            connect(action, &QAction::triggered, this, [this, i] { MNlangueChoice_Click(i); });
            mnuLng->addAction(action);
            MNlangueChoice.push_back(action);
        }
        QAction *item = MNlangueChoice[std::size_t(i)];
        // A language file may have turned the first item into a separator.
        item->setSeparator(false);
        item->setText(menuCaption(files[i]));
        // The file name itself, not the caption, names the file to apply.
        item->setData(files[i]);
    }
}

// The new language reaches the main window at once and every other window
// at its next load.
void frmMain::MNlangueChoice_Click(int Index)
{
    if (Index < 0 || std::size_t(Index) >= MNlangueChoice.size())
        return;
    const QString fileName = MNlangueChoice[std::size_t(Index)]->data().toString();
    // The first item before any file was listed names no file.
    if (fileName.isEmpty())
        return;
    lang::MODTrans::LangFile = lang::MODTrans::ProgramFolder() + QStringLiteral("/Lang/") + fileName;
    platform::SettingsStore().setString(QStringLiteral("FILES"), QStringLiteral("LNG"),
                                        lang::MODTrans::LangFile);
    if (!m_texts)
        declareTexts();
    lang::MODTrans::LoadFormTexts(*m_texts, lang::MODTrans::LangFile);
    fitTexts();
    // The texts just applied overwrote the file names of these items.
    LoadLanguageMenu();
    UpdateRecentMenu();
    // A file over the limit of a language file changes no text, here or in
    // any window: the user who chose it is told, here, once.
    if (platform::readRegularFile(lang::MODTrans::LangFile, platform::kMaxIniFileBytes).status
        == platform::FileReadResult::Status::TooLarge)
        dialogs::showMessage(this, QMessageBox::Warning,
                             platform::cannotReadText(lang::MODTrans::LangFile,
                                                      platform::tooLargeReason(platform::kMaxIniFileBytes)));
}

} // namespace editor
