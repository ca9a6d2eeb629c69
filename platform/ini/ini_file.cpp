/*
 * The constructor decodes the bytes as UTF-16LE after an FF FE mark and as Windows-1252 otherwise.
 * parse cuts the text into lines that keep their own endings, grouped into a preamble and
 * sections, and case-folded hashes point at the first section and the first key line of each name.
 * find and value read through those hashes. setValue edits the line vectors in place and keeps the
 * hashes in step. toBytes joins every line and ending back into the original encoding, and open
 * and saveTo pair up so that an unchanged file is not rewritten.
 */
#include "platform/ini/ini_file.h"

#include "platform/file_read.h"
#include "platform/file_io.h"
#include "platform/ini/windows1252.h"

#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isBlank(QChar c)
{
    // CR and LF never reach this test, because parse has already split the lines on them.
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

// Only the blanks the profile functions skip: a no-break space is text.
QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

QString fold(QStringView name)
{
    // Case folding lets "Lang", "LANG" and "lang" share one hash key, in both the section and the
    // key indexes.
    return name.toString().toCaseFolded();
}

// "[name]" with blanks allowed around the name and the brackets; a header
// without its ']' runs to the end of the line.
std::optional<QStringView> headerName(QStringView line)
{
    const QStringView t = trimBlanks(line);
    // Any line that starts with '[' after blanks is a header, so "[ Lang " gives the name "Lang".
    if (t.isEmpty() || t[0] != u'[')
        return std::nullopt;
    QStringView name = t.sliced(1);
    const qsizetype close = name.indexOf(u']');
    if (close >= 0)
        name = name.first(close);
    return trimBlanks(name);
}

// A key line holds '=' and does not start with ';' (a comment).
std::optional<QStringView> keyName(QStringView line)
{
    const QStringView t = trimBlanks(line);
    if (t.isEmpty() || t[0] == u';' || t[0] == u'[')
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return trimBlanks(t.first(eq));
}

QString keyValue(QStringView line)
{
    // Callers pass only lines that keyName accepted, so an '=' is present and the first one splits
    // the key from the value; for example ` k = "a b" ` trims to `"a b"` and unwraps to `a b`,
    // while a lone `"` (size 1) stays as it is.
    QStringView v = trimBlanks(line.sliced(line.indexOf(u'=') + 1));
    if (v.size() >= 2 && (v[0] == u'"' || v[0] == u'\'') && v.back() == v[0])
        v = v.sliced(1, v.size() - 2);
    // The 254-character cut applies after the quotes are removed.
    return v.first(std::min<qsizetype>(v.size(), kMaxIniValueLength)).toString();
}

// A text must stay on its one line.
QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

IniFile::IniFile(const QByteArray &bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        m_encoding = IniEncoding::Utf16Le;
        m_bom = bytes.first(2);
        // For example, 7 bytes give 2 units after the mark; the odd fifth byte after the mark is
        // kept aside.
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
        if ((bytes.size() - 2) % 2 != 0)
            m_oddByte = bytes.last(1);
        parse(text);
    } else {
        parse(decodeWindows1252(bytes));
    }
}

void IniFile::parse(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        qsizetype next = end;
        if (next < n)
            next += (text[next] == u'\r' && next + 1 < n && text[next + 1] == u'\n') ? 2 : 1;
        Line line{text.sliced(pos, end - pos), text.sliced(end, next - end)};
        pos = next;

        if (const auto name = headerName(line.text)) {
            const QString folded = fold(*name);
            // A repeated section name keeps its lines for toBytes, but lookups and writes use only
            // the first section of that name.
            if (!m_sectionIndex.contains(folded))
                m_sectionIndex.insert(folded, int(m_sections.size()));
            m_sections.push_back(Section{{std::move(line)}, {}});
        } else if (m_sections.empty()) {
            // Lines before any header are kept for output only and are never searched for keys.
            m_preamble.push_back(std::move(line));
        } else {
            Section &section = m_sections.back();
            section.lines.push_back(std::move(line));
            // Keys are indexed by their position in section.lines, where position 0 is always the
            // header.
            indexKey(section, int(section.lines.size()) - 1);
        }
    }
}

void IniFile::indexKey(Section &section, int line)
{
    if (const auto name = keyName(section.lines[line].text)) {
        const QString folded = fold(*name);
        if (!section.keys.contains(folded))
            section.keys.insert(folded, line);
    }
}

std::optional<IniFile> IniFile::open(const QString &path)
{
    IniFile ini;
    const QFileInfo info(path);
    // Only a path that is neither present nor a symlink gives an empty document. m_existed stays
    // false for it, so saveTo creates the file; a dangling symlink goes on to the read.
    if (!info.exists() && !info.isSymLink())
        return ini;
    const platform::FileReadResult read = platform::readRegularFile(path, kMaxIniFileBytes);
    // When readRegularFile reports failure, open gives nothing, and WriteIniValue then refuses to
    // write.
    if (!read)
        return std::nullopt;
    const QByteArray &bytes = read.bytes;
    ini = IniFile(bytes);
    ini.m_existed = true;
    // The bytes and path kept here let saveTo skip a write that would change nothing.
    ini.m_loaded = bytes;
    ini.m_loadedFrom = path;
    return ini;
}

