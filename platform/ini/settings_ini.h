#pragma once
// The settings file's format, read and written in memory: INI text as
// QSettings writes it, so that the files of every earlier version of the
// program read the same and what we write reads back through QSettings.
//
// - A key is "group/name". Group and name are written escaped: '/' as '\',
//   letters, digits, '_', '-' and '.' as they are, other characters up to
//   U+00FF as %XX and the rest as %UXXXX. Keys of no group are in
//   [General]; a group named "General" is written [%General].
// - A value is UTF-8 with C-like escapes (\", \\, \t, \xNN, \NNN, ...),
//   quoted when it holds ',', ';' or '=' or starts or ends with a blank.
//   Unquoted commas make a list; a ';' outside quotes starts a comment.
//   "@@x" is the text "@x", "@String(...)" a text holding a NUL, and
//   "@Invalid()" no value; other "@Type(...)" values are not texts.
// - A key given twice takes its last value. A key in a group's own section
//   wins over the same key spelt "group\name" in [General] (sections are
//   applied in the order of their names, as QSettings does).
//
// Keys are case-sensitive, as QSettings has them on this platform, and
// looked up as it does: "/a//b/" is "a/b".

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {

class SettingsIni {
public:
    SettingsIni() = default;
    // A document parsed from the bytes of a file.
    explicit SettingsIni(QByteArrayView bytes);

    // The text stored under key ("group/name"): nothing when the key is
    // missing or holds no value, "" when it holds something other than a
    // text (a list, a number pair, a serialized value).
    std::optional<QString> value(const QString &key) const;

    // Stores text under key: in place when the key is there, else at the
    // end of its group.
    void setValue(const QString &key, const QString &text);

    // The whole file: each group once, its keys in the order they were
    // read or added. Values not set are written back as they were read.
    QByteArray toBytes() const;

private:
    struct Entry {
        QString key;
        // The value as its writer serialized it, before escaping: a text
        // (with its '@' marks) or the items of a list.
        QString text;
        QStringList items;
        bool isList = false;
    };

    void store(Entry entry);

    std::vector<Entry> m_entries; // in the order the file holds them
    QHash<QString, std::size_t> m_index;
};

} // namespace platform
