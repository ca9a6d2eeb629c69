#include "platform/ini/settings_ini.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <optional>
#include <ostream>

namespace platform {
namespace {

using namespace Qt::StringLiterals;

// QSettings keeps what it parsed by file name: each read gets a new name.
class QtReader {
public:
    QtReader() { EXPECT_TRUE(m_dir.isValid()); }

    QString copy(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(u"read-%1.ini"_s.arg(++m_count));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // What QSettings reads from bytes, every section parsed.
    std::unique_ptr<QSettings> read(const QByteArray &bytes)
    {
        auto settings = std::make_unique<QSettings>(copy(bytes), QSettings::IniFormat);
        settings->allKeys();
        return settings;
    }

    // The bytes QSettings writes for values.
    QByteArray write(const std::vector<std::pair<QString, QVariant>> &values)
    {
        const QString path = m_dir.filePath(u"write-%1.ini"_s.arg(++m_count));
        {
            QSettings settings(path, QSettings::IniFormat);
            for (const auto &[key, value] : values)
                settings.setValue(key, value);
        }
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

// A QSettings value as the store reads it: texts as they are, any other
// type as "", nothing for no value.
std::optional<QString> asStoreReads(const QVariant &v)
{
    if (!v.isValid())
        return std::nullopt;
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

std::string shown(const std::optional<QString> &v)
{
    return v ? '"' + v->toStdString() + '"' : std::string("(none)");
}

// Files as QSettings writes them and as people edit them: every key reads
// as QSettings reads it, and keys QSettings does not see are not seen.
TEST(SettingsIniTest, ReadsAsQSettingsDoes)
{
    const char *const files[] = {
        // Escaped groups and keys, [General], [%General].
        "[General]\ntop=1\n\n[%General]\nx=2\n\n[Recent%20Files]\nFile1=/a b.ico\n\n[a%5Cb]\nc%20d=3\n"
        "[%U00E9t%E9]\nk%U20AC=4\n",
        // Quoting, escapes, blanks, comments.
        "[FILES]\nLNG=\"/opt/\\xe9 \\\"q\\\"/a, b;c=d#e%f\\\\g  \"\n"
        "A=  lead and trail  \nB=a;comment\n; a comment line\nC=\"a\"b  \nD=x\\ty\\n\\0\\x31\\101\\q\n"
        "E=ab  \\\nF=\"multi\nline\"\nG=\\x\nH=  \"  \" \n",
        // Lists, empty lists and other types: not texts.
        "[L]\nlist=a, \"b, c\"\nlist2=a,b , c\nempty=@Invalid()\nba=@ByteArray(\\x1\\xff)\n"
        "rect=@Rect(1 2 3 4)\nrect3=@Rect(1 2 3)\nsize=@Size(1 2)\npoint=@Point(1 2)\n"
        "at=@@Rect(1 2 3 4)\nat2=@other\nnul=@String(a\\0\\x62)\nvar=@Variant(\\0\\0\\0\\n)\n",
        // A key given twice, sections given twice, a key in [General] that
        // names a group's key, case.
        "[General]\nFILES\\LNG=general\nS\\k=only here\n[FILES]\nLNG=first\nLNG=second\n[files]\nlng=low\n"
        "[FILES]\nOther=again\n",
        // UTF-8 as it is, a byte-order mark, CR LF, a header without ']'.
        "\xEF\xBB\xBF[Directories]\r\nOpenDir=/home/zo\xC3\xAB/\xE2\x82\xAC \xF0\x9F\x98\x80/\r\n"
        "[Broken\r\nk=v\r\n",
        // Junk: lines without '=', an unclosed quote, a dangling escape.
        "no equals\n[S]\n=empty key\nk=\"unclosed\nnext=1\nlast=x\\",
    };
    QtReader qt;
    QList<QByteArray> all(std::begin(files), std::end(files));
    // And keys and values as QSettings itself escapes them.
    all << qt.write({
        {u"FILES/LNG"_s, u"/opt/é ü/a, b;c=d\"e#f%g\\h  "_s},
        {u"Recent Files/File1"_s, QString(u"a"_s + QChar(0) + u"1b"_s)},
        {u"Recent Files/File2"_s, u" @x\t\x01" "9 € 😀"_s},
        {u"Group with spaces, commas; = and %/key with spaces"_s, u"\\server\\share\\"_s},
        {u"Grüße/Schlüssel €"_s, u"@@x"_s},
        {u"a\\b/c d/e"_s, u"nested"_s},
        {u"top"_s, u"@Invalid()"_s},
        {u"General/x"_s, u"1"_s},
        {u"list/l"_s, QStringList{u" a "_s, u"b, c"_s, u"@d"_s}},
    });
    for (const QByteArray &bytes : std::as_const(all)) {
        const char *file = bytes.constData();
        const auto settings = qt.read(bytes);
        const SettingsIni ours(bytes);
        QStringList keys = settings->allKeys();
        keys << u"FILES/missing"_s << u"nothing"_s << u"Missing/k"_s;
        for (const QString &key : std::as_const(keys)) {
            const auto theirs = asStoreReads(settings->value(key));
            EXPECT_EQ(ours.value(key), theirs)
                << "key " << key.toStdString() << ": " << shown(ours.value(key)) << " for " << shown(theirs)
                << " in\n" << file;
        }
    }
}

// What we write reads back through QSettings as it was set, whatever the
// text; values of other types that we do not touch stay as they were.
TEST(SettingsIniTest, WritesWhatQSettingsReadsBack)
{
    const QString texts[] = {
        u"/home/jo/My Icons/a, b.ico"_s,
        u"/tmp/\"quoted\" x=1;y=2 #3 100%.ico"_s,
        u"/home/zoë/Ícones/ü€ 😀.ico"_s,
        u"C:\\Icons\\old\\x41.ico"_s,
        u" /lead and trail/ "_s,
        u"@Variant(x)"_s,
        u"@@two"_s,
        u"tab\there\nline\x01" "9"_s,
        QString(u"nul"_s + QChar(0) + u"12"_s),
        u""_s,
    };
    QtReader qt;
    const std::vector<std::pair<QString, QVariant>> others = {
        {u"Other/list"_s, QStringList{u"a"_s, u"b, c"_s}},
        {u"Other/bytes"_s, QByteArray("\x01\xff(x)")},
        {u"Other/rect"_s, QRect(1, 2, 3, 4)},
        {u"Other/when"_s, QDateTime(QDate(2026, 12, 15), QTime(7, 0), Qt::UTC)},
        {u"top"_s, u"in General"_s},
        {u"General/x"_s, u"in a group called General"_s},
    };
    const QByteArray before = qt.write(others);
    const auto original = qt.read(before);
    for (const QString &text : texts) {
        SettingsIni ini(before);
        ini.setValue(u"Recent Files/File1"_s, text);
        ini.setValue(u"FILES/LNG"_s, text);
        ini.setValue(u"top"_s, text);
        ini.setValue(u"a b/c/d"_s, text);
        const QByteArray written = ini.toBytes();
        const auto back = qt.read(written);
        for (const QString &key : {u"Recent Files/File1"_s, u"FILES/LNG"_s, u"top"_s, u"a b/c/d"_s}) {
            EXPECT_EQ(back->value(key), QVariant(text)) << key.toStdString() << " in\n" << written.constData();
            EXPECT_EQ(SettingsIni(written).value(key), text) << key.toStdString() << " in\n" << written.constData();
        }
        for (const auto &[key, value] : others) {
            if (key != u"top"_s) {
                EXPECT_EQ(back->value(key), original->value(key)) << key.toStdString() << " in\n"
                                                                   << written.constData();
            }
        }
    }
}

} // namespace
} // namespace platform
