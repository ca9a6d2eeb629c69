// The recent-file list: moving to the front, removing, and what the
// registry stand-in gives back at the next start.

#include "core/recent_files.h"

#include "platform/ini/settings_store.h"

#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

using List = std::array<const char *, 4>;

// Fills entries 1 to 4 of RecentFiles from the four strings; entry 0 is left as constructed.
core::EditorState withList(const List &l)
{
    core::EditorState s;
    for (int i = 0; i < 4; ++i)
        s.RecentFiles[std::size_t(i + 1)] = QString::fromUtf8(l[std::size_t(i)]);
    return s;
}

// Compares entries 1 to 4 as standard strings and names the failing entry by its 1-based number.
void expectList(const core::EditorState &s, const List &expected)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.RecentFiles[std::size_t(i + 1)].toStdString(), expected[std::size_t(i)]) << "entry " << i + 1;
}

struct AddCase {
    List before;
    const char *added;
    List after;
};

class AddRecentFile : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddRecentFile, MovesToTheFront)
{
    core::EditorState s = withList(GetParam().before);
    core::AddRecentFile(s, QString::fromUtf8(GetParam().added));
    expectList(s, GetParam().after);
}

// A new name pushes the fourth entry off the list. A name already listed is taken out of its place
// first, so adding d to a, b, c, d gives d, a, b, c and loses nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, AddRecentFile,
    ::testing::Values(AddCase{{"a", "b", "c", "d"}, "c", {"c", "a", "b", "d"}},
                      AddCase{{"a", "b", "c", "d"}, "e", {"e", "a", "b", "c"}},
                      AddCase{{"a", "b", "c", "d"}, "d", {"d", "a", "b", "c"}},
                      AddCase{{"a", "b", "c", "d"}, "a", {"a", "b", "c", "d"}},
                      AddCase{{"", "", "", ""}, "a", {"a", "", "", ""}},
                      // Linux names differ by letter case: two files.
                      AddCase{{"/x/A.ico", "/x/b.ico", "", ""}, "/x/a.ico", {"/x/a.ico", "/x/A.ico", "/x/b.ico", ""}}));

struct RemoveCase {
    int index;
    List after;
};

class RemoveRecentFile : public ::testing::TestWithParam<RemoveCase> {};

// The later entries move up one place and entry 4 is cleared.
TEST_P(RemoveRecentFile, ClosesTheGap)
{
    core::EditorState s = withList({"a", "b", "c", "d"});
    core::RemoveRecentFile(s, GetParam().index);
    expectList(s, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, RemoveRecentFile,
                         ::testing::Values(RemoveCase{2, {"a", "c", "d", ""}}, RemoveCase{4, {"a", "b", "c", ""}},
                                           RemoveCase{1, {"b", "c", "d", ""}},
                                           // Outside 1..4: nothing moves, nothing is read out of bounds.
                                           RemoveCase{0, {"a", "b", "c", "d"}}, RemoveCase{5, {"a", "b", "c", "d"}},
                                           RemoveCase{-3, {"a", "b", "c", "d"}}));

// Each test points the settings store at a fresh temporary directory, so tests share no saved
// lists. QTemporaryDir removes the directory when the fixture is destroyed.
class RecentFilesStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp stops the test before it can write anywhere else.
        ASSERT_TRUE(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.path());
    }
    QTemporaryDir m_home;
};

// Blanks, commas, an ampersand, accented letters and a 200-character path must all come back as
// they were. Entry 4 stays empty on both sides.
TEST_F(RecentFilesStore, OddPathsComeBackUnchanged)
{
    core::EditorState s;
    s.RecentFiles[1] = QString::fromUtf8("/tmp/with blank/and, comma.ico");
    s.RecentFiles[2] = QString::fromUtf8("/tmp/R&D/été.ico");
    s.RecentFiles[3] = "/tmp/" + QString(195, u'x');
    core::SaveRecentFiles(s);
    core::EditorState back;
    core::LoadRecentFiles(back);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(back.RecentFiles[std::size_t(i)], s.RecentFiles[std::size_t(i)]);
}

TEST_F(RecentFilesStore, LoadCompactsGapsAndRepeats)
{
    // File1 is empty and File3 repeats File2, so a load must skip both and pack the rest upward.
    core::WriteRegString(core::kRecentFilesKey, "File1", "");
    core::WriteRegString(core::kRecentFilesKey, "File2", "/a.ico");
    core::WriteRegString(core::kRecentFilesKey, "File3", "/a.ico");
    core::WriteRegString(core::kRecentFilesKey, "File4", "/b.ico");
    core::EditorState s;
    // The stale entry must be cleared, so a load also empties the entries it does not fill.
    s.RecentFiles[4] = "stale";
    core::LoadRecentFiles(s);
    expectList(s, {"/a.ico", "/b.ico", "", ""});
}

TEST_F(RecentFilesStore, ValueThatIsNotAStringReadsEmpty)
{
    {
        // The inner scope destroys this QSettings after sync, so the file is complete before
        // LoadRecentFiles reads it.
        QSettings raw(platform::SettingsStore::fileName(), QSettings::IniFormat);
        raw.setValue("Recent Files/File1", QStringList{"a", "b"});
        // A number is written as its digits, which read back as a text.
        raw.setValue("Recent Files/File2", QRect(1, 2, 3, 4));
        raw.setValue("Recent Files/File3", "/c.ico");
        raw.sync();
    }
    core::EditorState s;
    core::LoadRecentFiles(s);
    // The string list and the rectangle both read as empty and are dropped, so File3 moves up to
    // entry 1.
    expectList(s, {"/c.ico", "", "", ""});
}

TEST(RecentMenuCaption, ShowsAmpersandsLiterally)
{
    // The ampersand is doubled so that a Qt menu shows it rather than taking it as a shortcut
    // mark. An empty path still gives the number, a dot and a space.
    EXPECT_EQ(core::RecentMenuCaption(2, "/R&D/a.ico"), QString("2. /R&&D/a.ico"));
    EXPECT_EQ(core::RecentMenuCaption(4, ""), QString("4. "));
}

} // namespace
