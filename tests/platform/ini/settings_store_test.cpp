/*
 * Tests the INI settings store: the store, the registry-style helpers (SetRegString,
 * SetRegStrings, GetRegString) and Qt's own QSettings for "QtProject" must all resolve to files
 * under the one config home set with SettingsStore::useConfigHome. Values are written to disk at
 * once and use QSettings' INI encoding, so each side reads what the other wrote. Entries that are
 * not plain strings read as empty, and keys outside the program's own registry path are neither
 * read nor written. A FIFO in place of the file is reported and held in memory. Every test first
 * points the store at a temporary home of its own.
 */
#include "platform/ini/settings_store.h"
#include "tests/support/fifo_watchdog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace platform {
namespace {

using namespace Qt::StringLiterals;

// Each test gets a config home of its own, so no cached file carries over.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here stops the test before useConfigHome, so no test can touch a real
        // config home.
        ASSERT_TRUE(m_home.isValid());
        SettingsStore::useConfigHome(m_home.path());
    }

    // The path the tests expect SettingsStore::fileName() to return: one folder under the home,
    // with one .ini file of the same name inside it.
    QString storeFile() const { return m_home.filePath(u"Velqor Glyphsmith/Velqor Glyphsmith.ini"_s); }

    // Writes raw bytes in place of the store, for tests that start from a file the store did not
    // write.
    void writeStore(const QByteArray &content)
    {
        // QFile does not create missing folders, so the program's folder is made first.
        QDir().mkpath(m_home.filePath(u"Velqor Glyphsmith"_s));
        QFile f(storeFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QByteArray storeBytes() const
    {
        QFile f(storeFile());
        // A missing file gives an empty array, so the contains checks then fail instead of reading
        // an unopened file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Removed with all its contents when the fixture is destroyed, which ends the test's config
    // home.
    QTemporaryDir m_home;
};

// The store, the registry helpers and QSettings' own "QtProject" settings must share one folder,
// and the registry paths must land as sections of the store's file.
TEST_F(SettingsStoreTest, OneFileForStoreRegistryAndQtsOwnSettings)
{
    EXPECT_EQ(SettingsStore::fileName(), storeFile());
    EXPECT_EQ(QSettings(QSettings::UserScope, u"QtProject"_s).fileName(),
              m_home.filePath(u"Velqor Glyphsmith/QtProject.conf"_s));

    // Written through a temporary SettingsStore, so the value must outlive the object that wrote
    // it.
    SettingsStore().setString(u"FILES"_s, u"LNG"_s, u"/opt/vg/Lang/Español.lng"_s);
    // The registry path "Software\\<program>\\Directories" maps to the INI section [Directories].
    SetRegString(u"Software\\Velqor Glyphsmith\\Directories"_s, u"OpenDir"_s, u"/home/é/"_s);
    SetRegString(u"Software\\Velqor Glyphsmith\\Recent Files"_s, u"File1"_s, u"/a, b.ico"_s);

    // Written at once: another reader sees the values without any sync.
    const QByteArray bytes = storeBytes();
    EXPECT_TRUE(bytes.contains("[FILES]")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("[Directories]")) << bytes.constData();
    // The space in "Recent Files" is stored percent-encoded as %20, as QSettings' INI format
    // writes section names.
    EXPECT_TRUE(bytes.contains("[Recent%20Files]")) << bytes.constData();

    EXPECT_EQ(SettingsStore().getString(u"FILES"_s, u"LNG"_s), u"/opt/vg/Lang/Español.lng"_s);
    EXPECT_EQ(GetRegString(u"Software\\Velqor Glyphsmith\\Directories"_s, u"OpenDir"_s), u"/home/é/"_s);
    // The registry path is given here in lower case and still finds the entry written in mixed
    // case.
    EXPECT_EQ(GetRegString(u"software\\velqor glyphsmith\\Recent Files"_s, u"File1"_s), u"/a, b.ico"_s);
}

// Settings files as the program wrote them through QSettings, with the
// names users give their files and folders: the language file, the four
// recent files and the open folder read back the same; and after the store
// wrote them again, they read the same through the store and through
// QSettings, so that every version of the program reads them.
TEST_F(SettingsStoreTest, NamesReadBackAsQSettingsWroteThem)
{
    const QString recent = u"Software\\Velqor Glyphsmith\\Recent Files"_s;
    const QString directories = u"Software\\Velqor Glyphsmith\\Directories"_s;
    // One row of names: the language file, the open folder and the four recent files, where an
    // empty string stands for an unused slot.
    struct Names {
        const char *what;
        QString lng, open;
        QString files[4];
    };
    const Names table[] = {
        {"plain", u"/opt/vg/Lang/English.lng"_s, u"/home/jo/icons/"_s,
         {u"/home/jo/icons/a.ico"_s, u"/home/jo/b.cur"_s, u""_s, u""_s}},
        {"blanks, commas, quotes, = ; # %", u"/opt/My Apps/Lang/Fran, çais.lng"_s, u"/home/jo/x=1; y=2/"_s,
         {u"/home/jo/\"quoted\" name.ico"_s, u"/home/jo/#1 100% sure.ico"_s, u"/home/jo/a,b,c.ico"_s,
          u"/home/jo/semi;colon=.ico"_s}},
        {"non-ASCII letters and backslashes", u"/opt/vg/Lang/Español.lng"_s, u"/home/zoë/Ícones/"_s,
         {u"/home/zoë/ü€ 😀.ico"_s, u"/home/jo/back\\slash\\x41.ico"_s, u"C:\\Icons\\old.ico"_s,
          u"/home/日本/アイコン.cur"_s}},
        {"leading and trailing blanks, marks", u" /opt/lead.lng"_s, u"/home/trail/ "_s,
         {u"@home/at.ico"_s, u"@@twice.ico"_s, u"/tab\there.ico"_s, u"/a\\\"b\\.ico "_s}},
    };
    for (const Names &names : table) {
        SCOPED_TRACE(names.what);
        // Each row gets its own home, so no row reads what an earlier row wrote.
        QTemporaryDir home;
        SettingsStore::useConfigHome(home.path());
        QDir().mkpath(home.filePath(u"Velqor Glyphsmith"_s));
        {
            QSettings written(SettingsStore::fileName(), QSettings::IniFormat);
            written.setValue(u"FILES/LNG"_s, names.lng);
            written.setValue(u"Directories/OpenDir"_s, names.open);
            for (int i = 0; i < 4; ++i)
                written.setValue(u"Recent Files/File%1"_s.arg(i + 1), names.files[i]);
        }
        // The expected recent list is passed in because it changes after the rotation, while the
        // language file and open folder stay as written.
        const auto expectNames = [&](const QString (&files)[4]) {
            EXPECT_EQ(SettingsStore().getString(u"FILES"_s, u"LNG"_s), names.lng);
            EXPECT_EQ(GetRegString(directories, u"OpenDir"_s), names.open);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(GetRegString(recent, u"File%1"_s.arg(i + 1)), files[i]) << i + 1;
        };
        expectNames(names.files);

        // The recent list turned by one, as opening a file does.
        const QString turned[4] = {names.files[3], names.files[0], names.files[1], names.files[2]};
        // All four names go through SetRegStrings in a single call.
        StringValues values;
        for (int i = 0; i < 4; ++i)
            values.emplace_back(u"File%1"_s.arg(i + 1), turned[i]);
        SetRegStrings(recent, values);
        // The same home is selected again before reading back; the rotated list must survive it.
        SettingsStore::useConfigHome(home.path());
        expectNames(turned);

        QTemporaryDir other;
        const QString copy = other.filePath(u"copy.ini"_s);
        // The file is copied elsewhere and read with plain QSettings, so this check does not go
        // through the store at all.
        ASSERT_TRUE(QFile::copy(SettingsStore::fileName(), copy));
        const QSettings back(copy, QSettings::IniFormat);
        EXPECT_EQ(back.value(u"FILES/LNG"_s), QVariant(names.lng));
        EXPECT_EQ(back.value(u"Directories/OpenDir"_s), QVariant(names.open));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(back.value(u"Recent Files/File%1"_s.arg(i + 1)), QVariant(turned[i])) << i + 1;
    }
}

TEST_F(SettingsStoreTest, MissingEntryGivesFallback)
{
    // A missing entry returns the fallback given; GetRegString, given none, returns a null
    // QString.
    EXPECT_EQ(SettingsStore().getString(u"FILES"_s, u"LNG"_s, u"ref"_s), u"ref"_s);
    EXPECT_EQ(GetRegString(u"Software\\Velqor Glyphsmith\\Recent Files"_s, u"File1"_s), QString());
}

// A store edited by hand or by another program: whatever is not a plain
// string reads as "".
TEST_F(SettingsStoreTest, OnlyStringsAreRead)
{
    // A raw line for the [Recent Files] section and the string the store must read from it.
    struct Case {
        const char *line;
        QString expected;
    };
    // Unquoted commas make QSettings read a list, and @ByteArray and @Rect are its typed values,
    // so these rows read as "". A quoted value keeps its comma. The last row holds a backslash
    // followed by 0, which must end the text at "ab".
    const Case cases[] = {
        {"File1=/x/a.ico", u"/x/a.ico"_s},
        {"File1=\"/x/a, b.ico\"", u"/x/a, b.ico"_s},
        {"File1=", u""_s},
        {"File1=/x/a, /x/b", u""_s},   // a list
        {"File1=@ByteArray(abc)", u""_s},
        {"File1=@Rect(1 2 3 4)", u""_s},
        {"File1=ab\\0cd", u"ab"_s},    // the text ends at its NUL
    };
    for (const Case &c : cases) {
        QTemporaryDir home;
        SettingsStore::useConfigHome(home.path());
        QDir().mkpath(home.filePath(u"Velqor Glyphsmith"_s));
        QFile f(home.filePath(u"Velqor Glyphsmith/Velqor Glyphsmith.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The section header is written percent-encoded, as QSettings would write it, so it maps
        // to "Recent Files".
        f.write("[Recent%20Files]\n" + QByteArray(c.line) + "\n");
        f.close();
        EXPECT_EQ(GetRegString(u"Software\\Velqor Glyphsmith\\Recent Files"_s, u"File1"_s), c.expected)
            << c.line;
    }
}

TEST_F(SettingsStoreTest, KeysOutsideTheProgramAreNeitherReadNorWritten)
{
    writeStore("[Directories]\nOpenDir=/x/\n");
    // A different vendor path, a path without the Software prefix, an empty last part and one
    // level too deep: none of them is the program's own path.
    for (const QString &key : {u"Software\\Other\\Directories"_s, u"Directories"_s,
                              u"Software\\Velqor Glyphsmith\\"_s,
                              u"Software\\Velqor Glyphsmith\\a\\Directories"_s}) {
        EXPECT_EQ(GetRegString(key, u"OpenDir"_s), QString()) << key.toStdString();
        SetRegString(key, u"OpenDir"_s, u"/y/"_s);
    }
    // The file is compared byte for byte, so even a rewrite with the same values would fail here.
    EXPECT_EQ(storeBytes(), QByteArray("[Directories]\nOpenDir=/x/\n"));
}

// A store whose file is a FIFO: nothing waits on it, the reason is given,
// and what the run stores is kept in memory, never written there.
TEST_F(SettingsStoreTest, FileThatIsNoRegularFileIsKeptInMemory)
{
    QDir().mkpath(m_home.filePath(u"Velqor Glyphsmith"_s));
    const QByteArray fifo = QFile::encodeName(storeFile());
    // The FIFO is created before useConfigHome, so the store meets it when it selects this home.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // The test reads fired() as a sign that the store blocked on the FIFO.
    testsupport::FifoWatchdog watchdog(fifo.toStdString());
    SettingsStore::useConfigHome(m_home.path());
    // The exact reason text the store gives is compared.
    EXPECT_EQ(SettingsStore::unreadableReason(), u"ce n'est pas un fichier"_s);
    EXPECT_EQ(SettingsStore().getString(u"FILES"_s, u"LNG"_s, u"ref"_s), u"ref"_s);
    SettingsStore().setString(u"FILES"_s, u"LNG"_s, u"/opt/vg/Lang/English.lng"_s);
    SetRegString(u"Software\\Velqor Glyphsmith\\Directories"_s, u"OpenDir"_s, u"/x/"_s);
    EXPECT_EQ(SettingsStore().getString(u"FILES"_s, u"LNG"_s), u"/opt/vg/Lang/English.lng"_s);
    EXPECT_EQ(GetRegString(u"Software\\Velqor Glyphsmith\\Directories"_s, u"OpenDir"_s), u"/x/"_s);
    EXPECT_FALSE(watchdog.fired()) << "the store waited on the FIFO";
    struct stat info {};
    // lstat does not follow links, so the path must still be the FIFO itself; a regular file or a
    // link in its place fails.
    ASSERT_EQ(::lstat(fifo.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

} // namespace
} // namespace platform
