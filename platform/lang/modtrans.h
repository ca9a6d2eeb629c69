#pragma once
// The language-file engine. Every translated window writes its built-in
// texts into the reference file "Lang/Francais.lng" beside the program when
// it loads, then shows the texts of the language file the user chose (the
// settings entry FILES/LNG, the reference file when there is none).
//
// A window declares its translatable controls once, in its own order, with
// their design names and array indexes:
//
//     FormTexts texts(this);                       // section = objectName()
//     texts.add(mnuFilePop, "mnuFilePop");          // a submenu
//     texts.add(actNew, "mnuFile", 0);              // "mnuFile(0).Caption"
//     texts.add(lblSize, "Label1", -1, TextKind::Label);
//     ...
//     MODTrans::LanguageStep(texts);
//
// The texts written into the reference file are the ones the controls held
// when they were declared, so a window that runs its language step again
// after a translation still writes its French texts.

#include "platform/ini/ini_file.h"

#include <QPointer>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace lang {

enum class TextKind {
    Caption,  // a button, check or option box, frame: caption and tool tip
    Label,    // a label: caption shown as plain text, and tool tip
    MenuItem, // a menu item or submenu: caption only, "-" for a separator
    ToolTip,  // a control without a caption: tool tip only
};

struct TranslatableItem {
    QString name;
    int index = -1; // -1 when the control is not a member of an array
    TextKind kind = TextKind::Caption;
    QPointer<QObject> target;
    QString designCaption;
    QString designToolTip;
    // The tool tip last applied as the user reads it, and as handed to Qt.
    QString toolTip;
    QString shownToolTip;

    QString key(const char *property) const;
};

class FormTexts {
public:
    // The window's objectName() names its section; its title is the
    // "Form.Caption" key.
    explicit FormTexts(QWidget *window);

    void add(QWidget *control, const QString &name, int index = -1,
             TextKind kind = TextKind::Caption);
    void add(QAction *menuItem, const QString &name, int index = -1);
    void add(QMenu *submenu, const QString &name, int index = -1);

    QWidget *window() const { return m_window; }
    QString section() const { return m_section; }
    QString designCaption() const { return m_designCaption; }
    const std::vector<TranslatableItem> &items() const { return m_items; }
    std::vector<TranslatableItem> &items() { return m_items; }

private:
    QPointer<QWidget> m_window;
    QString m_section;
    QString m_designCaption;
    std::vector<TranslatableItem> m_items;
};

namespace MODTrans {

// The full path of the language file applied last; "" until the first step.
extern QString LangFile;

// The folder of the program, QCoreApplication::applicationDirPath() unless a
// test sets another one (an empty folder restores the default).
void SetProgramFolder(const QString &folder);
QString ProgramFolder();
// ProgramFolder() + "/Lang/Francais.lng".
QString ReferenceFile();

using platform::ReadIniValue;
using platform::WriteIniValue;

// Writes the window's design texts into file: "Form.Caption" always, then
// each declared control's caption and tool tip when not empty. One read and
// one atomic write of the file; the bytes are those that one write per key
// would give. Failures are silent.
void SaveFormTexts(const FormTexts &frm, const QString &file);

// LangFile = file, then every text that file holds for the window replaces
// the current one; texts it lacks stay. A missing or unreadable file changes
// nothing.
void LoadFormTexts(FormTexts &frm, const QString &file);

// What a translated window runs when it loads: its texts into the reference
// file, pending events, LangFile from the settings store, pending events,
// LangFile applied.
void LanguageStep(FormTexts &frm);

} // namespace MODTrans
} // namespace lang
