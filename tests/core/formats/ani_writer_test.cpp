#include "core/formats/ani_writer.h"
#include "core/formats/ico_writer.h"

#include "../test_pictures.h"
#include "platform/bytes.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace core::formats;
using platform::le32;
using Bytes = std::vector<std::uint8_t>;

namespace {

// An independent reading of a RIFF file: every chunk with its id, data and
// where it starts. Lists and the form are opened; a size that runs past
// its parent, an odd start or a pad byte that is not zero is a failure.
struct Chunk {
    std::string id;   // "LIST:INFO" for a list, "RIFF:ACON" for the form
    std::size_t offset = 0;
    Bytes data;       // for a list, empty
    std::vector<Chunk> children;
};

std::string fourcc(const Bytes &b, std::size_t at)
{
    return std::string(reinterpret_cast<const char *>(b.data() + at), 4);
}

void walk(const Bytes &b, std::size_t from, std::size_t end, std::vector<Chunk> &out)
{
    std::size_t at = from;
    while (at < end) {
        ASSERT_EQ(at % 2, 0u) << "chunk at an odd offset " << at;
        ASSERT_LE(at + 8, end) << "chunk header cut at " << at;
        Chunk c;
        c.id = fourcc(b, at);
        c.offset = at;
        const std::size_t size = le32(b, at + 4);
        ASSERT_LE(at + 8 + size, end) << c.id << " at " << at << " runs past its parent";
        if (c.id == "RIFF" || c.id == "LIST") {
            ASSERT_GE(size, 4u);
            c.id += ":" + fourcc(b, at + 8);
            walk(b, at + 12, at + 8 + size, c.children);
        } else {
            c.data.assign(b.begin() + std::ptrdiff_t(at + 8), b.begin() + std::ptrdiff_t(at + 8 + size));
        }
        at += 8 + size;
        if (size & 1) {
            ASSERT_LT(at, end) << "missing pad byte after " << c.id;
            EXPECT_EQ(b[at], 0) << "pad byte after " << c.id;
            ++at;
        }
        out.push_back(std::move(c));
    }
    EXPECT_EQ(at, end);
}

Chunk walkFile(const Bytes &b)
{
    std::vector<Chunk> top;
    walk(b, 0, b.size(), top);
    if (top.size() != 1)
        return {};
    return top[0];
}

Bytes str(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A 1-bit cursor of 326 bytes, its picture told apart by one pixel.
Bytes cursor(platform::Colour c)
{
    const auto s = testpics::fromArt({"x"}, {{'x', c}});
    return iconToCursor(encodeIcon(s, 1, 0), 3, 4);
}

struct FrameCase {
    const char *name;
    std::vector<Bytes> frames;
    std::uint32_t rate;
};

class AniLayout : public testing::TestWithParam<FrameCase> {};

TEST_P(AniLayout, ChunksWalkBackToTheFrames)
{
    const FrameCase &c = GetParam();
    const Bytes title = aniTitleText("https://a.example/");
    const Bytes author = str(kAniAuthor);
    const auto file = encodeAni(c.frames, c.rate, title, author);
    ASSERT_TRUE(file);
    const Chunk form = walkFile(*file);
    ASSERT_EQ(form.id, "RIFF:ACON");
    EXPECT_EQ(le32(*file, 4), file->size() - 8);
    ASSERT_EQ(form.children.size(), 3u);

    // The header first, then the INFO list, then the frames.
    const Chunk &anih = form.children[0];
    ASSERT_EQ(anih.id, "anih");
    ASSERT_EQ(anih.data.size(), 36u);
    const auto n = std::uint32_t(c.frames.size());
    const std::uint32_t expected[9] = {36, n, n, 0, 0, 0, 0, c.rate, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(le32(anih.data, std::size_t(4 * i)), expected[i]) << "anih field " << i;

    const Chunk &info = form.children[1];
    ASSERT_EQ(info.id, "LIST:INFO");
    ASSERT_EQ(info.children.size(), 2u);
    Bytes titleZ = title, authorZ = author;
    titleZ.push_back(0);
    authorZ.push_back(0);
    EXPECT_EQ(info.children[0].id, "INAM");
    EXPECT_EQ(info.children[0].data, titleZ);
    EXPECT_EQ(info.children[1].id, "IART");
    EXPECT_EQ(info.children[1].data, authorZ);

    // No rate or sequence table: the only other chunk is the frame list.
    const Chunk &fram = form.children[2];
    ASSERT_EQ(fram.id, "LIST:fram");
    ASSERT_EQ(fram.children.size(), c.frames.size());
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        EXPECT_EQ(fram.children[i].id, "icon");
        EXPECT_EQ(fram.children[i].data, c.frames[i]) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, AniLayout,
    testing::Values(FrameCase{"one_cursor", {cursor(platform::kBlack)}, 1},
                    // Odd lengths get a pad byte and the next frame still
                    // starts on an even offset; the same file may come twice.
                    FrameCase{"three_with_odd_lengths",
                              {cursor(platform::kBlack), str("odd"), cursor(platform::kBlack)},
                              7},
                    FrameCase{"three_same", {cursor(1), cursor(1), cursor(1)}, 10}),
    [](const auto &info) { return std::string(info.param.name); });

// Two 326-byte frames with a 60-character title: sizes worked by hand.
TEST(AniLayoutSizes, TwoOneBitCursorsWithASixtyCharacterTitle)
{
    const Bytes title = aniTitleText("http://velqor.ex/x"); // 31 + 18 + 11 = 60
    ASSERT_EQ(title.size(), 60u);
    const std::vector<Bytes> frames = {cursor(platform::kBlack), cursor(platform::kWhite)};
    ASSERT_EQ(frames[0].size(), 326u);
    const auto file = encodeAni(frames, 1, title, str(kAniAuthor));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 846u);
    EXPECT_EQ(le32(*file, 4), 838u);
    EXPECT_EQ(fourcc(*file, 12), "anih");
    EXPECT_EQ(le32(*file, 16), 36u);
    EXPECT_EQ(fourcc(*file, 56), "LIST");
    EXPECT_EQ(le32(*file, 60), 102u);      // INFO list
    EXPECT_EQ(le32(*file, 72), 61u);       // INAM: 60 + its zero
    EXPECT_EQ(fourcc(*file, 76 + 62), "IART");
    EXPECT_EQ(le32(*file, 88 + 62 + 20), 672u); // frame list
}

TEST(AniTitle, WindowsCodePageAndElevenBlanks)
{
    const Bytes t = aniTitleText("W");
    const std::string expected = "Cr\xE9" "er avec Velqor Glyphsmith - W           ";
    EXPECT_EQ(t, str(expected));
}

struct RateCase {
    double interval;
    std::uint32_t rate;
};

class AniRate : public testing::TestWithParam<RateCase> {};

TEST_P(AniRate, MillisecondsToNearestSixtiethAtLeastOne)
{
    EXPECT_EQ(aniDisplayRate(GetParam().interval), GetParam().rate) << GetParam().interval;
}

INSTANTIATE_TEST_SUITE_P(Intervals, AniRate,
                         testing::Values(RateCase{1, 1}, RateCase{8, 1}, RateCase{15, 1}, RateCase{19.99, 1},
                                         RateCase{25, 2},  // 1.5: ties to even
                                         RateCase{75, 4},  // 4.5: ties to even, down
                                         RateCase{125, 8}, // 7.5
                                         RateCase{42, 3}, RateCase{100, 6}, RateCase{1000, 60},
                                         RateCase{1e10, 600000000u}, RateCase{35791394116.0, 2147483647u},
                                         RateCase{1e300, 2147483647u},
                                         RateCase{std::numeric_limits<double>::infinity(), 2147483647u}));

// Frames read from disk: what may go into an animation and what is refused.
struct FrameFileCase {
    const char *name;
    Bytes content; // written to the file unless `make` says otherwise
    enum Make { File, Missing, Folder, Huge } make;
    bool ok;
    const char *errorStart; // "" for the system's own text
};

class AniFrameFile : public testing::TestWithParam<FrameFileCase> {};

TEST_P(AniFrameFile, ReadOrRefused)
{
    const FrameFileCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("f.cur");
    if (c.make == FrameFileCase::File || c.make == FrameFileCase::Huge) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(c.content.data()), qint64(c.content.size()));
        if (c.make == FrameFileCase::Huge) {
            ASSERT_TRUE(f.resize(qint64(kMaxAniFrameBytes) + 1)); // sparse: no real 16 MiB
        }
    } else if (c.make == FrameFileCase::Folder) {
        ASSERT_TRUE(QDir(dir.path()).mkdir("f.cur"));
    }
    const AniFrameResult r = readAniFrame(path);
    EXPECT_EQ(bool(r), c.ok) << r.error.toStdString();
    if (c.ok) {
        EXPECT_EQ(r.bytes, c.content);
    } else {
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_FALSE(r.error.isEmpty());
        if (*c.errorStart) {
            EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.errorStart))) << r.error.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, AniFrameFile,
    testing::Values(
        FrameFileCase{"cursor", cursor(platform::kBlack), FrameFileCase::File, true, ""},
        FrameFileCase{"icon", encodeIcon(testpics::filled(platform::kBlack), 4, 0), FrameFileCase::File, true, ""},
        FrameFileCase{"missing", {}, FrameFileCase::Missing, false, ""},
        FrameFileCase{"folder", {}, FrameFileCase::Folder, false, ""},
        FrameFileCase{"empty", {}, FrameFileCase::File, false, "Ce fichier n'est pas un curseur"},
        FrameFileCase{"text", str("not a cursor at all"), FrameFileCase::File, false, "Ce fichier n'est pas un curseur"},
        // A directory promising more entries than the file holds.
        FrameFileCase{"cut_directory", {0, 0, 2, 0, 9, 0, 32, 32}, FrameFileCase::File, false,
                      "Ce fichier n'est pas un curseur"},
        FrameFileCase{"too_large", cursor(platform::kBlack), FrameFileCase::Huge, false, "Fichier trop volumineux"}),
    [](const auto &info) { return std::string(info.param.name); });

// gdk-pixbuf's loader wants "anih" first; the file as written must open.
TEST(AniOutsideReader, GdkPixbufShowsTheFirstFrame)
{
    const QString thumbnailer = QStandardPaths::findExecutable("gdk-pixbuf-thumbnailer");
    if (thumbnailer.isEmpty())
        GTEST_SKIP() << "gdk-pixbuf-thumbnailer is not installed";
    const auto red = testpics::filled(platform::rgb(255, 0, 0));
    const std::vector<Bytes> frames = {iconToCursor(encodeIcon(red, 24, 0), 0, 0),
                                       cursor(platform::kBlack)};
    const auto file = encodeAni(frames, 3, aniTitleText("https://a.example/"), str(kAniAuthor));
    ASSERT_TRUE(file);

    QTemporaryDir dir;
    QFile f(dir.filePath("a.ani"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(file->data()), qint64(file->size()));
    f.close();
    QProcess p;
    p.start(thumbnailer, {"-s", "32", dir.filePath("a.ani"), dir.filePath("a.png")});
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage img(dir.filePath("a.png"));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF, 0xFF0000u);
}

} // namespace
