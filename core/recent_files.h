#pragma once
// The four files used last, most recent first, and the registry values the
// editor keeps between runs: "File1" to "File4" of the recent-file key and
// the open dialogs' start folder "OpenDir".

#include "core/editor_state.h"
#include "platform/ini/settings_store.h"

#include <QString>

namespace core {

inline const QString kRecentFilesKey = platform::programRegKey(QStringLiteral("Recent Files"));
inline const QString kDirectoriesKey = platform::programRegKey(QStringLiteral("Directories"));
inline const QString kOpenDirValue = QStringLiteral("OpenDir");
constexpr int kRecentCount = 4;

// One string value of a key under the user's registry; "" when the key or
// the value is missing or not a string.
QString ReadRegString(const QString &SubKey, const QString &ValueName);
void WriteRegString(const QString &SubKey, const QString &ValueName, const QString &Value);

// Reads "File1" to "File4". The list is compacted: filled entries come first
// and a path that appears twice is kept once, so every entry names the file
// its menu item shows.
void LoadRecentFiles(EditorState &s);
// Writes all four entries, empty ones as "", in one write of the store.
void SaveRecentFiles(const EditorState &s);
// Moves FileName to the front. Paths are compared exactly: two names that
// differ only in letter case are two files here.
void AddRecentFile(EditorState &s, const QString &FileName);
// Takes entry Index (1 to 4) out, closing the gap; another index does nothing.
void RemoveRecentFile(EditorState &s, int Index);

// The menu caption of entry i (1 to 4): "i. " and the path as the item
// shows it, with every "&" doubled so that the menu shows it instead of
// taking it as a mnemonic.
QString RecentMenuCaption(int i, const QString &path);

} // namespace core
