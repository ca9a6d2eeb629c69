#pragma once
// Private-profile (INI) files as the Windows profile functions read and write
// them, for the language files:
// - section and key names match case-insensitively; the first section of a
//   name and the first key of a name in it win;
// - a value is trimmed of blanks, then unwrapped when it starts and ends with
//   the same quote ('"' or '\''); "k=" reads as "", not as the default;
//   a value read back is cut to 254 characters;
// - a write replaces the line of an existing key, appends a new key after the
//   last non-blank line of its section and a new section at the end of the
//   file, writes new lines as "key=value" with CRLF and keeps every other
//   byte; it creates a missing file but not a missing folder;
// - files are Windows-1252, or UTF-16LE when they start with its byte-order
//   mark, and are written back in the encoding they were read in.
// Only regular files up to 1 MiB are read: anything else reads as missing and
// refuses writes, so a settings value naming a device or a huge file costs
// nothing. A CR or LF inside a written text becomes a blank, so that a text
// cannot break the file into extra lines. Files are written whole through
// writeFileAtomically (a failed write leaves the old file as it was), and not
// at all when their bytes would not change.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

constexpr qint64 kMaxIniFileBytes = 1 << 20;
constexpr int kMaxIniValueLength = 254;

enum class IniEncoding { Windows1252, Utf16Le };

class IniFile {
public:
    // An empty document in Windows-1252, as a file that does not exist yet.
    IniFile() = default;
    // A document parsed from the bytes of a file.
    explicit IniFile(const QByteArray &bytes);

    // Reads path. A missing file gives an empty document that saveTo()
    // creates; a file that must not be read (not a regular file, over 1 MiB,
    // unreadable) gives nothing.
    static std::optional<IniFile> open(const QString &path);

    IniEncoding encoding() const { return m_encoding; }

    // The value under the rules above, or nothing when the section or key is
    // missing.
    std::optional<QString> find(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &fallback) const;

    // Exactly what one WriteIniValue call would do to the file's bytes.
    void setValue(const QString &section, const QString &key, const QString &value);

    QByteArray toBytes() const;

    // Writes the document to path as the file it was opened from; a document
    // that open() read from path and that did not change is not written.
    // Answers false when the write failed (missing folder, read-only file,
    // full disk).
    bool saveTo(const QString &path) const;

private:
    struct Line {
        QString text;
        QString eol; // "\r\n", "\n", "\r", or "" for a last line without one
    };
    struct Section {
        std::vector<Line> lines; // lines[0] is the header
        QHash<QString, int> keys; // case-folded key -> first line holding it
    };

    void parse(const QString &text);
    void indexKey(Section &section, int line);
    Line *lastLine();
    const Section *findSection(const QString &folded) const;

    IniEncoding m_encoding = IniEncoding::Windows1252;
    QByteArray m_bom;
    QByteArray m_oddByte; // a UTF-16 file of odd length keeps its last byte
    std::vector<Line> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // case-folded name -> first section

    bool m_existed = false;
    QByteArray m_loaded;
    QString m_loadedFrom;
};

// One read or write of one key, each opening the file anew.
// ReadIniValue answers fallback when the file, the section or the key is
// missing; WriteIniValue answers whether the file was written.
QString ReadIniValue(const QString &file, const QString &section, const QString &key,
                     const QString &fallback);
bool WriteIniValue(const QString &file, const QString &section, const QString &key,
                   const QString &value);

} // namespace platform