const IniFile::Section *IniFile::findSection(const QString &folded) const
{
    const auto it = m_sectionIndex.constFind(folded);
    // The pointer stays valid only until m_sections next grows.
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

std::optional<QString> IniFile::find(const QString &section, const QString &key) const
{
    const Section *s = findSection(fold(section));
    if (!s)
        return std::nullopt;
    const auto it = s->keys.constFind(fold(key));
    if (it == s->keys.cend())
        return std::nullopt;
    return keyValue(s->lines[*it].text);
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    return find(section, key).value_or(fallback);
}

IniFile::Line *IniFile::lastLine()
{
    // The last section that has lines holds the file's final line; the preamble is reached only
    // when there are no sections.
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
        if (!it->lines.empty())
            return &it->lines.back();
    }
    return m_preamble.empty() ? nullptr : &m_preamble.back();
}

void IniFile::setValue(const QString &sectionName, const QString &keyName, const QString &value)
{
    const QString section = oneLine(sectionName);
    const QString key = oneLine(keyName);
    QString text = key + u'=' + oneLine(value);
    // Keep in memory what the file will hold, so that further writes match
    // what they would find after a reload.
    if (m_encoding == IniEncoding::Windows1252)
        text = decodeWindows1252(encodeWindows1252(text));

    const QString folded = fold(section);
    const auto found = m_sectionIndex.constFind(folded);
    if (found == m_sectionIndex.cend()) {
        // A file that ends without a line break gets CRLF first, so that the new header starts on
        // its own line.
        if (Line *last = lastLine(); last && last->eol.isEmpty())
            last->eol = kCrLf;
        QString header = u'[' + section + u']';
        if (m_encoding == IniEncoding::Windows1252)
            header = decodeWindows1252(encodeWindows1252(header));
        Section added{{Line{header, kCrLf}, Line{text, kCrLf}}, {}};
        indexKey(added, 1);
        // The new section's index is its position before push_back.
        m_sectionIndex.insert(folded, int(m_sections.size()));
        m_sections.push_back(std::move(added));
        return;
    }

    Section &s = m_sections[*found];
    if (const auto it = s.keys.constFind(fold(key)); it != s.keys.cend()) {
        // The whole line is replaced, including its blanks, quotes and the key's original
        // spelling, but its line ending is kept.
        s.lines[*it].text = text;
        return;
    }
    // This walks back over blank lines but never past the header; for example, [header, "a=1", "",
    // ""] gives after=1, so the new key goes in at 2 and the blank lines follow it.
    int after = int(s.lines.size()) - 1;
    while (after > 0 && trimBlanks(s.lines[after].text).isEmpty())
        --after;
    // The chosen line may be the file's last line, which has no ending.
    if (s.lines[after].eol.isEmpty())
        s.lines[after].eol = kCrLf;
    const int at = after + 1;
    s.lines.insert(s.lines.begin() + at, Line{text, kCrLf});
    for (auto it = s.keys.begin(); it != s.keys.end(); ++it) {
        if (*it >= at)
            ++*it;
    }
    indexKey(s, at);
}

QByteArray IniFile::toBytes() const
{
    QString text;
    const auto append = [&text](const std::vector<Line> &lines) {
        for (const Line &line : lines) {
            text += line.text;
            text += line.eol;
        }
    };
    append(m_preamble);
    for (const Section &s : m_sections)
        append(s.lines);

    if (m_encoding == IniEncoding::Windows1252)
        return encodeWindows1252(text);
    // The UTF-16 path needs no round trip: each unit is written as its two bytes, low byte first,
    // between the kept mark and the kept odd byte.
    QByteArray bytes = m_bom;
    bytes.reserve(m_bom.size() + 2 * text.size() + m_oddByte.size());
    for (const QChar c : std::as_const(text)) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    bytes.append(m_oddByte);
    return bytes;
}

bool IniFile::saveTo(const QString &path) const
{
    const QByteArray bytes = toBytes();
    // A document that did not exist, or one saved to another path, is always written.
    if (m_existed && path == m_loadedFrom && bytes == m_loaded)
        return true;
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    return bool(writeFileAtomically(path, {data, std::size_t(bytes.size())}));
}

QString ReadIniValue(const QString &file, const QString &section, const QString &key,
                     const QString &fallback)
{
    const std::optional<IniFile> ini = IniFile::open(file);
    return ini ? ini->value(section, key, fallback) : fallback;
}

bool WriteIniValue(const QString &file, const QString &section, const QString &key,
                   const QString &value)
{
    std::optional<IniFile> ini = IniFile::open(file);
    if (!ini)
        return false;
    ini->setValue(section, key, value);
    // A refused open returns false before setValue runs.
    return ini->saveTo(file);
}

} // namespace platform
