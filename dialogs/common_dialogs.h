#pragma once
// The colour, open and save dialogs every window uses. Each is modal to the
// owner it is given and answers a value: a colour or a full path, with a
// fixed "nothing" (-1, "") when the user cancels.

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

namespace dialogs {

// One entry of a file dialog's type list: the label the user reads and its
// patterns separated by ';' ("*.ico;*.cur"), "*.*" meaning every file.
struct FilterPair {
    QString label;
    QString pattern;
};
using Filter = QList<FilterPair>;

// The type list as the file dialog takes it. Patterns match whatever the
// letter case of the name (icon files often come as FOO.ICO).
QStringList qtNameFilters(const Filter &filter);

// The chosen colour (0x00BBGGRR) or -1. The 16 custom colours are those of
// the shared state; OK stores the ones the dialog leaves back there, so they
// come again at the next opening in the same run.
std::int64_t ShowColorDialog(QWidget *hwndOwner);

// The full path of an existing file, or "". Starts in the remembered open
// folder ("OpenDir"; the home folder when it is not an existing folder) and
// remembers the chosen file's folder, with its trailing separator.
QString ShowOpenDialog(QWidget *hwndOwner, const Filter &filter, const QString &Title);

// The full path to write, or "". DefExt (without the dot) is appended to a
// name typed without an extension; an existing file is confirmed first.
QString ShowSaveDialog(QWidget *hwndOwner, const Filter &filter, const QString &Title, const QString &DefExt);

// Every message the program shows: a box titled with the program's name,
// with `icon` and `buttons`, answering the button pressed. Its text is
// shown as written: a file's name or a language file's text in it is never
// taken for markup.
QMessageBox::StandardButton showMessage(QWidget *owner, QMessageBox::Icon icon, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                        QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);

// Shows a failed write of a file the user chose: critical icon, the
// program's title, the file's name and the system's text.
void showWriteError(QWidget *owner, const QString &FileName, const QString &error);

// The remembered start folder, "" when it names no existing folder.
QString openDialogFolder();

} // namespace dialogs
