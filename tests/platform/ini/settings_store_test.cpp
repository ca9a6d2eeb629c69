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
        ASSERT_TRUE(m_home.isValid());
        SettingsStore::useConfigHome(m_home.path());
    }

    QString storeFile() const { return m_home.filePath(u"Velqor Glyphsmith/Velqor Glyphsmith.ini"_s); }

    void writeStore(const QByteArray &content)
    {
        QDir().mkpath(m_home.filePath(u"Velqor Glyphsmith"_s));
        QFile f(storeFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QByteArray storeBytes() const
    {
        QFile f(storeFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_home;
};

TEST_F(SettingsStoreTest, OneFileForStoreRegistryAndQtsOwnSettings)
{
    EXPECT_EQ(SettingsStore::fileName(), storeFile());
    EXPECT_EQ(QSettings(QSettings::UserScope, u"QtProject"_s).fileName(),
              m_home.filePath(u"Velqor Glyphsmith/QtProject.conf"_s));

    SettingsStore().setString(u"FILES"_s, u"LNG"_s, u"/opt/vg/Lang/Español.lng"_s);
    SetRegString(u"Software\\Velqor Glyphsmith\\Directories"_s, u"OpenDir"_s, u"/home/é/"_s);
    SetRegString(u"Software\\Velqor Glyphsmith\\Recent Files"_s, u"File1"_s, u"/a, b.ico"_s);

    // Written at once: another reader sees the values without any sync.
    const QByteArray bytes = storeBytes();
    EXPECT_TRUE(bytes.contains("[FILES]")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("[Directories]")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("[Recent%20Files]")) << bytes.constData();

    EXPECT_EQ(SettingsStore().getString(u"FILES"_s, u"LNG"_s), u"/opt/vg/Lang/Español.lng"_s);
    EXPECT_EQ(GetRegString(u"Software\\Velqor Glyphsmith\\Directories"_s, u"OpenDir"_s), u"/home/é/"_s);
    EXPECT_EQ(GetRegString(u"software\\velqor glyphsmith\\Recent Files"_s, u"File1"_s), u"/a, b.ico"_s);
}

TEST_F(SettingsStoreTest, MissingEntryGivesFallback)
{
    EXPECT_EQ(SettingsStore().getString(u"FILES"_s, u"LNG"_s, u"ref"_s), u"ref"_s);
    EXPECT_EQ(GetRegString(u"Software\\Velqor Glyphsmith\\Recent Files"_s, u"File1"_s), QString());
}

// A store edited by hand or by another program: whatever is not a plain
// string reads as "".
TEST_F(SettingsStoreTest, OnlyStringsAreRead)
{
    struct Case {
        const char *line;
        QString expected;
    };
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
        f.write("[Recent%20Files]\n" + QByteArray(c.line) + "\n");
        f.close();
        EXPECT_EQ(GetRegString(u"Software\\Velqor Glyphsmith\\Recent Files"_s, u"File1"_s), c.expected)
            << c.line;
    }
}

TEST_F(SettingsStoreTest, KeysOutsideTheProgramAreNeitherReadNorWritten)
{
    writeStore("[Directories]\nOpenDir=/x/\n");
    for (const QString &key : {u"Software\\Other\\Directories"_s, u"Directories"_s,
                              u"Software\\Velqor Glyphsmith\\"_s,
                              u"Software\\Velqor Glyphsmith\\a\\Directories"_s}) {
        EXPECT_EQ(GetRegString(key, u"OpenDir"_s), QString()) << key.toStdString();
        SetRegString(key, u"OpenDir"_s, u"/y/"_s);
    }
    EXPECT_EQ(storeBytes(), QByteArray("[Directories]\nOpenDir=/x/\n"));
}

// A store whose file is a FIFO: nothing waits on it, the reason is given,
// and what the run stores is kept in memory, never written there.
TEST_F(SettingsStoreTest, FileThatIsNoRegularFileIsKeptInMemory)
{
    QDir().mkpath(m_home.filePath(u"Velqor Glyphsmith"_s));
    const QByteArray fifo = QFile::encodeName(storeFile());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    testsupport::FifoWatchdog watchdog(fifo.toStdString());
    SettingsStore::useConfigHome(m_home.path());
    EXPECT_EQ(SettingsStore::unreadableReason(), u"ce n'est pas un fichier"_s);
    EXPECT_EQ(SettingsStore().getString(u"FILES"_s, u"LNG"_s, u"ref"_s), u"ref"_s);
    SettingsStore().setString(u"FILES"_s, u"LNG"_s, u"/opt/vg/Lang/English.lng"_s);
    SetRegString(u"Software\\Velqor Glyphsmith\\Directories"_s, u"OpenDir"_s, u"/x/"_s);
    EXPECT_EQ(SettingsStore().getString(u"FILES"_s, u"LNG"_s), u"/opt/vg/Lang/English.lng"_s);
    EXPECT_EQ(GetRegString(u"Software\\Velqor Glyphsmith\\Directories"_s, u"OpenDir"_s), u"/x/"_s);
    EXPECT_FALSE(watchdog.fired()) << "the store waited on the FIFO";
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

} // namespace
} // namespace platform
