#include "platform/bytes.h"
#include "platform/pe/icon_image.h"
#include "platform/pe/pe_icons.h"
#include "platform/system_error.h"
#include "tests/support/fail_io.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

using namespace platform;
using namespace platform::pe;
using Bytes = std::vector<std::uint8_t>;

namespace {

QString fixture(const QString &name) { return QStringLiteral(VG_SOURCE_DIR "/tests/fixtures/pe/") + name; }

Bytes readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = f.readAll();
    return Bytes(d.begin(), d.end());
}

// The colour of the centre of an icon drawn over white.
Colour drawnCentre(const Bytes &icon)
{
    gdi::Surface s(32, 32);
    std::fill(s.bits(), s.bits() + 1024, 0xFFFFFFFFu);
    if (!drawIconFile(s, icon))
        return gdi::kInvalidColour;
    return gdi::getPixel(s, 16, 16);
}

class PeLibrary : public testing::TestWithParam<const char *> {};

TEST_P(PeLibrary, GroupsInDirectoryOrderWithTheirPixels)
{
    const QString path = fixture(GetParam());
    EXPECT_EQ(countIconGroups(path), 3);
    EXPECT_EQ(iconCount(path), 3);
    // Named "ZETA" first, then ids 5 and 200.
    const Colour expected[] = {rgb(0, 0, 255), rgb(255, 0, 0), rgb(0, 255, 0)};
    for (int i = 0; i < 3; ++i) {
        const auto icon = iconFile(path, i);
        ASSERT_TRUE(icon) << i;
        EXPECT_EQ(drawnCentre(*icon), expected[i]) << i;
    }
    EXPECT_FALSE(iconFile(path, 3));
    EXPECT_FALSE(iconFile(path, -1));
    // The in-memory reader agrees with the file reader.
    const Bytes image = readAll(path);
    EXPECT_EQ(countIconGroups(image), 3);
    EXPECT_EQ(iconGroupAsIconFile(image, 1), iconGroupAsIconFile(path, 1));
}

TEST_P(PeLibrary, RebuiltGroupsMatchWrestool)
{
    if (QStandardPaths::findExecutable("wrestool").isEmpty())
        GTEST_SKIP() << "wrestool is not installed";
    const QString path = fixture(GetParam());
    const char *names[] = {"ZETA", "5", "200"};
    QTemporaryDir dir;
    for (int i = 0; i < 3; ++i) {
        const QString out = dir.filePath(QString::number(i) + ".ico");
        QProcess p;
        p.start("wrestool", {"-x", "--type=14", QStringLiteral("--name=") + names[i], path, "-o", out});
        ASSERT_TRUE(p.waitForFinished(20000));
        ASSERT_EQ(p.exitCode(), 0);
        const auto ours = iconGroupAsIconFile(path, i);
        ASSERT_TRUE(ours);
        // wrestool may leave trailing bytes after the last image; every byte
        // the directory covers must agree.
        const Bytes theirs = readAll(out);
        ASSERT_GE(theirs.size(), ours->size());
        EXPECT_EQ(*ours, Bytes(theirs.begin(), theirs.begin() + std::ptrdiff_t(ours->size()))) << names[i];
    }
}

// Drawing a whole file's icons at once gives, pixel for pixel, what each
// icon drawn on its own gives, reading each image once.
TEST_P(PeLibrary, AnIconSetDrawsWhatEachIconDraws)
{
    const QString path = fixture(GetParam());
    IconSet set(path, 1 << 20);
    ASSERT_EQ(set.count(), 3);
    for (int i = 0; i < 3; ++i) {
        gdi::Surface alone(32, 32), together(32, 32);
        std::fill(alone.bits(), alone.bits() + 1024, 0xFFFFFFFFu);
        std::fill(together.bits(), together.bits() + 1024, 0xFFFFFFFFu);
        const auto icon = iconFile(path, i);
        ASSERT_TRUE(icon && drawIconFile(alone, *icon)) << i;
        ASSERT_TRUE(set.draw(i, together)) << i;
        EXPECT_TRUE(std::equal(alone.bits(), alone.bits() + 1024, together.bits())) << i;
    }
    gdi::Surface beyond(32, 32);
    EXPECT_FALSE(set.draw(3, beyond));
    EXPECT_EQ(set.work().imagesRead, 3);
    EXPECT_EQ(set.work().decodes, 3);
    // The 48 x 48 image of the blue icon is nearer 32 bits but not 32 x 32.
    EXPECT_EQ(set.work().decodedPixels, 3u * 32 * 32);
}

