#pragma once
// The per-user settings store and the registry stand-in: string values in one
// INI file, "<config home>/Velqor Glyphsmith/Velqor Glyphsmith.ini", kept by
// QSettings. A registry key "Software\Velqor Glyphsmith\X" is group X of that
// file, the settings section "FILES" group FILES. Only strings are stored;
// any other value reads as "".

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
    // only points Qt's own settings at our folder. Call it before the first
    // store is used; tests call it with a temporary folder.
    static void useConfigHome(const QString &configHome = {});

    // The folder that holds the store's file.
    static QString folder();
    // The store's file.
    static QString fileName();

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
