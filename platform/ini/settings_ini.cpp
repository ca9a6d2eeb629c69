/*
 * This file reads and writes the INI text that QSettings uses. The constructor drops a UTF-8 mark
 * and cuts the bytes into logical lines with nextLine. Headers set the current group prefix, and
 * key lines become group-qualified keys whose raw values wait until one winner per key is chosen,
 * unescaped and stored. m_entries keeps the entries in order of first appearance, and m_index maps
 * each full key to its slot, so store replaces in place. value and setValue convert between plain
 * text and the serialized form, and toBytes writes each group once with escaped keys and values.
 */
#include "platform/ini/settings_ini.h"

#include <algorithm>
#include <map>

namespace platform {
namespace {

bool isLineBlank(char c)
{
    // CR and LF count as blanks here, so nextLine skips empty lines whole.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// One logical line of the file, from `pos` on: blanks and comment lines
// before it skipped; it ends at a line break or a ';' outside quotes, and
// runs on over a break inside quotes or after a backslash. `equals` is its
// first '=' outside quotes, or -1.
struct LogicalLine {
    QByteArrayView text;
    qsizetype equals = -1;
};

std::optional<LogicalLine> nextLine(QByteArrayView data, qsizetype &pos)
{
    const qsizetype n = data.size();
    for (;;) {
        // This loop skips blanks and empty lines, then a whole comment line from ';' to its break,
        // and repeats until real text starts.
        while (pos < n && isLineBlank(data[pos]))
            ++pos;
        if (pos >= n || data[pos] != ';')
            break;
        while (pos < n && data[pos] != '\n' && data[pos] != '\r')
            ++pos;
    }
    if (pos >= n)
        return std::nullopt;

    const qsizetype start = pos;
    qsizetype equals = -1;
    bool quoted = false;
    qsizetype i = start;
    while (i < n) {
        const char c = data[i];
        // For `a=1 ;note` the line is `a=1 `, and pos stops on the ';', so the next call skips
        // `;note` as a comment.
        if ((c == '\n' || c == '\r' || c == ';') && !quoted)
            break;
        ++i;
        if (c == '=' && !quoted && equals < 0) {
            // equals is an offset from start; for example, in "k=v" it is 1.
            equals = i - 1 - start;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && i < n) {
            const char escaped = data[i++];
            // A break after a backslash continues the line, CR LF and LF CR
            // counting as one.
            if (i < n && ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                ++i;
        }
    }
    pos = i;
    return LogicalLine{data.sliced(start, i - start), equals};
}

// A group or key name as written: '\' for '/', %XX and %UXXXX escapes.
QString unescapeKey(QByteArrayView bytes)
{
    // Escapes are read on the UTF-16 text decoded from UTF-8.
    const QString text = QString::fromUtf8(bytes);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\\') {
            // This maps "[a\b]" to the group "a/b".
            out += u'/';
            ++i;
            continue;
        }
        // A '%' as the last character is kept as written.
        if (c != u'%' || i + 1 == text.size()) {
            out += c;
            ++i;
            continue;
        }
        // "%20" gives a space and "%U20AC" gives U+20AC. A malformed escape keeps only its '%',
        // and the characters after it are copied as plain text.
        const bool wide = text[i + 1] == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        char16_t code = 0;
        bool ok = first + digits <= text.size();
        for (qsizetype d = 0; ok && d < digits; ++d) {
            const int h = hexValue(text[first + d].unicode());
            ok = h >= 0;
            // When h is -1, ok turns false and this code is discarded.
            code = char16_t(code * 16 + h);
        }
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

void escapeKey(const QString &key, QByteArray &out)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        // '/' becomes '\', the reverse of unescapeKey.
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                   || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 0xF];
        }
    }
}