// Counting a library's icons and drawing its grid ask the system for little
// more than the reads themselves: the file is opened and its size taken
// once, and each read is one call, not a seek and two looks at the size.
// Opening costs about 8 calls (twice: as an icon file, then as a library),
// counting reads the headers and two directories, and a cell reads where
// its group lies, the group, where its image lies and the image.
TEST_P(PeLibrary, CallsStayFewPerRead)
{
    if (!testing_io::failingDiskAvailable())
        GTEST_SKIP() << "the failing-disk library is not preloaded";
    constexpr long kCountingCalls = 40;
    constexpr long kCallsPerCell = 20;
    testing_io::FileCalls calls(fixture(""));
    IconSet set(fixture(GetParam()), 1 << 20);
    ASSERT_EQ(set.count(), 3);
    const long counting = calls.made();
    EXPECT_GT(counting, 0);
    EXPECT_LE(counting, kCountingCalls);
    for (int i = 0; i < 3; ++i) {
        gdi::Surface s(32, 32);
        ASSERT_TRUE(set.draw(i, s)) << i;
    }
    EXPECT_LE(calls.made() - counting, 3 * kCallsPerCell);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PeLibrary, testing::Values("icons-x86_64.dll", "icons-i686.dll"),
                         [](const auto &info) { return std::string(info.param[6] == 'x' ? "pe32plus" : "pe32"); });

// What a walk through a file tells: the icons it listed, and whether that
// is all of them, the first ones before a limit, or none because the file
// could not be read.
struct Listing {
    const char *name;
    // Makes the file in `folder`; answers its path, "" on failure.
    QString (*make)(const QString &folder);
    bool refusedOpen; // opened while the failing disk refuses it
    IconListing listing;
    int count;
    bool systemReason; // the system's words for the refused open, else none
};

class IconSetListing : public testing::TestWithParam<Listing> {};

TEST_P(IconSetListing, TellsHowFarItGot)
{
    const Listing &c = GetParam();
    if (c.refusedOpen && !testing_io::failingDiskAvailable())
        GTEST_SKIP() << "the failing-disk library is not preloaded";
    QTemporaryDir dir;
    const QString path = c.make(dir.path());
    ASSERT_FALSE(path.isEmpty());
    std::optional<testing_io::FailingDisk> refusing;
    if (c.refusedOpen)
        refusing.emplace(dir.path(), testing_io::FailingDisk::Open);
    IconSet set(path, 1 << 20);
    EXPECT_EQ(set.listing(), c.listing);
    EXPECT_EQ(set.count(), c.count);
    EXPECT_EQ(set.error(), c.systemReason ? systemErrorText(EACCES) : QString());
}

QString copied(const QString &folder, const char *name, qint64 cutTo = -1)
{
    const QString path = folder + "/" + name;
    if (!QFile::copy(fixture(name), path) || (cutTo >= 0 && !QFile::resize(path, cutTo)))
        return {};
    return path;
}

