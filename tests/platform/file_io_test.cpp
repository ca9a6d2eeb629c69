// The atomic write against a disk that really refuses: a child process over
// its file-size limit, and the preloaded library that fails write() or
// fdatasync() in one folder. Whatever step fails, the old file stays byte
// for byte, no temporary file is left, and the caller gets the system's
// reason. A failed sync of the folder after the rename is reported too; a
// save killed half-way leaves nothing the user sees; every name the file
// system takes can be written.

#include "platform/file_io.h"
#include "platform/system_error.h"
#include "platform/ini/ini_file.h"

#include "tests/support/fail_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

using testing_io::FailingDisk;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writePlain(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(content), content.size());
}

std::vector<std::uint8_t> newBytes(std::size_t n)
{
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::uint8_t(i * 7 + 3);
    return out;
}

struct Outcome {
    bool ok = true;
    QString error;
};

// Runs `save` in a child process whose files may not grow past `limit`
// bytes; SIGXFSZ ignored, so a write past it fails with EFBIG.
Outcome underFileSizeLimit(rlim_t limit, const std::function<Outcome()> &save)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {true, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
        const Outcome o = save();
        const QByteArray report = QByteArray(o.ok ? "1" : "0") + o.error.toUtf8();
        // The pipe is not a file: the limit does not apply to it.
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], report.constData(), std::size_t(report.size()));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray report;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (report.isEmpty())
        return {true, "the child reported nothing"};
    return {report[0] == '1', QString::fromUtf8(report.mid(1))};
}

// Runs `save` in a child process that the system kills, as in a crash, once
// its file grows past `limit` bytes. True when it died that way.
bool killedPastFileSizeLimit(rlim_t limit, const std::function<void()> &save)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
        save();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

enum class Refusal { FileSizeLimit, FullDisk, SyncError };

struct RefusalCase {
    const char *name;
    Refusal how;
    int error; // the errno value whose text the caller must get
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusingDisk : public testing::TestWithParam<RefusalCase> {
protected:
    // Runs `save` against the disk refusing as the case says.
    Outcome run(const QString &folder, const std::function<Outcome()> &save)
    {
        switch (GetParam().how) {
        case Refusal::FileSizeLimit:
            return underFileSizeLimit(1000, save);
        case Refusal::FullDisk: {
            FailingDisk disk(folder, FailingDisk::Write);
            return save();
        }
        case Refusal::SyncError: {
            FailingDisk disk(folder, FailingDisk::Sync);
            return save();
        }
        }
        return {};
    }

    void SetUp() override
    {
        if (GetParam().how != Refusal::FileSizeLimit && !testing_io::failingDiskAvailable())
            GTEST_SKIP() << "the failing-disk library is not preloaded";
        ASSERT_TRUE(m_dir.isValid());
    }

    QTemporaryDir m_dir;
};

TEST_P(RefusingDisk, AtomicWriteLeavesTheOldFileAndReportsTheReason)
{
    const QString path = m_dir.filePath("old.ico");
    const QByteArray old = "the old icon, which must survive";
    writePlain(path, old);
    const auto bytes = newBytes(5000);
    const Outcome o = run(m_dir.path(), [&] {
        const WriteResult r = writeFileAtomically(path, bytes);
        return Outcome{r.ok, r.error};
    });
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error.toStdString(), systemErrorText(GetParam().error).toStdString());
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.ico"});
}

TEST_P(RefusingDisk, LanguageFileSaveLeavesTheOldFile)
{
    const QString path = m_dir.filePath("Francais.lng");
    const QByteArray old = "[frmMain]\r\nForm.Caption=Ancien\r\n";
    writePlain(path, old);
    const Outcome o = run(m_dir.path(), [&] {
        std::optional<IniFile> ini = IniFile::open(path);
        if (!ini)
            return Outcome{true, "unreadable"};
        // Enough text to pass the file-size limit.
        for (int i = 0; i < 100; ++i)
            ini->setValue("frmMain", QString("Label%1.Caption").arg(i), QString(40, u'x'));
        return Outcome{ini->saveTo(path), {}};
    });
    EXPECT_FALSE(o.ok) << o.error.toStdString();
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Francais.lng"});
}

