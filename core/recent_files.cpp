/*
 * Keeps the recent-file list in entries 1 to kRecentCount of EditorState::RecentFiles, each stored
 * as one "FileN" value of the recent-file key. LoadRecentFiles fills the list from the store and
 * SaveRecentFiles writes it back; AddRecentFile and RemoveRecentFile change only the list in
 * memory, so the store keeps the old list until the next save.
 */
#include "core/recent_files.h"

#include "platform/ini/settings_store.h"

namespace core {
namespace {

QString valueName(int i)
{
    return QStringLiteral("File%1").arg(i);
}

} // namespace

QString ReadRegString(const QString &SubKey, const QString &ValueName)
{
    return platform::GetRegString(SubKey, ValueName);
}

void WriteRegString(const QString &SubKey, const QString &ValueName, const QString &Value)
{
    platform::SetRegString(SubKey, ValueName, Value);
}

void LoadRecentFiles(EditorState &s)
{
    int filled = 0;
    // Cleared first: the packed read fills only the first `filled` entries, and older paths would
    // otherwise stay behind them.
    for (int i = 1; i <= kRecentCount; ++i)
        s.RecentFiles[std::size_t(i)].clear();
    for (int i = 1; i <= kRecentCount; ++i) {
        const QString path = ReadRegString(kRecentFilesKey, valueName(i));
        if (path.isEmpty())
            continue;
        bool seen = false;
        for (int j = 1; j <= filled; ++j)
            seen = seen || s.RecentFiles[std::size_t(j)] == path;
        if (!seen)
            s.RecentFiles[std::size_t(++filled)] = path;
    }
}

void SaveRecentFiles(const EditorState &s)
{
    platform::StringValues values;
    for (int i = 1; i <= kRecentCount; ++i)
        values.emplace_back(valueName(i), s.RecentFiles[std::size_t(i)]);
    platform::SetRegStrings(kRecentFilesKey, values);
}

void AddRecentFile(EditorState &s, const QString &FileName)
{
    auto &r = s.RecentFiles;
    // The entry that makes room: the file's own place, else the last one.
    int from = kRecentCount;
    // The last entry is not searched, since it makes room anyway. Example: [A, B, C, D] with C
    // gives from 3 and [C, A, B, D]; a new E gives [E, A, B, C].
    for (int i = 1; i < kRecentCount; ++i) {
        if (r[std::size_t(i)] == FileName) {
            from = i;
            break;
        }
    }
    for (int i = from; i > 1; --i)
        r[std::size_t(i)] = r[std::size_t(i - 1)];
    r[1] = FileName;
}

void RemoveRecentFile(EditorState &s, int Index)
{
    if (Index < 1 || Index > kRecentCount)
        return;
    auto &r = s.RecentFiles;
    for (int i = Index + 1; i <= kRecentCount; ++i)
        r[std::size_t(i - 1)] = r[std::size_t(i)];
    r[kRecentCount].clear();
}

QString RecentMenuCaption(int i, const QString &path)
{
    QString shown = path;
    shown.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("%1. ").arg(i) + shown;
}

} // namespace core