QString library(const QString &folder, int groups)
{
    const QString path = folder + "/many.dll";
    QProcess script;
    script.start("python3", {fixture("make_png_library.py"), path, "--groups", QString::number(groups), "--side",
                             "16", "--distinct"});
    return script.waitForFinished(60000) && script.exitCode() == 0 ? path : QString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, IconSetListing,
    testing::Values(
        Listing{"library", [](const QString &f) { return copied(f, "icons-x86_64.dll"); }, false,
                IconListing::Complete, 3, false},
        Listing{"iconFile", [](const QString &f) { return copied(f, "red.ico"); }, false, IconListing::Complete, 1,
                false},
        Listing{"notAnExecutable", [](const QString &f) { return copied(f, "red.ico", 5); }, false,
                IconListing::Complete, 0, false},
        Listing{"refusedLibrary", [](const QString &f) { return copied(f, "icons-x86_64.dll"); }, true,
                IconListing::Unreadable, 0, true},
        Listing{"refusedIconFile", [](const QString &f) { return copied(f, "red.ico"); }, true,
                IconListing::Unreadable, 0, true},
        // Its headers are there, its resources are not.
        Listing{"cutShortExecutable", [](const QString &f) { return copied(f, "icons-i686.dll", 0x200); }, false,
                IconListing::Unreadable, 0, false},
        Listing{"groupsUpToTheLimit", [](const QString &f) { return library(f, 4096); }, false,
                IconListing::Complete, 4096, false},
        Listing{"groupsPastTheLimit", [](const QString &f) { return library(f, 4097); }, false,
                IconListing::Limited, 4096, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IconFiles, AnIconFileIsOneIcon)
{
    const QString path = fixture("red.ico");
    EXPECT_EQ(iconCount(path), 1);
    ASSERT_TRUE(iconFile(path, 0));
    EXPECT_EQ(*iconFile(path, 0), readAll(path));
    EXPECT_FALSE(iconFile(path, 1));
    EXPECT_EQ(drawnCentre(*associatedIconFile(path)), rgb(255, 0, 0));
    EXPECT_EQ(iconCount(fixture("make_fixtures.sh")), 0);
    EXPECT_FALSE(associatedIconFile(fixture("make_fixtures.sh")));
}

// A one-image icon file holding `png` whole, its directory agreeing with it.
Bytes pngIcon(const QByteArray &png)
{
    Bytes b;
    platform::ByteWriter put(b);
    put.u16(0), put.u16(1), put.u16(1);
    put.u8(32), put.u8(32), put.u8(0), put.u8(0), put.u16(1), put.u16(32);
    put.u32(std::uint32_t(png.size())), put.u32(22);
    b.insert(b.end(), png.begin(), png.end());
    return b;
}

QByteArray pngOf(QRgb colour)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return png;
}

// A PNG image cut short (its icon's directory giving the cut length) is
// refused by the decoder as a whole: nothing is drawn, however often it is
// tried, with other icons drawn in between.
TEST(IconFiles, ACutPngDrawsNothing)
{
    const QByteArray png = pngOf(qRgba(200, 30, 40, 255));
    const Bytes other = pngIcon(pngOf(qRgba(20, 180, 60, 255)));
    ASSERT_EQ(drawnCentre(pngIcon(png)), rgb(200, 30, 40));
    for (int percent : {30, 60, 90}) {
        const Bytes cut = pngIcon(png.left(png.size() * percent / 100));
        for (int read = 1; read <= 2; ++read) {
            EXPECT_EQ(drawnCentre(other), rgb(20, 180, 60));
            EXPECT_EQ(drawnCentre(cut), gdi::kInvalidColour) << percent << " %, read " << read;
        }
    }
}

// Offsets inside a PE image, found the way the reader finds them.
struct Layout {
    std::size_t peOffset = 0, sectionTable = 0, resourceBase = 0;
};

using platform::le32;
void set32(Bytes &b, std::size_t at, std::uint32_t v) { platform::putU32(b.data() + at, v); }
void set16(Bytes &b, std::size_t at, std::uint16_t v) { platform::putU16(b.data() + at, v); }

Layout layoutOf(const Bytes &b)
{
    Layout l;
    l.peOffset = le32(b, 0x3C);
    const std::size_t optional = l.peOffset + 24;
    const std::uint16_t optionalSize = platform::le16(b, l.peOffset + 20);
    const bool plus = b[optional] == 0x0B && b[optional + 1] == 0x02;
    const std::uint32_t rva = le32(b, optional + (plus ? 112 : 96) + 16);
    l.sectionTable = optional + optionalSize;
    for (std::size_t s = l.sectionTable;; s += 40) {
        const std::uint32_t va = le32(b, s + 12), vsize = le32(b, s + 8);
        if (rva >= va && rva < va + vsize) {
            l.resourceBase = le32(b, s + 20) + (rva - va);
            break;
        }
    }
    return l;
}

struct Mutation {
    const char *name;
    void (*apply)(Bytes &b, const Layout &l);
};

class MalformedPe : public testing::TestWithParam<Mutation> {};

TEST_P(MalformedPe, GivesNoIconWithoutCrashing)
{
    Bytes b = readAll(fixture("icons-x86_64.dll"));
    ASSERT_FALSE(b.empty());
    GetParam().apply(b, layoutOf(b));
    EXPECT_EQ(countIconGroups(b), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(iconGroupAsIconFile(b, i));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedPe,
    testing::Values(
        Mutation{"notMz", [](Bytes &b, const Layout &) { b[0] = 'X'; }},
        Mutation{"peOffsetPastTheEnd", [](Bytes &b, const Layout &) { set32(b, 0x3C, 0xFFFFFFF0u); }},
        Mutation{"badSignature", [](Bytes &b, const Layout &l) { b[l.peOffset] = 'Q'; }},
        Mutation{"badOptionalMagic", [](Bytes &b, const Layout &l) { b[l.peOffset + 24] = 0x33; }},
        Mutation{"tooManySections", [](Bytes &b, const Layout &l) { set16(b, l.peOffset + 6, 0xFFFF); }},
        Mutation{"sectionRawDataPastTheEnd",
                 [](Bytes &b, const Layout &l) {
                     for (std::size_t s = l.sectionTable; s < l.sectionTable + 3 * 40; s += 40)
                         set32(b, s + 20, 0x7FFFFFF0u);
                 }},
        Mutation{"truncatedBeforeResources", [](Bytes &b, const Layout &l) { b.resize(l.resourceBase + 8); }},
        Mutation{"rootCountsHuge", [](Bytes &b, const Layout &l) { set16(b, l.resourceBase + 14, 0xFFFF); }},
        // Every type entry points back at the root directory.
        Mutation{"directoryLoop",
                 [](Bytes &b, const Layout &l) {
                     const unsigned count = b[l.resourceBase + 12] + b[l.resourceBase + 14];
                     for (unsigned i = 0; i < count; ++i)
                         set32(b, l.resourceBase + 16 + 8 * i + 4, 0x80000000u);
                 }},
        Mutation{"empty", [](Bytes &b, const Layout &) { b.clear(); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MalformedPe, EveryByteFlippedNeverCrashes)
{
    const Bytes original = readAll(fixture("icons-i686.dll"));
    ASSERT_FALSE(original.empty());
    for (std::size_t i = 0; i < original.size(); ++i) {
        Bytes b = original;
        b[i] ^= 0xFF;
        // A flipped count may announce more groups; reading them must stay safe.
        const int count = countIconGroups(b);
        ASSERT_GE(count, 0) << i;
        for (int g = 0; g < std::min(count, 4); ++g)
            if (const auto icon = iconGroupAsIconFile(b, g))
                drawnCentre(*icon);
    }
}

TEST(MalformedPe, OversizedGroupDataIsRefused)
{
    Bytes b = readAll(fixture("icons-x86_64.dll"));
    // Patch the size of every data entry that says 34 or 20 (the groups).
    const Layout l = layoutOf(b);
    for (std::size_t at = l.resourceBase; at + 8 <= b.size(); at += 4) {
        const std::uint32_t size = le32(b, at + 4);
        if ((size == 34 || size == 20) && le32(b, at) > 0x1000 && le32(b, at) < 0x10000)
            set32(b, at + 4, kMaxGroupBytes + 1);
    }
    EXPECT_EQ(countIconGroups(b), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(iconGroupAsIconFile(b, i)) << i;
}

} // namespace
