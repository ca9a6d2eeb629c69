// The atomic write against a disk that really refuses: a child process over
// its file-size limit, and the preloaded library that fails write() or
// fdatasync() in one folder. Whatever step fails, the old file stays byte
// for byte, no temporary file is left, and the caller gets the system's
// reason.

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
    EXPECT_FALSE(writeFileAtomically(dir.filePath("fifo.ico"), newBytes(10)).ok);
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.ico")).isDir());
    struct stat st{};
    ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
}

} // namespace
} // namespace platform
