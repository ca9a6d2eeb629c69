/*
 * Tests ReadIniValue, WriteIniValue and IniFile against files written into a QTemporaryDir.
 * Reading covers case-insensitive sections and keys, first-match rules for duplicates, trimming
 * and quote stripping, Windows-1252 and byte-order-marked UTF-16LE text, the 254-character cut,
 * and refusal of large or irregular files. Writing checks exact output bytes, and that a batch of
 * IniFile::setValue calls saved once equals the same writes made one by one. A last group checks
 * the Windows-1252 table in both directions.
 */
#include "platform/ini/ini_file.h"
#include "platform/ini/windows1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>

// gtest picks up these PrintTo overloads to show failing QString and QByteArray values in readable
// form.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// The characters passed to toPercentEncoding are shown as they are; every other byte, line breaks
// included, is shown percent-encoded.
void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"' << b.toPercentEncoding(" =[];\'\"").toStdString() << '"';
}

namespace platform {
using namespace Qt::StringLiterals;
namespace {

// The array is built from the view's length, so embedded NUL bytes are kept.
QByteArray bytes(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// A failing ASSERT inside a void helper returns only from this helper, not from the calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(content), content.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A marker is returned instead of empty bytes, so a missing file can be told apart from an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// "[a]\r\nk=v" as UTF-16LE with its byte-order mark.
QByteArray utf16(const QString &text)
{
    // Each UTF-16 code unit is written low byte first after the FF FE mark. A character outside
    // the BMP arrives from QString iteration as two surrogate units.
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// No test file holds this text as a value, so getting it back means the key was not found.
const QString kFallback = QStringLiteral("<default>");

// ---------------------------------------------------------------- reading

struct ReadCase {
    // One read rule: the file bytes, the section and key asked for, and the expected result.
    const char *name;
    std::string_view file;
    const char *section;
    const char *key;
    QString expected; // kFallback when the key must not be found
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsValueUnderWindowsRules)
{
    const ReadCase &c = GetParam();
    // Each case gets its own temporary directory, removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("t.lng");
    writeFile(path, bytes(c.file));
    EXPECT_EQ(ReadIniValue(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key), kFallback),
              c.expected);
}

const std::string k300 = std::string(300, 'x');
// The value is 250 letters a followed by "bcdefgh", 257 characters in all, of which the reader
// keeps the first 254, ending at e.
const std::string kLong = "[a]\r\nk=" + std::string(250, 'a') + "bcdefgh\r\n";

// FirstSectionWins and SecondSectionHidden show that a duplicate section, matched
// case-insensitively, is hidden entirely, so j is not found. A key before any header belongs to no
// section. Trimmed strips spaces and tabs at both ends but keeps the inner double blank, while
// byte A0 is not trimmed. Quotes are stripped only when a matching pair encloses the value.
// HeaderWithoutBracket still opens section a.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniRead,
    ::testing::Values(
        ReadCase{"Plain", "[a]\r\nk=v\r\n", "a", "k", "v"},
        ReadCase{"SectionCaseInsensitive", "[FRMmain]\r\nk=v\r\n", "frmMain", "k", "v"},
        ReadCase{"KeyCaseInsensitive", "[a]\r\nForm.CAPTION=v\r\n", "a", "form.caption", "v"},
        ReadCase{"AccentedSectionCase", "[\xC9t\xE9]\r\nk=v\r\n", "été", "k", "v"},
        ReadCase{"FirstSectionWins", "[a]\r\nk=1\r\n[A]\r\nk=2\r\nj=3\r\n", "a", "k", "1"},
        ReadCase{"SecondSectionHidden", "[a]\r\nk=1\r\n[A]\r\nk=2\r\nj=3\r\n", "a", "j", kFallback},
        ReadCase{"FirstKeyWins", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", "1"},
        ReadCase{"KeyOfOtherSection", "[a]\r\nk=1\r\n[b]\r\nj=2\r\n", "b", "k", kFallback},
        ReadCase{"MissingSection", "[a]\r\nk=1\r\n", "b", "k", kFallback},
        ReadCase{"KeyBeforeAnySection", "k=0\r\n[a]\r\n", "a", "k", kFallback},
        ReadCase{"Trimmed", "  [ a ]  \r\n\t k \t=  v  w \t\r\n", "a", "k", "v  w"},
        ReadCase{"NoBreakSpaceKept", "[a]\r\nk=\xA0v\xA0\r\n", "a", "k", "\u00A0v\u00A0"},
        ReadCase{"DoubleQuotes", "[a]\r\nk= \"x y\" \r\n", "a", "k", "x y"},
        ReadCase{"SingleQuotes", "[a]\r\nk='x'\r\n", "a", "k", "x"},
        ReadCase{"MixedQuotesKept", "[a]\r\nk=\"x'\r\n", "a", "k", "\"x'"},
        ReadCase{"LoneQuoteKept", "[a]\r\nk=\"\r\n", "a", "k", "\""},
        ReadCase{"EmptyQuotes", "[a]\r\nk=\"\"\r\n", "a", "k", ""},
        ReadCase{"EmptyValueIsNotDefault", "[a]\r\nk=\r\n", "a", "k", ""},
        ReadCase{"EqualsInValue", "[a]\r\nk=a=b\r\n", "a", "k", "a=b"},
        ReadCase{"LineWithoutEqualsIsNoKey", "[a]\r\nk\r\n", "a", "k", kFallback},
        ReadCase{"CommentIsNoKey", "[a]\r\n;k=1\r\n", "a", "k", kFallback},
        ReadCase{"CommentNotFoundByItsName", "[a]\r\n;k=1\r\n", "a", ";k", kFallback},
        ReadCase{"KeyAfterComment", "[a]\r\n ;k=1\r\nk=2\r\n", "a", "k", "2"},
        ReadCase{"LfAndCrLines", "[a]\nk=1\rj=2", "a", "j", "2"},
        ReadCase{"NoFinalLineBreak", "[a]\r\nk=v", "a", "k", "v"},
        ReadCase{"HeaderWithoutBracket", "[a\r\nk=v\r\n", "a", "k", "v"},
        ReadCase{"Windows1252", "[a]\r\nk=Cr\xE9" "ation \x80\x93\x81\r\n", "a", "k",
                 "Création €\u201C\u0081"},
        ReadCase{"CutAt254", kLong, "a", "k", QString(250, u'a') + "bcde"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IniReadFile, Utf16LeWithByteOrderMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("u.lng");
    // Ω and ω match case-insensitively outside Latin-1, and the blank after the check mark is
    // trimmed as in single-byte files.
    writeFile(path, utf16(u"[Ωmega]\r\nk = Création ✓ \r\n"_s));
    EXPECT_EQ(ReadIniValue(path, "ωMEGA", "K", kFallback), u"Création ✓"_s);
}

TEST(IniReadFile, ThreeHundredCharactersGiveTheFirst254)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.lng");
    QByteArray text = "[a]\r\nk=" + QByteArray(300, 'x') + "\r\n";
    // The value starts at byte 7, after "[a]\r\nk=", so offset 7 + 253 holds the 254th character.
    text[7 + 253] = 'Y'; // the last character kept
    text[7 + 254] = 'Z'; // the first one cut
    writeFile(path, text);
    const QString v = ReadIniValue(path, "a", "k", kFallback);
    EXPECT_EQ(v.size(), 254);
    EXPECT_EQ(v.back(), u'Y');
}

// The default is the caller's current text: when the file lacks the key it
// comes back whole, so that a missing key changes nothing.
TEST(IniReadFile, DefaultComesBackWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.lng");
    writeFile(path, "[a]\r\nj=1\r\n");
    // 300 characters plus trailing blanks, longer than the cut and untrimmed, so any cut or trim
    // of the default would show.
    const QString current = QString(300, u'x') + u"  "_s;
    EXPECT_EQ(ReadIniValue(path, "a", "k", current), current);
    // A missing file gives the default just as a missing key does.
    EXPECT_EQ(ReadIniValue(dir.filePath("missing.lng"), "a", "k", current), current);
}

// Files that must not be read give the default, and at once: /dev/zero
// would never end, a FIFO would block the open.
TEST(IniReadFile, OnlyRegularFilesUpTo1MiB)
{
    QTemporaryDir dir;
    const QString exact = dir.filePath("exact.lng");
    const QString huge = dir.filePath("huge.lng");
    QByteArray content = "[a]\r\nk=v\r\n";
    // The padding is ';' comment bytes, so exact is exactly kMaxIniFileBytes long and huge is one
    // byte longer.
    content.append(QByteArray(kMaxIniFileBytes - content.size(), ';'));
    writeFile(exact, content);
    writeFile(huge, content + ";");
    const QString folder = dir.filePath("folder.lng");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = dir.filePath("fifo.lng");
    // The FIFO is made by running mkfifo through the shell, which needs a POSIX system with mkfifo
    // on the path.
    ASSERT_EQ(::system(("mkfifo '" + fifo.toStdString() + "'").c_str()), 0);

    EXPECT_EQ(ReadIniValue(exact, "a", "k", kFallback), "v");
    for (const QString &path : {huge, folder, fifo, QStringLiteral("/dev/zero"),
                                dir.filePath("missing.lng")}) {
        EXPECT_EQ(ReadIniValue(path, "a", "k", kFallback), kFallback) << path.toStdString();
        // Only paths that exist are passed to IniFile::open, which must refuse them as well.
        if (QFileInfo::exists(path)) {
            EXPECT_FALSE(IniFile::open(path).has_value()) << path.toStdString();
        }
    }
    // Writing refuses them too, and leaves them as they were.
    EXPECT_FALSE(WriteIniValue(huge, "a", "k", "w"));
    EXPECT_EQ(readFile(huge), content + ";");
    EXPECT_FALSE(WriteIniValue(folder, "a", "k", "w"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// ---------------------------------------------------------------- writing

struct WriteCase {
    // before is the starting file content and after the exact bytes expected once the write is
    // done.
    const char *name;
    std::optional<std::string_view> before; // nothing: no file
    const char *section;
    const char *key;
    QString value;
    std::string_view after;
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, GivesExpectedBytes)
{
    const WriteCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("t.lng");
    if (c.before)
        writeFile(path, bytes(*c.before));
    EXPECT_TRUE(WriteIniValue(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.value));
    EXPECT_EQ(readFile(path), bytes(c.after));
}

// An appended key goes after the section's last key and ahead of blank lines. A file ending
// without a line break gets CRLF before the new line. A replaced line is rewritten as key=value
// using the key as given and keeps its LF ending. Each CR and each LF in a value becomes one
// blank. ā and the emoji each become one '?', spelled "?\?" in the literal. UnknownBytesKept
// spells out its sizes because its bytes hold a NUL.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniWrite,
    ::testing::Values(
        WriteCase{"MissingFileCreated", std::nullopt, "a", "k", "v", "[a]\r\nk=v\r\n"},
        WriteCase{"EmptyFile", "", "a", "k", "v", "[a]\r\nk=v\r\n"},
        WriteCase{"EmptyValue", std::nullopt, "a", "k", "", "[a]\r\nk=\r\n"},
        WriteCase{"KeyAppendedAtEndOfSection", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "k", "v",
                  "[a]\r\nx=1\r\nk=v\r\n\r\n[b]\r\ny=2\r\n"},
        WriteCase{"SectionAppendedAtEnd", "[a]\r\nx=1\r\n", "b", "k", "v",
                  "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
        WriteCase{"KeyAfterLastLineWithoutBreak", "[a]\r\nx=1", "a", "k", "v",
                  "[a]\r\nx=1\r\nk=v\r\n"},
        WriteCase{"SectionAfterLastLineWithoutBreak", "[a]\r\nx=1", "b", "k", "v",
                  "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
        WriteCase{"ExistingKeyReplacedOtherBytesKept", "; c\n[A]\n  K = old \nz=1\n", "a", "k", "new",
                  "; c\n[A]\nk=new\nz=1\n"},
        WriteCase{"FirstOfDuplicateSectionsAndKeys", "[a]\r\nk=1\r\nk=0\r\n[a]\r\nk=2\r\n", "A", "k",
                  "3", "[a]\r\nk=3\r\nk=0\r\n[a]\r\nk=2\r\n"},
        WriteCase{"NewKeyIntoFirstDuplicateSection", "[a]\r\nk=1\r\n[a]\r\nk=2\r\n", "a", "j", "4",
                  "[a]\r\nk=1\r\nj=4\r\n[a]\r\nk=2\r\n"},
        WriteCase{"CommentIsNotReplaced", "[a]\r\n;k=1\r\n", "a", "k", "2",
                  "[a]\r\n;k=1\r\nk=2\r\n"},
        WriteCase{"CrAndLfBecomeBlanks", std::nullopt, "a", "k", "x\r\ny\rz\n",
                  "[a]\r\nk=x  y z \r\n"},
        WriteCase{"Windows1252", std::nullopt, "a", "k", u"Création €ā😀"_s,
                  "[a]\r\nk=Cr\xE9" "ation \x80?\?\r\n"},
        WriteCase{"UnknownBytesKept",
                  std::string_view("\x81\x8D\x8F\x90\x9D\0\xFF\r\r\n[a]\r\n\r\n", 17), "a", "k", "v",
                  std::string_view("\x81\x8D\x8F\x90\x9D\0\xFF\r\r\n[a]\r\nk=v\r\n\r\n", 22)},
        WriteCase{"BlanksWrittenAsHeld", std::nullopt, "a", "k", " v ", "[a]\r\nk= v \r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IniWriteFile, Utf16FileStaysUtf16)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("u.lng");
    // The odd last byte does not complete a code unit, and it stays last after both writes.
    writeFile(path, utf16(u"[a]\r\nk=1\r\n"_s) + QByteArray(1, '\x7F')); // and an odd last byte
    // New text goes into the file as UTF-16LE, so ā and the emoji keep their code units instead of
    // becoming '?'.
    EXPECT_TRUE(WriteIniValue(path, "a", "j", u"ā😀"_s));
    EXPECT_TRUE(WriteIniValue(path, "b", "k", "v"));
    EXPECT_EQ(readFile(path), utf16(u"[a]\r\nk=1\r\nj=ā😀\r\n[b]\r\nk=v\r\n"_s) + QByteArray(1, '\x7F'));
}

TEST(IniWriteFile, MissingFolderNotCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Lang/Francais.lng");
    // Writing fails rather than creating the Lang folder.
    EXPECT_FALSE(WriteIniValue(path, "a", "k", "v"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Lang")));
}

// The engine loads a file once and saves it once; the bytes must be those of
// one write per key.
TEST(IniWriteFile, BatchGivesBytesOfSeparateWrites)
{
    struct Write {
        const char *section;
        const char *key;
        QString value;
    };
    // The writes revisit sections out of order, name section b as B, and carry a line break and an
    // empty value. They also use the key Ā, which has no Windows-1252 byte, before a key named ?.
    const Write writes[] = {
        {"b", "k", "1"},      {"A", "new", u"ā"_s}, {"a", "k", "x\ny"}, {"c", "k", "3"},
        {"a", "Ā", "4"},      {"a", "?", "5"},       {"B", "K", "6"},    {"c", "j", ""},
    };
    // The start mixes LF and CRLF lines and ends without a line break, so both ways of appending
    // are exercised.
    const QByteArray start = "[a]\nk=0\n\n[b]\r\nk=0";
    QTemporaryDir dir;
    const QString one = dir.filePath("one.lng");
    const QString batch = dir.filePath("batch.lng");
    writeFile(one, start);
    writeFile(batch, start);
    std::optional<IniFile> ini = IniFile::open(batch);
    ASSERT_TRUE(ini);
    for (const Write &w : writes) {
        WriteIniValue(one, w.section, w.key, w.value);
        ini->setValue(w.section, w.key, w.value);
    }
    // saveTo writes the whole edited file at once, after all the setValue calls.
    ASSERT_TRUE(ini->saveTo(batch));
    EXPECT_EQ(readFile(batch), readFile(one));
}

// ---------------------------------------------------------------- encoding

TEST(Windows1252, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Every byte decodes to exactly one character, undefined positions such as 0x81 included, so
    // encoding the result gives back the same 256 bytes.
    const QString text = decodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encodeWindows1252(text), all);
}

TEST(Windows1252, Table)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    // 0x81 has no assigned character and maps to U+0081 itself, in both directions.
    const Case cases[] = {{0x41, u'A'},    {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160},
                          {0x92, 0x2019},  {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9},
                          {0xFF, 0x00FF}};
    for (const Case &c : cases) {
        EXPECT_EQ(decodeWindows1252(QByteArray(1, char(c.byte))), QString(QChar(c.unicode))) << int(c.byte);
        EXPECT_EQ(encodeWindows1252(QString(QChar(c.unicode))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
    // ā, the emoji's surrogate pair and Ā each encode as a single '?', three in all.
    EXPECT_EQ(encodeWindows1252(u"ā😀\u0100"_s), QByteArray("???"));
}

} // namespace
} // namespace platform
