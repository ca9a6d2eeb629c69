/*
 * Wraps Qt's colour, file and message dialogs for the rest of the program, keeping their state in
 * the editor state and the settings store. The file dialogs share one path: a Filter goes through
 * qtNameFilters, whose bracketed patterns make matching ignore letter case, and the dialog runs
 * non-native. The open dialog reads and writes the remembered folder, and the save dialog runs
 * SaveFileDialog, whose accept asks through showMessage before an existing file is replaced.
 * showMessage forces plain text, so names and translated texts are never read as markup, and the
 * colour, open and save functions each call SettingsStore::useConfigHome before their dialog
 * opens.
 */
#include "dialogs/common_dialogs.h"

#include "core/editor_state.h"
#include "core/recent_files.h"
#include "platform/ini/settings_store.h"
#include "platform/program_title.h"
#include "platform/shown_text.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace dialogs {
namespace {

// "*.ico" becomes "*.[iI][cC][oO]": the dialog's own matching follows the
// file system's letter case, which on Linux tells ICO from ico.
QString caseless(const QString &pattern)
{
    // "*.*" becomes "*" and skips the bracketing, because the pattern "*.*" would only match names
    // that hold a dot.
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString out;
    for (QChar c : pattern) {
        // Only letters whose lower and upper forms differ are bracketed; digits, dots, stars and
        // letters without case are copied as they are, so "*.7z" gives "*.7[zZ]".
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']';
        else
            out += c;
    }
    return out;
}

QFileDialog::Options dialogOptions()
{
    // HideNameFilterDetails keeps the bracketed patterns out of the type list the user reads.
    return QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;
}

// Asks before an existing file is chosen, in the words and with the buttons
// of the file dialog's own question, but in our message box: the dialog's
// own reads the name as markup, so that "<b>x.ico" shows as a bold "x.ico"
// and "<img src=x.png>.ico" as the picture x.png. "No" goes back to the
// dialog, as there.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        // A folder is entered by the dialog itself.
        if (const QFileInfo info(files.value(0)); !files.isEmpty() && info.exists() && !info.isDir()) {
            // The name goes through shownName before it is placed in the question, and showMessage
            // then shows the whole text as plain text.
            const QString question = QString::fromUtf8("Le fichier %1 existe déjà\nVoulez-vous l'écraser ?")
                                         .arg(platform::shownName(info.fileName()));
            const auto answer = showMessage(this, QMessageBox::Warning, question, QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::No);
            // Any answer but Yes returns without accepting, so the dialog stays open on the same
            // folder for another name.
            if (answer != QMessageBox::Yes)
                return;
        }
        // Reached for a new name, a folder, or an overwrite the user has confirmed.
        QFileDialog::accept();
    }
};

} // namespace

// Each entry becomes "label (patterns)": {"Icons", "*.ico; *.cur"} gives "Icons (*.[iI][cC][oO]
// *.[cC][uU][rR])"; empty parts between ';' are dropped and each pattern is trimmed before
// bracketing.
QStringList qtNameFilters(const Filter &filter)
{
    QStringList out;
    for (const FilterPair &pair : filter) {
        QStringList patterns;
        for (const QString &p : pair.pattern.split(u';', Qt::SkipEmptyParts))
            patterns << caseless(p.trimmed());
        out << pair.label + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out;
}

// The state holds 16 custom colours of 4 bytes each: red, green, blue, then a byte written as 0.
// They are loaded into Qt's custom slots before the dialog and copied back only after OK, so a
// cancel leaves the state's colours untouched.
std::int64_t ShowColorDialog(QWidget *hwndOwner)
{
    // Qt keeps its custom colours in its own file: keep that file with ours.
    platform::SettingsStore::useConfigHome();
    auto &cust = core::state().CustColors;
    for (int i = 0; i < 16; ++i) {
        const auto *c = &cust[std::size_t(4 * i)];
        QColorDialog::setCustomColor(i, QColor(c[0], c[1], c[2]));
    }
    // The dialog always opens on black, whatever colour the caller currently holds.
    QColorDialog dlg(QColor(0, 0, 0), hwndOwner);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted) {
        return -1;
    }
    for (int i = 0; i < 16; ++i) {
        const QColor c = QColorDialog::customColor(i);
        auto *out = &cust[std::size_t(4 * i)];
        out[0] = std::uint8_t(c.red());
        out[1] = std::uint8_t(c.green());
        out[2] = std::uint8_t(c.blue());
        out[3] = 0;
    }
    const QColor chosen = dlg.selectedColor();
    return std::int64_t(platform::rgb(chosen.red(), chosen.green(), chosen.blue()));
}

QString openDialogFolder()
{
    const QString dir = core::ReadRegString(core::kDirectoriesKey, core::kOpenDirValue);
    // An empty value, or one that no longer names an existing folder, gives "", which
    // ShowOpenDialog replaces by the home folder.
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return {};
    return dir;
}

QString ShowOpenDialog(QWidget *hwndOwner, const Filter &filter, const QString &Title)
{
    platform::SettingsStore::useConfigHome();
    QString start = openDialogFolder();
    if (start.isEmpty())
        start = QDir::homePath();
    QFileDialog dlg(hwndOwner, Title, start);
    dlg.setOptions(dialogOptions());
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(qtNameFilters(filter));
    // A cancel, or an accept with no file, returns "" and leaves the remembered folder unchanged.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    const QString path = dlg.selectedFiles().constFirst();
    QString folder = QFileInfo(path).absolutePath();
    // The folder is stored with a trailing '/': "/home/u/a.ico" gives "/home/u/", while the root
    // "/" already ends with one and is stored as is.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    core::WriteRegString(core::kDirectoriesKey, core::kOpenDirValue, folder);
    return path;
}

QMessageBox::StandardButton showMessage(QWidget *owner, QMessageBox::Icon icon, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton,
                                        QMessageBox::StandardButton escapeButton)
{
    QMessageBox box(icon, QString::fromUtf8(platform::kProgramTitle), text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(escapeButton);
    box.exec();
    // The answer is the standard button matching the one clicked, so callers compare it with the
    // values they passed in buttons.
    return box.standardButton(box.clickedButton());
}

void showWriteError(QWidget *owner, const QString &FileName, const QString &error)
{
    showMessage(owner, QMessageBox::Critical,
                QString::fromUtf8("Impossible d'enregistrer le fichier « %1 » :\n%2")
                    .arg(platform::shownName(QDir::toNativeSeparators(FileName)), error));
}

QString ShowSaveDialog(QWidget *hwndOwner, const Filter &filter, const QString &Title, const QString &DefExt)
{
    platform::SettingsStore::useConfigHome();
    SaveFileDialog dlg(hwndOwner, Title);
    // DontConfirmOverwrite turns off the dialog's own question, so SaveFileDialog::accept is the
    // only place asking.
    dlg.setOptions(dialogOptions() | QFileDialog::DontConfirmOverwrite);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(qtNameFilters(filter));
    dlg.setDefaultSuffix(DefExt);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

} // namespace dialogs
