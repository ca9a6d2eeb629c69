#pragma once
// The per-user settings store and the registry stand-in: string values in one
// INI file, "<config home>/Velqor Glyphsmith/Velqor Glyphsmith.ini", in
// QSettings' INI format. A registry key "Software\Velqor Glyphsmith\X" is
// group X of that file, the settings section "FILES" group FILES. Only
// strings are stored; any other value reads as "".
//
// The file is read as every file the user could have put there: only a
// regular file (links followed), opened without waiting, up to a limit.
// Its bytes are parsed and updated in memory (SettingsIni), and each write
// goes to the file through the same checked atomic write as the pictures,
// which writes through a link and never into anything but a regular file;
// no other file is made, so a run however it ends leaves none behind. A
// file that is there but cannot be read (a FIFO, a device, a folder, too
// large, kept from us) makes the store start from nothing and live in
// memory for the run: it is never written, so nothing of what the user put
// there is lost.

#include <QString>

#include <utility>
#include <vector>

namespace platform {

// Values of one group (or registry key) by name, written together.
using StringValues = std::vector<std::pair<QString, QString>>;

class SettingsStore {
public:
    // Makes configHome (the folder that $XDG_CONFIG_HOME names by default)
    // the home of the store, and of Qt's own settings (the file and colour
    // dialogs' QtProject.conf) beside it, so that nothing lands in the user's
    // shared configuration. An empty configHome keeps the default home and
    // only places Qt's own settings again: in our folder when the run writes
    // its settings and QtProject.conf there is missing or a regular file
    // within the store's limit, else nowhere (nothing read, nothing made),
    // so that no dialog waits on a FIFO there (what stands there is seen as
    // the dialog is built: one put there while it is open is not). Call it
    // before the first store is used and before each dialog is built; tests
    // call it with a temporary folder.
    static void useConfigHome(const QString &configHome = {});

    // The folder that holds the store's file.
    static QString folder();
    // The store's file.
    static QString fileName();

    // Why the store's file could not be read when the store was first used
    // (in the user's language, for a message after the file's name), ""
    // when it could or when there is none yet. The store then lives in
    // memory until the program ends.
    static QString unreadableReason();

    // The string stored under group/key, fallback when it is missing, "" when
    // it is not a string.
    QString getString(const QString &group, const QString &key, const QString &fallback = {}) const;
    // Stores value and writes the file at once.
    void setString(const QString &group, const QString &key, const QString &value);
    // Stores every value and writes the file once for all of them.
    void setStrings(const QString &group, const StringValues &values);
};

// The program's own registry key `name`: "Software\<program title>\<name>".
QString programRegKey(const QString &name);

// The registry under HKEY_CURRENT_USER, string values only. A missing key or
// value, a value that is not a string, or a key outside the program's own
// reads as ""; the text ends at its first NUL.
QString GetRegString(const QString &key, const QString &value);
// A key outside "Software\Velqor Glyphsmith\" is not written.
void SetRegString(const QString &key, const QString &value, const QString &data);
// Several values of one key, in one write of the file.
void SetRegStrings(const QString &key, const StringValues &values);

} // namespace platform