// Blanks at the end of an unquoted text go, down to `keep` characters.
void chopBlanks(QString &text, qsizetype keep)
{
    qsizetype end = text.size();
    // keep protects what escapes and quotes wrote; for `a\t  ` the text "a" plus a tab has keep 2,
    // so only the two raw spaces are chopped.
    while (end > keep && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    text.truncate(end);
}

// A value as written after its '=': the text, or the items of a list.
struct RawValue {
    QString text;
    QStringList items;
    bool isList = false;
};

RawValue unescapeValue(QByteArrayView raw)
{
    RawValue value;
    QString &text = value.text;
    bool inQuotes = false;
    bool quoted = false;
    const qsizetype n = raw.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skipBlanks();
    // What an escape or a closing quote wrote is kept whatever the blanks.
    qsizetype keep = 0;
    while (i < n) {
        const char c = raw[i];
        if (c == '\\') {
            ++i;
            // A backslash at the very end writes nothing.
            if (i >= n) {
                keep = text.size();
                break;
            }
            const char e = raw[i++];
            static constexpr char kNamed[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                                 {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                                 {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};
            const auto named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                            [e](const char(&pair)[2]) { return pair[0] == e; });
            if (named != std::end(kNamed)) {
                text += QLatin1Char((*named)[1]);
            } else if ((e == 'x' && i < n && isHexDigit(char16_t(raw[i]))) || (e >= '0' && e <= '7')) {
                // A code unit in hex or octal digits, as many as follow.
                const int base = e == 'x' ? 16 : 8;
                // For octal the escape letter itself is the first digit, so both `\101` and `\x41`
                // give 'A'.
                char16_t code = e == 'x' ? 0 : char16_t(e - '0');
                for (; i < n; ++i) {
                    const int d = hexValue(char16_t(raw[i]));
                    if (d < 0 || d >= base)
                        break;
                    code = char16_t(code * base + d);
                }
                text += QChar(code);
            } else if ((e == '\n' || e == '\r') && i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) {
                ++i; // a continued line
            }
            // Any other escaped character is dropped.
            keep = text.size();
        } else if (c == '"') {
            ++i;
            // Once an item has had any quote, its trailing blanks are no longer chopped.
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                keep = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            // A comma outside quotes closes an item, so `a, b` gives the items "a" and "b" with
            // isList set.
            if (!quoted)
                chopBlanks(text, keep);
            value.isList = true;
            value.items << text;
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
            keep = 0;
        } else {
            qsizetype j = i + 1;
            // Inside quotes a ',' lands here, and the run after it takes the comma in as text.
            while (j < n && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            text += QString::fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopBlanks(text, keep);
    // The last item is appended even when it is empty, so "a," gives the items "a" and "". The
    // text of a list is left empty.
    if (value.isList) {
        value.items << text;
        text.clear();
    }
    return value;
}

// How many arguments "@Type(a b ...)" holds from its '(' at `open`.
qsizetype argumentCount(const QString &s, qsizetype open)
{
    qsizetype count = 0;
    // This counts the spaces and the ')' after the '('; for example, "@Size(3 4)" counts 2.
    for (qsizetype i = open + 1; i < s.size(); ++i)
        count += (s[i] == u' ' || s[i] == u')') ? 1 : 0;
    return count;
}

// The text a serialized value stands for; "" for values of other types,
// nothing for "@Invalid()".
std::optional<QString> textOf(const QString &s)
{
    if (!s.startsWith(u'@'))
        return s;
    if (s.endsWith(u')')) {
        if (s.startsWith(QLatin1String("@ByteArray(")) || s.startsWith(QLatin1String("@Variant("))
            || s.startsWith(QLatin1String("@DateTime(")))
            return QString();
        if (s.startsWith(QLatin1String("@String(")))
            return s.sliced(8).chopped(1);
        // 5 is the index of '(' in "@Rect(" and "@Size(", and 6 its index in "@Point(".
        if ((s.startsWith(QLatin1String("@Rect(")) && argumentCount(s, 5) == 4)
            || (s.startsWith(QLatin1String("@Size(")) && argumentCount(s, 5) == 2)
            || (s.startsWith(QLatin1String("@Point(")) && argumentCount(s, 6) == 2))
            return QString();
        if (s == QLatin1String("@Invalid()"))
            return std::nullopt;
    }
    // "@@x" reads as "@x", undoing serialized's doubling; any other text starting with '@' is
    // returned as it is.
    if (s.startsWith(QLatin1String("@@")))
        return s.sliced(1);
    return s;
}

// A key as QSettings looks it up: no '/' at either end, none doubled.
QString normalizedKey(const QString &key)
{
    // For example, "/a//b/" becomes "a/b".
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

// A text as its writer serializes it before escaping.
QString serialized(const QString &text)
{
    // A text with a NUL goes inside @String(...). A leading '@' is doubled, so "@x" is stored as
    // "@@x" and textOf does not take it as a type.
    if (text.contains(QChar(0)))
        return QStringLiteral("@String(") + text + u')';
    if (text.startsWith(u'@'))
        return u'@' + text;
    return text;
}

void escapeValue(const QString &s, QByteArray &out)
{
    // Serialized binary values keep one byte per character.
    const bool binary = s.startsWith(QLatin1String("@ByteArray(")) || s.startsWith(QLatin1String("@Variant("))
                        || s.startsWith(QLatin1String("@DateTime("));
    const qsizetype start = out.size();
    bool quote = false;
    // A digit after a numeric escape would extend it: it is escaped too.
    bool escapeDigit = false;
    qsizetype run = -1; // start of the characters written as UTF-8
    const auto flush = [&](qsizetype end) {
        if (run >= 0)
            out += QStringView(s).sliced(run, end - run).toUtf8();
        run = -1;
    };
    const auto hexEscape = [&out](char16_t c) { out += "\\x" + QByteArray::number(c, 16); };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // Any ';', ',' or '=' puts the whole value in quotes.
        if (c == u';' || c == u',' || c == u'=')
            quote = true;
        // This stops the reader from taking in the digit; for example, a NUL followed by '1' is
        // written "\0\x31", since "\01" would read back as one octal code.
        if (escapeDigit && isHexDigit(c)) {
            flush(i);
            hexEscape(c);
            continue;
        }
        escapeDigit = false;
        const char *named = nullptr;
        switch (c) {
        case u'\0': named = "\\0"; escapeDigit = true; break;
        case u'\a': named = "\\a"; break;
        case u'\b': named = "\\b"; break;
        case u'\f': named = "\\f"; break;
        case u'\n': named = "\\n"; break;
        case u'\r': named = "\\r"; break;
        case u'\t': named = "\\t"; break;
        case u'\v': named = "\\v"; break;
        case u'"': named = "\\\""; break;
        case u'\\': named = "\\\\"; break;
        default: break;
        }
        if (named) {
            flush(i);
            out += named;
        } else if (c <= 0x1F || (c >= 0x7F && binary)) {
            flush(i);
            hexEscape(c);
            escapeDigit = true;
        } else if (binary) {
            out += char(c);
        } else if (run < 0) {
            run = i;
        }
    }
    flush(s.size());
    // Quotes keep a leading or trailing space, which the reader would otherwise trim. out[start]
    // is the first byte written for this value.
    if (quote || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

SettingsIni::SettingsIni(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);

    struct Line {
        QString section; // "" or "group/"
        QString key;
        QByteArrayView value;
    };
    std::vector<Line> lines;
    QString section;
    qsizetype pos = 0;
    while (const auto line = nextLine(bytes, pos)) {
        const QByteArrayView text = line->text;
        // "[General]" in any case means no group. "[%General]" means a group named as written
        // after the '%'. Any other name is unescaped and gets a '/' added.
        if (text.startsWith('[')) {
            qsizetype close = text.indexOf(']');
            if (close < 0)
                close = text.size();
            const QByteArrayView name = text.sliced(1, close - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1)) + u'/';
            else
                section = unescapeKey(name) + u'/';
        } else if (line->equals >= 0) {
            // Lines without '=' are ignored. The value bytes stay raw until the winner for their
            // key is chosen.
            lines.push_back({section, section + unescapeKey(text.first(line->equals).trimmed()),
                             text.sliced(line->equals + 1)});
        }
    }

    // Sections are applied in the order of their names, each in file
    // order, the later value winning: "[General]" before "[a]", "[a]"
    // before "[a\b]".
    std::vector<std::size_t> order(lines.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&lines](std::size_t a, std::size_t b) { return lines[a].section < lines[b].section; });
    std::map<QString, std::size_t> winner;
    // Later entries in this order overwrite earlier ones. For example, "a/b/c" written as "b/c"
    // under "[a]" and as "c" under "[a\b]" takes the "[a\b]" value, because "a/b/" sorts after
    // "a/".
    for (const std::size_t i : order)
        winner[lines[i].key] = i;

    // The loop walks in file order, so entries keep the place where their key first appeared.
    // Erasing the winner stores each key only once.
    for (const Line &line : lines) {
        const auto it = winner.find(line.key);
        if (it == winner.end())
            continue;
        RawValue raw = unescapeValue(lines[it->second].value);
        store({line.key, std::move(raw.text), std::move(raw.items), raw.isList});
        winner.erase(it);
    }
}

void SettingsIni::store(Entry entry)
{
    // A key that is already stored keeps its slot, and with it its place in toBytes.
    if (const auto it = m_index.constFind(entry.key); it != m_index.cend()) {
        m_entries[*it] = std::move(entry);
        return;
    }
    m_index.insert(entry.key, m_entries.size());
    m_entries.push_back(std::move(entry));
}

std::optional<QString> SettingsIni::value(const QString &key) const
{
    const auto it = m_index.constFind(normalizedKey(key));
    if (it == m_index.cend())
        return std::nullopt;
    const Entry &entry = m_entries[*it];
    // A list reads as an empty text.
    if (entry.isList)
        return QString();
    return textOf(entry.text);
}

void SettingsIni::setValue(const QString &key, const QString &text)
{
    store({normalizedKey(key), serialized(text), {}, false});
}

QByteArray SettingsIni::toBytes() const
{
    // Each group once, where its first key stands.
    std::vector<QString> groups;
    QHash<QString, std::vector<const Entry *>> byGroup;
    for (const Entry &entry : m_entries) {
        // The group is the part before the first '/'. A key with no '/' falls in the "" group,
        // which is written as [General].
        const qsizetype slash = entry.key.indexOf(u'/');
        const QString group = slash < 0 ? QString() : entry.key.first(slash);
        auto &members = byGroup[group];
        // Groups are written in the order of their first entry.
        if (members.empty())
            groups.push_back(group);
        members.push_back(&entry);
    }

    QByteArray out;
    for (const QString &group : groups) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray header;
        escapeKey(group, header);
        if (header.isEmpty())
            header = "General";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "%General";
        out += '[' + header + "]\n";
        for (const Entry *entry : byGroup[group]) {
            // The key is written relative to its group, and any further '/' in it becomes '\'.
            escapeKey(group.isEmpty() ? entry->key : entry->key.sliced(group.size() + 1), out);
            out += '=';
            if (entry->isList) {
                for (qsizetype i = 0; i < entry->items.size(); ++i) {
                    if (i > 0)
                        out += ", ";
                    escapeValue(entry->items[i], out);
                }
            } else {
                escapeValue(entry->text, out);
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace platform