INSTANTIATE_TEST_SUITE_P(Steps, RefusingDisk,
                         testing::Values(RefusalCase{"FileSizeLimit", Refusal::FileSizeLimit, EFBIG},
                                         RefusalCase{"FullDisk", Refusal::FullDisk, ENOSPC},
                                         RefusalCase{"SyncError", Refusal::SyncError, EIO}),
                         [](const auto &info) { return std::string(info.param.name); });

// The sync of the folder makes the rename last; when it fails, the save is
// not reported as done, although the new bytes are in place.
TEST(AtomicWrite, AFailedFolderSyncIsReported)
{
    if (!testing_io::failingDiskAvailable())
        GTEST_SKIP() << "the failing-disk library is not preloaded";
    QTemporaryDir dir;
    const QString path = dir.filePath("old.ico");
    writePlain(path, "old");
    const auto bytes = newBytes(300);
    WriteResult r;
    {
        FailingDisk disk(dir.path(), FailingDisk::FolderSync);
        r = writeFileAtomically(path, bytes);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.toStdString(), systemErrorText(EIO).toStdString());
    EXPECT_EQ(readFile(path), QByteArray(reinterpret_cast<const char *>(bytes.data()), 300));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.ico"});
}

// A save killed between the temporary file's creation and the rename: the
// old file is whole, and what is left behind is hidden, so it shows in no
// file list, and short.
TEST(AtomicWrite, ACrashHalfWayLeavesNothingInSight)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.ico");
    const QByteArray old = "the old icon, which must survive";
    writePlain(path, old);
    const auto bytes = newBytes(5000);
    ASSERT_TRUE(killedPastFileSizeLimit(1000, [&] { writeFileAtomically(path, bytes); }));
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.ico"});
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    for (const QString &name : left) {
        if (name != "old.ico") {
            EXPECT_TRUE(name.startsWith(u'.')) << name.toStdString();
            EXPECT_LE(name.size(), 16) << name.toStdString();
        }
    }
}

// Names up to the file system's limit of 255 bytes, counted in the bytes
// the name is stored in.
struct NameCase {
    const char *label;
    QString name;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.label;
}

class LongName : public testing::TestWithParam<NameCase> {};

TEST_P(LongName, IsWrittenAndReplaced)
{
    QTemporaryDir dir;
    const QString name = GetParam().name;
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    const QString path = dir.filePath(name);
    for (std::size_t size : {100u, 200u}) {
        const auto bytes = newBytes(size);
        const WriteResult r = writeFileAtomically(path, bytes);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(readFile(path), QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(size)));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

INSTANTIATE_TEST_SUITE_P(Bytes255, LongName,
                         testing::Values(NameCase{"Ascii", QString(251, u'n') + ".ico"},
                                         NameCase{"TwoByteLetters", "x" + QString(125, QChar(0xE9)) + ".ico"}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(AtomicWrite, ALinkKeepsPointingAtTheReplacedFile)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.ico");
    const QString link = dir.filePath("link.ico");
    writePlain(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    const auto bytes = newBytes(100);
    ASSERT_TRUE(writeFileAtomically(link, bytes).ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(real), QByteArray(reinterpret_cast<const char *>(bytes.data()), 100));
}

TEST(AtomicWrite, TheReplacedFileKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.ico");
    writePlain(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(path, newBytes(10)).ok);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicWrite, ARefusedTargetStaysAsItWas)
{
    QTemporaryDir dir;
    // A folder, and a FIFO that a rename would replace by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ico"));
    const QByteArray fifo = QFile::encodeName(dir.filePath("fifo.ico"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_EQ(writeFileAtomically(dir.filePath("folder.ico"), newBytes(10)).error, systemErrorText(EISDIR));
    EXPECT_EQ(writeFileAtomically(QString(), newBytes(10)).error, QString("Aucun nom de fichier"));
    EXPECT_FALSE(writeFileAtomically(dir.filePath("fifo.ico"), newBytes(10)).ok);
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.ico")).isDir());
    struct stat st{};
    ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
}

} // namespace
} // namespace platform
