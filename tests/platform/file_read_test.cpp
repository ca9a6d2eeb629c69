// Opening a file the user named: only regular files, links followed, and
// never a wait on a FIFO.

#include "platform/file_read.h"
#include "platform/system_error.h"
#include "tests/support/fail_io.h"
#include "tests/support/fifo_watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using platform::ReadOpenResult;
using Status = ReadOpenResult::Status;

namespace {

// An entry names a target inside the fixture's folder and gives the status openRegularFile must
// return; an empty name stands for an empty path.
struct Kind {
    const char *name;
    Status status;
};

class OpenRegularFile : public testing::TestWithParam<Kind> {
protected:
    // Each run gets a fresh folder holding a 10-byte regular file, a subfolder, a FIFO, links to
    // each of them, a dangling link and a link to /dev/zero, so each case names one kind of
    // target.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile f(path("plain.ico"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("icon bytes");
        f.close();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
        // Opening a FIFO for reading without O_NONBLOCK blocks until a writer appears, which is
        // the wait this test guards against.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(path("plain.ico"), path("link to plain.ico")));
        ASSERT_TRUE(QFile::link(path("fifo"), path("link to fifo.ico")));
        ASSERT_TRUE(QFile::link(path("folder"), path("link to folder.ico")));
        ASSERT_TRUE(QFile::link(path("nothing"), path("dangling.ico")));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("device.ico")));
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_P(OpenRegularFile, OpensOnlyRegularFilesAndNeverWaits)
{
    const Kind kind = GetParam();
    // Made before the open, so that fired() afterwards tells whether the open waited on the FIFO.
    testsupport::FifoWatchdog watchdog(QFile::encodeName(path("fifo")).toStdString());
    // An empty name gives an empty path, which must be reported as Missing.
    const QString target = *kind.name ? path(kind.name) : QString();
    QFile file;
    const ReadOpenResult result = platform::openRegularFile(file, target);
    EXPECT_FALSE(watchdog.fired()) << "the open waited on the FIFO";
    EXPECT_EQ(result.status, kind.status);
    // isRegularFile must agree with openRegularFile: true only for the cases that open.
    EXPECT_EQ(platform::isRegularFile(target), kind.status == Status::Opened);
    if (kind.status == Status::Opened) {
        EXPECT_TRUE(result.error.isEmpty());
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.size(), 10);
        EXPECT_EQ(file.readAll(), QByteArray("icon bytes"));
        // Seeking works as on any file: the PE reader jumps around.
        ASSERT_TRUE(file.seek(5));
        EXPECT_EQ(file.read(5), QByteArray("bytes"));
    } else {
        // Any refusal carries a non-empty reason and leaves the QFile closed.
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(file.isOpen());
    }
}

// A dangling link counts as Missing, not NotRegular; other links are judged by their target;
// /dev/zero is a character device, so NotRegular.
INSTANTIATE_TEST_SUITE_P(Kinds, OpenRegularFile,
                         testing::Values(Kind{"plain.ico", Status::Opened}, Kind{"link to plain.ico", Status::Opened},
                                         Kind{"missing.ico", Status::Missing}, Kind{"dangling.ico", Status::Missing},
                                         Kind{"", Status::Missing}, Kind{"folder", Status::NotRegular},
                                         Kind{"link to folder.ico", Status::NotRegular},
                                         Kind{"fifo", Status::NotRegular},
                                         Kind{"link to fifo.ico", Status::NotRegular},
                                         Kind{"device.ico", Status::NotRegular}),
                         [](const testing::TestParamInfo<Kind> &info) {
                             // Test names may hold only letters, digits and underscores, so "link
                             // to plain.ico" becomes "link_to_plain_ico"; the empty case is named
                             // "empty".
                             std::string n = *info.param.name ? info.param.name : "empty";
                             for (char &c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

TEST(OpenRegularFileAccess, AFileThatCannotBeReadGivesTheSystemsReason)
{
    // Permissions do not stop root: there the failing-disk library refuses
    // the open as they would.
    const bool root = ::geteuid() == 0;
    if (root && !testing_io::failingDiskAvailable())
        GTEST_SKIP() << "permissions do not stop root, and the failing-disk library is not preloaded";
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.ico");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // With every permission bit cleared, a non-root open fails with EACCES.
    ASSERT_TRUE(f.setPermissions({}));
    std::optional<testing_io::FailingDisk> refusing;
    if (root)
        refusing.emplace(dir.path(), testing_io::FailingDisk::Open);
    QFile file;
    const ReadOpenResult result = platform::openRegularFile(file, path);
    EXPECT_EQ(result.status, Status::Failed);
    EXPECT_EQ(result.error, platform::systemErrorText(EACCES));
    EXPECT_FALSE(file.isOpen());
}

// The whole file up to a limit: the read itself stops one byte past it,
// whatever size the file reports.
struct Limited {
    const char *name;
    QByteArray bytes; // written to the file; a name starting with '/' is read as it is
    qint64 limit;
    platform::FileReadResult::Status status;
};

class ReadRegularFile : public testing::TestWithParam<Limited> {};

TEST_P(ReadRegularFile, StopsAtTheLimit)
{
    const Limited c = GetParam();
    QTemporaryDir dir;
    // Names starting with '/' are read in place; any other name is created in the temporary folder
    // with `bytes`.
    QString path = QString::fromUtf8(c.name);
    if (!path.startsWith(u'/')) {
        path = dir.filePath(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    } else if (!QFileInfo::exists(path)) {
        // A system file that is absent here skips the case rather than failing it.
        GTEST_SKIP() << c.name << " is not here";
    }
    const platform::FileReadResult read = platform::readRegularFile(path, c.limit);
    EXPECT_EQ(read.status, c.status);
    if (c.status == platform::FileReadResult::Status::Read)
        EXPECT_EQ(read.bytes, c.bytes);
    else
        EXPECT_TRUE(read.bytes.isEmpty());
}

using ReadStatus = platform::FileReadResult::Status;
// Ten bytes at a limit of 10 are read and eleven are TooLarge; the files of over 200 KiB test the
// same boundary at a larger size; /proc/self/pagemap yields far more than 1 MiB, so it is only
// caught by stopping the read one byte past the limit; /dev/zero is refused as NotRegular.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ReadRegularFile,
    testing::Values(Limited{"empty", {}, 10, ReadStatus::Read}, Limited{"at the limit", "0123456789", 10, ReadStatus::Read},
                    Limited{"one past", "0123456789A", 10, ReadStatus::TooLarge},
                    Limited{"many chunks", QByteArray(200 * 1024 + 7, 'x'), 200 * 1024 + 7, ReadStatus::Read},
                    Limited{"many chunks, one past", QByteArray(200 * 1024 + 8, 'x'), 200 * 1024 + 7,
                            ReadStatus::TooLarge},
                    // Says it is empty, holds hundreds of gigabytes.
                    Limited{"/proc/self/pagemap", {}, 1 << 20, ReadStatus::TooLarge},
                    Limited{"/dev/zero", {}, 10, ReadStatus::NotRegular}),
    [](const testing::TestParamInfo<Limited> &info) {
        // The same cleaning as above: "many chunks, one past" becomes "many_chunks__one_past".
        std::string n = info.param.name;
        for (char &c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

} // namespace
