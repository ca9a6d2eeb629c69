// The icon extraction dialog: the grid of a file's icons, choosing a cell,
// the scroll range for files with many icons, and extracting one icon into
// the picture.

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "core/formats/ico_writer.h"
#include "dialogs/frm_extract.h"
#include "platform/bytes.h"
#include "platform/controls/placed.h"
#include "platform/ini/settings_store.h"
#include "platform/system_error.h"
#include "tests/core/test_pictures.h"
#include "tests/dialogs/modal_helpers.h"
#include "tests/support/fail_io.h"
#include "tests/support/fake_editor_host.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/support/list_click.h"

#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

#include <cerrno>
#include <sys/stat.h>

using dialogs::frmExtract;
using platform::Colour;
using platform::rgb;
using Bytes = std::vector<std::uint8_t>;
using testing_modal::ModalScript;
using testing_modal::SeenMessage;

namespace {

const QString kFixtures = QStringLiteral(VG_SOURCE_DIR "/tests/fixtures/pe");

// Cells of the grid by index, with the colour each shows.
using Cells = QList<QPair<int, Colour>>;

void put16(Bytes &b, std::size_t at, unsigned v) { platform::putU16(b.data() + at, v); }
void put32(Bytes &b, std::size_t at, std::uint32_t v) { platform::putU32(b.data() + at, v); }

// A resource-only PE32 library with one 32 x 32 icon group per colour, ids
// 1, 2, ... in that order.
Bytes libraryWithIcons(const std::vector<Colour> &colours, int depth = 24)
{
    const std::uint32_t n = std::uint32_t(colours.size());
    std::vector<Bytes> images, groups;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Bytes ico = core::formats::encodeIcon(testpics::filled(colours[i]), depth, 0);
        images.emplace_back(ico.begin() + 22, ico.end());
        Bytes g(6 + 14, 0);
        put16(g, 2, 1);
        put16(g, 4, 1);
        std::copy(ico.begin() + 6, ico.begin() + 18, g.begin() + 6); // w, h, colours, planes, depth, size
        put16(g, 18, unsigned(i + 1));
        groups.push_back(std::move(g));
    }
    // Resource tree: root (types 3 and 14), one directory per type naming
    // the ids, each id pointing straight at its data entry.
    const std::uint32_t iconDir = 32, groupDir = iconDir + 16 + 8 * n, entries = groupDir + 16 + 8 * n;
    std::uint32_t blob = entries + 32 * n;
    Bytes rsrc(blob, 0);
    const std::uint32_t rva = 0x1000;
    put16(rsrc, 14, 2);
    put32(rsrc, 16, 3);
    put32(rsrc, 20, 0x80000000u | iconDir);
    put32(rsrc, 24, 14);
    put32(rsrc, 28, 0x80000000u | groupDir);
    put16(rsrc, iconDir + 14, n);
    put16(rsrc, groupDir + 14, n);
    auto addData = [&](std::uint32_t entry, const Bytes &data) {
        put32(rsrc, entry, rva + std::uint32_t(rsrc.size()));
        put32(rsrc, entry + 4, std::uint32_t(data.size()));
        rsrc.insert(rsrc.end(), data.begin(), data.end());
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        put32(rsrc, iconDir + 16 + 8 * i, i + 1);
        put32(rsrc, iconDir + 20 + 8 * i, entries + 16 * i);
        put32(rsrc, groupDir + 16 + 8 * i, i + 1);
        put32(rsrc, groupDir + 20 + 8 * i, entries + 16 * (n + i));
    }
    for (std::uint32_t i = 0; i < n; ++i)
        addData(entries + 16 * i, images[i]);
    for (std::uint32_t i = 0; i < n; ++i)
        addData(entries + 16 * (n + i), groups[i]);

    Bytes pe(0x200, 0);
    pe[0] = 'M';
    pe[1] = 'Z';
    put32(pe, 0x3C, 0x40);
    put32(pe, 0x40, 0x00004550u);
    put16(pe, 0x44, 0x14C);  // i386
    put16(pe, 0x46, 1);      // one section
    put16(pe, 0x54, 0xE0);   // optional header size
    put16(pe, 0x56, 0x2102); // executable, 32-bit, library
    const std::size_t opt = 0x58;
    put16(pe, opt, 0x10B);
    put32(pe, opt + 92, 16);
    put32(pe, opt + 96 + 16, rva);
    put32(pe, opt + 96 + 20, std::uint32_t(rsrc.size()));
    const std::size_t sec = opt + 0xE0;
    std::memcpy(pe.data() + sec, ".rsrc", 5);
    put32(pe, sec + 8, std::uint32_t(rsrc.size()));
    put32(pe, sec + 12, rva);
    put32(pe, sec + 16, std::uint32_t(rsrc.size()));
    put32(pe, sec + 20, 0x200);
    pe.insert(pe.end(), rsrc.begin(), rsrc.end());
    return pe;
}

Colour cellColour(frmExtract &dlg, int index)
{
    return platform::gdi::getPixel(dlg.picIcons->surface(), (index % 3) * 32 + 16, (index / 3) * 32 + 16);
}

// Whether any pixel of a cell of the grid is `colour`.
bool cellHolds(frmExtract &dlg, int index, Colour colour)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (platform::gdi::getPixel(dlg.picIcons->surface(), (index % 3) * 32 + x, (index / 3) * 32 + y) == colour)
                return true;
    return false;
}

// The first pixel whose colour differs between two images of one size;
// (-1, -1) when none does.
QPoint firstDifference(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu))
                return {x, y};
    return {-1, -1};
}

Colour documentCentre()
{
    return platform::gdi::getPixel(core::state().Document.hDC, 16, 16);
}

// Whether every pixel of the picture is `colour`.
bool pictureIsFlat(Colour colour)
{
    const auto &doc = core::state().Document.hDC;
    for (int y = 0; y < doc.height(); ++y)
        for (int x = 0; x < doc.width(); ++x)
            if (platform::gdi::getPixel(doc, x, y) != colour)
                return false;
    return true;
}

// A message box as it was shown; OK pressed.
} // namespace

class FrmExtractTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("prog/Lang"));
        lang::MODTrans::SetProgramFolder(m_home.filePath("prog"));
        QVERIFY(QDir(m_home.path()).mkpath("files"));
        QFile text(m_home.filePath("files/notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no icons here\n");
        text.close();
        // A link named like a library to a FIFO: opening it for reading
        // would wait for a writer.
        QVERIFY(QDir(m_home.path()).mkpath("pipes"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo()).constData(), 0600) == 0);
        QVERIFY(QFile::link(fifo(), m_home.filePath("pipes/stuck.dll")));
        QVERIFY(QFile::copy(kFixtures + "/red.ico", m_home.filePath("pipes/red.ico")));
    }
    void init()
    {
        core::resetState();
        core::newDocument(core::state());
        m_host = {};
    }

    // The grid of a file: its icons in directory order, three to a row, or
    // the note for a file without any.
    void showsTheIconsOfAFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<Colour>>("cells");
        const QList<Colour> library = {rgb(0, 0, 255), rgb(255, 0, 0), rgb(0, 255, 0)};
        QTest::newRow("PE32+ library") << kFixtures + "/icons-x86_64.dll" << 3 << library;
        QTest::newRow("PE32 library") << kFixtures + "/icons-i686.dll" << 3 << library;
        QTest::newRow("icon file") << kFixtures + "/red.ico" << 1 << QList<Colour>{rgb(255, 0, 0)};
        QTest::newRow("no icons") << m_home.filePath("files/notes.txt") << 0 << QList<Colour>{};
    }
    void showsTheIconsOfAFile()
    {
        QFETCH(QString, file);
        QFETCH(int, count);
        QFETCH(QList<Colour>, cells);
        frmExtract dlg(m_host);
        open(dlg, file);
        QCOMPARE(dlg.grid().IconCount, count);
        QCOMPARE(dlg.grid().SelIndex, 0);
        QVERIFY(dlg.grid().SelRect.isEmpty());
        QCOMPARE(dlg.picIcons->geometry(), QRect(0, 0, 96, 96));
        QVERIFY(!dlg.scrPreview->isEnabled());
        QVERIFY(dlg.lblNotShown->isHidden());
        for (int i = 0; i < cells.size(); ++i)
            QCOMPARE(cellColour(dlg, i), cells[i]);
        // The cells after the last icon stay white.
        QCOMPARE(cellColour(dlg, count == 0 ? 4 : count), platform::kWhite);
        if (count == 0) {
            // The note: dark text in the first rows, nothing below.
            const auto &s = dlg.picIcons->surface();
            int dark = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 96; ++x)
                    dark += platform::gdi::getPixel(s, x, y) != platform::kWhite;
            QVERIFY(dark > 20);
        }
    }

    // Many icons: the grid grows by rows and scrolls by rows.
    void scrollRange_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("height");
        QTest::newRow("9 fill three rows") << 9 << false << 0 << 96;
        QTest::newRow("10") << 10 << true << 0 << 136;
        QTest::newRow("11") << 11 << true << 0 << 136;
        QTest::newRow("12") << 12 << true << 1 << 136;
        QTest::newRow("20") << 20 << true << 3 << 224;
    }
    void scrollRange()
    {
        QFETCH(int, count);
        QFETCH(bool, enabled);
        QFETCH(int, maximum);
        QFETCH(int, height);
        std::vector<Colour> colours;
        for (int i = 0; i < count; ++i)
            colours.push_back(rgb(std::uint8_t(10 * i), 0, std::uint8_t(255 - 10 * i)));
        const QString path = writeLibrary(QString("many%1.dll").arg(count), colours);
        frmExtract dlg(m_host);
        open(dlg, path);
        QCOMPARE(dlg.grid().IconCount, count);
        QCOMPARE(dlg.scrPreview->isEnabled(), enabled);
        QCOMPARE(dlg.scrPreview->maximum(), maximum);
        QCOMPARE(dlg.picIcons->height(), height);
        QCOMPARE(dlg.picIcons->width(), 96);
        for (int i = 0; i < count; ++i)
            QCOMPARE(cellColour(dlg, i), colours[std::size_t(i)]);
        if (maximum > 0) {
            dlg.scrPreview->setValue(1);
            QCOMPARE(dlg.picIcons->y(), -32);
            // A file with few icons afterwards puts the grid back at the top.
            dlg.fleFile->setPath(kFixtures);
            QVERIFY(dlg.fleFile->selectFile("icons-i686.dll"));
            QCOMPARE(dlg.picIcons->geometry(), QRect(0, 0, 96, 96));
            QCOMPARE(dlg.scrPreview->value(), 0);
        }
    }

    // More icons than the grid can hold: the first ones fill it to its
    // tallest, and the scroll range stays far inside 16-bit offsets.
    void gridHoldsAtMostItsTallestSurface()
    {
        const QString path = writeLibrary("huge.dll", std::vector<Colour>(1600, platform::kBlack), 1);
        frmExtract dlg(m_host);
        open(dlg, path);
        QCOMPARE(dlg.grid().IconCount, frmExtract::kMaxGridIcons);
        QCOMPARE(dlg.picIcons->height(), 512 * 32);
        QCOMPARE(dlg.scrPreview->maximum(), 509);
        QCOMPARE(cellColour(dlg, frmExtract::kMaxGridIcons - 1), platform::kBlack);
        dlg.scrPreview->setValue(509);
        QCOMPARE(dlg.picIcons->y(), -509 * 32);
        dlg.picIcons_MouseUp(1, 0, 80, 512 * 32 - 1);
        QCOMPARE(dlg.grid().SelIndex, frmExtract::kMaxGridIcons - 1);
    }

    // Crafted libraries cost a bounded amount of work: a PNG's size is read
    // from its header and refused before decoding, an image that many
    // groups name is read and decoded once, and the grid decodes no more
    // than its budget of pixels; the icons past it stay empty.
    void craftedLibraryStaysWithinTheBudget_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("imagesRead");
        QTest::addColumn<int>("drawn"); // the first cells that show an icon
        QTest::newRow("1536 groups, one PNG of 5600 x 5600") << QStringList{} << 1536 << 1 << 0;
        // 1024 x 1024 is the largest side drawn: the budget covers four.
        QTest::newRow("40 distinct PNGs of 1024 x 1024")
            << QStringList{"--groups", "40", "--side", "1024", "--distinct"} << 40 << 40 << 4;
    }
    void craftedLibraryStaysWithinTheBudget()
    {
        QFETCH(QStringList, options);
        QFETCH(int, count);
        QFETCH(int, imagesRead);
        QFETCH(int, drawn);
        QVERIFY(!craftLibrary(options).isEmpty());

        frmExtract dlg(m_host);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.fleFile->setPath(m_home.filePath("crafted")).isEmpty());
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "crafted.dll"));
        QCOMPARE(dlg.grid().IconCount, count);
        const platform::pe::IconSetWork &work = dlg.gridWork();
        QCOMPARE(work.imagesRead, imagesRead);
        QCOMPARE(work.decodes, drawn);
        QCOMPARE(work.decodedPixels, std::uint64_t(drawn) * 1024 * 1024);
        QVERIFY(work.decodedPixels <= frmExtract::kGridPixelBudget);
        for (int i = 0; i < drawn; ++i)
            QCOMPARE(cellColour(dlg, i), rgb(std::uint8_t(8 * (i + 1)), 0, 0));
        QCOMPARE(cellColour(dlg, drawn), platform::kWhite);
        QCOMPARE(cellColour(dlg, count - 1), platform::kWhite);
    }

    // However a crafted library shares its groups, images and language
    // directories, drawing its grid reads no more directory entries than the
    // file could hold (each takes 8 bytes of it), and an image's header
    // before its bytes, which count against the budget. Each cell still shows
    // the image its group chooses, and "&Extraire" takes that same image.
    void craftedLibraryWalkIsBoundedByTheFile_data()
    {
        auto red = [](int image) { return rgb(std::uint8_t(std::min(255, 8 * image)), 0, 0); };
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("count");
        QTest::addColumn<Cells>("cells"); // what some cells show
        QTest::addColumn<int>("extract"); // the cell extracted
        QTest::addColumn<qint64>("maxBytesRead");
        const qint64 small = 1 << 20;
        // Every group is one group of 4680 entries naming the images in
        // turn; its last entry, 32 x 32, chooses image 4680 mod n.
        const QStringList shared{"--side", "32", "--entries", "4680", "--shared-group"};
        QTest::newRow("1536 groups sharing 4680 entries over 3 images")
            << shared + QStringList{"--images", "3"} << 1536 << Cells{{0, red(3)}, {1535, red(3)}} << 1535 << small;
        QTest::newRow("the same with 4096 languages under each image")
            << shared + QStringList{"--images", "3", "--languages", "4096"} << 1536
            << Cells{{0, red(3)}, {1535, red(3)}} << 1535 << small;
        QTest::newRow("1536 groups sharing 4680 entries over 4096 images")
            << shared + QStringList{"--images", "4096"} << 1536 << Cells{{0, red(584)}, {1535, red(584)}} << 1535
            << small;
        // Groups that lie differently over the same entries are read one by
        // one until the file's worth of entries is read: two of them.
        QTest::newRow("1536 groups over the same 4000 entries, each its own length")
            << QStringList{"--side", "32", "--entries", "4000", "--images", "3", "--overlapping"} << 1536
            << Cells{{0, red(1)}, {1, red(1)}, {2, platform::kWhite}, {1535, platform::kWhite}} << 0 << small;
        // 2 GiB that cost no disk: the headers of the holes refuse them.
        const QStringList sparse{"--groups", "512", "--side", "16", "--distinct", "--sparse", "4194304"};
        QTest::newRow("512 images of 4 MiB, all holes but the last")
            << sparse + QStringList{"--holes"} << 512
            << Cells{{0, platform::kWhite}, {510, platform::kWhite}, {511, red(512)}} << 511 << 5 * small;
        // Real headers: the bytes read run out after a few images.
        QTest::newRow("512 images of 4 MiB") << sparse << 512 << Cells{{0, red(1)}, {511, platform::kWhite}} << 0
                                             << qint64(platform::pe::kReadBytesPerPixel * frmExtract::kGridPixelBudget);
    }
    void craftedLibraryWalkIsBoundedByTheFile()
    {
        QFETCH(QStringList, options);
        QFETCH(int, count);
        QFETCH(Cells, cells);
        QFETCH(int, extract);
        QFETCH(qint64, maxBytesRead);
        const QString path = craftLibrary(options);
        QVERIFY(!path.isEmpty());

        frmExtract dlg(m_host);
        showOverAMarkedPicture(dlg);
        QVERIFY(dlg.fleFile->setPath(m_home.filePath("crafted")).isEmpty());
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "crafted.dll"));
        QCOMPARE(dlg.grid().IconCount, count);
        const platform::pe::IconSetWork &work = dlg.gridWork();
        QVERIFY2(work.entriesRead <= std::uint64_t(QFileInfo(path).size() / 8),
                 qPrintable(QString("%1 entries read").arg(work.entriesRead)));
        QVERIFY2(work.bytesRead <= std::uint64_t(maxBytesRead),
                 qPrintable(QString("%1 bytes read").arg(work.bytesRead)));
        QVERIFY(work.decodedPixels <= frmExtract::kGridPixelBudget);
        Colour extracted = platform::kWhite;
        for (const auto &[cell, colour] : cells) {
            QCOMPARE(cellColour(dlg, cell), colour);
            if (cell == extract)
                extracted = colour;
        }

        dlg.ButtonPlus1->click();
        QTest::mouseClick(dlg.picIcons, Qt::LeftButton, {}, QPoint(extract % 3 * 32 + 16, extract / 3 * 32 + 16));
        QCOMPARE(dlg.grid().SelIndex, extract);
        dlg.cmdExtract->click();
        QCOMPARE(m_host.calls, QStringList{"RePaint"});
        QCOMPARE(documentCentre(), extracted);
    }

    // The grid and the picture extracted from a cell show the pixels they
    // showed when tests/fixtures/pe/grids/ was saved: a picture larger than
    // its cell is sampled as it always was, whatever its kind of PNG. The
    // saved grids were drawn by this test itself, with
    // VG_SAVE_GRIDS=folder build/test_frm_extract, which saves each grid it
    // clicks into that folder.
    void iconsShowTheSavedPixels_data()
    {
        QTest::addColumn<QString>("file");        // in the fixtures; "" for crafted
        QTest::addColumn<QStringList>("options"); // the fixture script's, for crafted
        QTest::addColumn<QString>("grid");        // the saved grid, without ".png"
        QTest::addColumn<int>("extracted");       // the first cells extracted and compared
        for (const char *file : {"red.ico", "green.ico", "blue.ico", "icons-x86_64.dll", "icons-i686.dll"})
            QTest::newRow(file) << QString(file) << QStringList{} << QString(file) << (file[0] == 'i' ? 3 : 1);
        QTest::newRow("icons-cut.dll") << QString("icons-cut.dll") << QStringList{} << QString("icons-cut.dll") << 2;
        for (int side : {1024, 77, 20})
            QTest::addRow("seven kinds of PNG %d wide", side)
                << QString() << QStringList{"--groups", "7", "--side", QString::number(side), "--pattern"}
                << QString("pattern-%1").arg(side) << 7;
        QTest::newRow("40 PNGs of 1024 x 1024")
            << QString() << QStringList{"--groups", "40", "--side", "1024", "--distinct"} << QString("red-1024")
            << 4;
    }
    void iconsShowTheSavedPixels()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QFETCH(QString, grid);
        QFETCH(int, extracted);
        const QString path = file.isEmpty() ? craftLibrary(options) : kFixtures + "/" + file;
        QVERIFY(!path.isEmpty());
        auto click = [&](frmExtract &dlg) {
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QVERIFY(dlg.fleFile->setPath(QFileInfo(path).absolutePath()).isEmpty());
            QVERIFY(testsupport::clickRow(*dlg.fleFile, QFileInfo(path).fileName()));
        };
        QImage saved;
        {
            frmExtract dlg(m_host);
            click(dlg);
            if (QTest::currentTestFailed())
                return;
            const QImage shown = dlg.picIcons->surface().constImage();
            if (const QByteArray folder = qgetenv("VG_SAVE_GRIDS"); !folder.isEmpty())
                QVERIFY(shown.save(QString::fromLocal8Bit(folder) + "/" + grid + ".png"));
            QVERIFY(saved.load(kFixtures + "/grids/" + grid + ".png"));
            saved = saved.convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.size(), saved.size());
            QCOMPARE(firstDifference(shown, saved), QPoint(-1, -1));
        }
        // "&Extraire" draws the icon into the picture as its cell shows it
        // over the grid's white.
        for (int cell = 0; cell < extracted; ++cell) {
            frmExtract dlg(m_host);
            click(dlg);
            dlg.ButtonPlus1->click();
            QTest::mouseClick(dlg.picIcons, Qt::LeftButton, {}, QPoint(cell % 3 * 32 + 16, cell / 3 * 32 + 16));
            dlg.cmdExtract->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            const QImage picture = core::state().Document.hDC.constImage();
            QCOMPARE(firstDifference(picture, saved.copy(cell % 3 * 32, cell / 3 * 32, 32, 32)), QPoint(-1, -1));
        }
    }

    // A drive that cannot be opened: told with the system's text, then the
    // lists go back to the root.
    void unreadableDriveGoesBackToTheRoot()
    {
        frmExtract dlg(m_host);
        dlg.show();
        ModalScript script;
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &icon, &title);
        dlg.drvDrive->setDrive(m_home.filePath("no such volume"));
        QVERIFY(script.done());
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(title, QString("Velqor Glyphsmith"));
        QVERIFY(!text.isEmpty());
        QCOMPARE(dlg.drDir->path(), QDir::rootPath());
        QCOMPARE(dlg.fleFile->path(), QDir::rootPath());
    }

    // Choosing a cell: left button alone, inside the grid box, not on its
    // first pixel row or column, below the number of icons.
    void chooseCell_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("index"); // -1: nothing chosen
        QTest::newRow("first cell") << 1 << QPoint(5, 5) << 0;
        QTest::newRow("third cell") << 1 << QPoint(70, 10) << 2;
        QTest::newRow("right button") << 2 << QPoint(40, 10) << -1;
        QTest::newRow("both buttons") << 3 << QPoint(40, 10) << -1;
        QTest::newRow("column 0") << 1 << QPoint(0, 10) << -1;
        QTest::newRow("row 0") << 1 << QPoint(40, 0) << -1;
        QTest::newRow("empty cell after the last icon") << 1 << QPoint(10, 40) << -1;
        QTest::newRow("outside") << 1 << QPoint(96, 10) << -1;
        QTest::newRow("negative") << 1 << QPoint(-5, 10) << -1;
    }
    void chooseCell()
    {
        QFETCH(int, button);
        QFETCH(QPoint, at);
        QFETCH(int, index);
        frmExtract dlg(m_host);
        open(dlg, kFixtures + "/icons-x86_64.dll");
        const Colour before = cellColour(dlg, std::max(index, 0));
        dlg.picIcons_MouseUp(button, 0, at.x(), at.y());
        if (index < 0) {
            QCOMPARE(dlg.grid().SelIndex, 0);
            QVERIFY(dlg.grid().SelRect.isEmpty());
            return;
        }
        QCOMPARE(dlg.grid().SelIndex, index);
        const int col = index % 3, row = index / 3;
        QCOMPARE(dlg.grid().SelRect, (platform::gdi::Rect{col * 32, row * 32, col * 32 + 32, row * 32 + 32}));
        // The highlight inverts the cell; a second click keeps it highlighted.
        QCOMPARE(cellColour(dlg, index), before ^ 0xFFFFFFu);
        dlg.picIcons_MouseUp(button, 0, at.x(), at.y());
        QCOMPARE(cellColour(dlg, index), before ^ 0xFFFFFFu);
    }

    void dragMovesTheHighlightAndReleaseOutsideKeepsIt()
    {
        const QString path = writeLibrary("six.dll", {1, 2, 3, 4, 5, 6});
        frmExtract dlg(m_host);
        open(dlg, path);
        dlg.picIcons_MouseMove(1, 0, 10, 10);
        dlg.picIcons_MouseMove(1, 0, 80, 40); // row 1, column 2
        dlg.picIcons_MouseUp(1, 0, 300, 300);
        QCOMPARE(dlg.grid().SelIndex, 5);
        QCOMPARE(dlg.grid().SelRect, (platform::gdi::Rect{64, 32, 96, 64}));
        QCOMPARE(cellColour(dlg, 0), platform::Colour(1)); // the first highlight was removed
        QCOMPARE(cellColour(dlg, 5), platform::Colour(6) ^ 0xFFFFFFu);
    }

    // One press of the mouse on a file, then "&Suivant": its icons.
    void oneClickThenNextShowsTheIcons()
    {
        frmExtract dlg(m_host);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.fleFile->setPath(kFixtures).isEmpty());
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "icons-x86_64.dll"));
        dlg.ButtonPlus1->click();
        QVERIFY(dlg.FramePlus3->isVisible());
        QCOMPARE(dlg.grid().IconCount, 3);
        QCOMPARE(cellColour(dlg, 0), rgb(0, 0, 255));
        QCOMPARE(cellColour(dlg, 2), rgb(0, 255, 0));
    }

    // Only the left button chooses a file: a right or middle click (or
    // double click) on a row reports nothing, before a choice and after.
    void otherButtonsChooseNoFile_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void otherButtonsChooseNoFile()
    {
        QFETCH(Qt::MouseButton, button);
        frmExtract dlg(m_host);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.fleFile->setPath(kFixtures).isEmpty());
        QSignalSpy clicks(dlg.fleFile, &dialogs::FileList::Click);
        QSignalSpy doubleClicks(dlg.fleFile, &dialogs::FileList::DblClick);
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "icons-x86_64.dll", button));
        QVERIFY(testsupport::doubleClickRow(*dlg.fleFile, "icons-x86_64.dll", button));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(doubleClicks.count(), 0);
        QCOMPARE(dlg.fleFile->fileName(), QString());
        QCOMPARE(dlg.grid().IconCount, 0);

        QVERIFY(testsupport::clickRow(*dlg.fleFile, "red.ico"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(dlg.grid().IconCount, 1);
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "icons-x86_64.dll", button));
        QVERIFY(testsupport::doubleClickRow(*dlg.fleFile, "icons-x86_64.dll", button));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(doubleClicks.count(), 0);
        QCOMPARE(dlg.fleFile->fileName(), QString("red.ico"));
        QCOMPARE(dlg.grid().IconCount, 1);
        QVERIFY(dlg.FramePlus1->isVisible());
    }

    // A link to a FIFO clicked in the list is a file that cannot be read:
    // nothing waits, a message says so and the grid is left empty, and
    // "&Extraire" says so again and leaves the picture as it was.
    void linkToAFifoIsUnreadable()
    {
        frmExtract dlg(m_host);
        showOverAMarkedPicture(dlg);
        QVERIFY(dlg.fleFile->setPath(m_home.filePath("pipes")).isEmpty());
        testsupport::FifoWatchdog watchdog(QFile::encodeName(fifo()).toStdString());
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "red.ico"));
        QCOMPARE(dlg.grid().IconCount, 1);
        ModalScript script;
        SeenMessage shown;
        script.message(shown);
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "stuck.dll"));
        QVERIFY(script.done());
        QVERIFY2(!watchdog.fired(), "the grid waited on a FIFO");
        QVERIFY(shown.text.contains(QString::fromUtf8("« stuck.dll »")));
        QCOMPARE(dlg.grid().IconCount, 0);
        QVERIFY(!cellHolds(dlg, 0, rgb(255, 0, 0)));
        dlg.ButtonPlus1->click();
        QVERIFY(dlg.FramePlus3->isVisible());
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, nullptr, &icon);
        dlg.cmdExtract->click();
        QVERIFY(script.done());
        QVERIFY2(!watchdog.fired(), "the extraction waited on a FIFO");
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(dlg.isVisible());
        QCOMPARE(m_host.calls, QStringList());
        QCOMPARE(documentCentre(), platform::Colour(0x123456));
        QVERIFY(core::state().Document.Modified);
    }

    // A file that cannot be read when it is clicked, too large to read, or
    // cut short or emptied after its grid was drawn: a message names it as
    // written, and "&Extraire" takes nothing from it. The picture keeps its
    // pixels and its modified flag, and the document its file, which the
    // main window's caption names: a later save must not write a white icon
    // over that file.
    void unreadableFileLeavesThePicture_data()
    {
        QTest::addColumn<QString>("name");
        // "locked", "large", "pagemap": unreadable before the click; else
        // changed after the grid was drawn.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason"); // what the message says after the name
        const QString denied = QString::fromUtf8(" ne peut pas être lu :\n") + platform::systemErrorText(EACCES);
        const QString tooLarge =
            QString::fromUtf8(" ne peut pas être lu :\nil est trop volumineux (la limite est de 16 Mio).");
        QTest::newRow("cannot be opened") << "locked.dll" << "locked" << denied;
        QTest::newRow("an icon file of 17 MiB") << "large.ico" << "large" << tooLarge;
        // It says it is empty and holds far more than any icon file.
        QTest::newRow("a link to /proc/self/pagemap") << "pagemap.dll" << "pagemap" << tooLarge;
        QTest::newRow("cut short after its grid was drawn")
            << "cut.dll" << "cut" << QString::fromUtf8(" ne peut pas être lu :\nil est tronqué ou endommagé.");
        QTest::newRow("emptied after its grid was drawn")
            << "emptied.dll" << "emptied"
            << QString::fromUtf8(" a changé depuis que ses icônes ont été montrées : choisissez-le de nouveau.");
        // Shown as written, not as bold text or a picture.
        QTest::newRow("a name in bold markup") << "<b>BOLD.ico" << "locked" << denied;
        QTest::newRow("a name as an image") << "<img src=pic.png>.ico" << "locked" << denied;
    }
    void unreadableFileLeavesThePicture()
    {
        QFETCH(QString, name);
        QFETCH(QString, change);
        QFETCH(QString, reason);
        const bool locked = change == "locked";
        const bool unreadableAtClick = locked || change == "large" || change == "pagemap";
        if (locked && !testing_io::failingDiskAvailable())
            QSKIP("the failing-disk library is not preloaded");
        const QString pagemap = QStringLiteral("/proc/self/pagemap");
        if (change == "pagemap" && !QFileInfo(pagemap).isFile())
            QSKIP("no /proc/self/pagemap here");
        const QString folder = m_home.filePath("unreadable/" + QString(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/" + name;
        if (change == "pagemap") {
            QVERIFY(QFile::link(pagemap, path));
        } else if (name.endsWith(".ico")) {
            QVERIFY(QFile::copy(kFixtures + "/red.ico", path));
            // An icon file's header, then a hole past the limit.
            if (change == "large")
                QVERIFY(QFile::resize(path, 17 * 1024 * 1024));
        } else {
            const QString made = writeLibrary(name, {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)});
            QVERIFY(!made.isEmpty() && QFile::rename(made, path));
        }
        core::state().Document.FileName = m_home.filePath("mine.ico");
        frmExtract dlg(m_host);
        showOverAMarkedPicture(dlg);
        QVERIFY(dlg.fleFile->setPath(folder).isEmpty());
        const QString expected = QString::fromUtf8("Le fichier « %1 »").arg(name) + reason;

        ModalScript script;
        std::optional<testing_io::FailingDisk> refusing;
        if (unreadableAtClick) {
            if (locked)
                refusing.emplace(folder, testing_io::FailingDisk::Open);
            SeenMessage atClick;
            script.message(atClick);
            QVERIFY(testsupport::clickRow(*dlg.fleFile, name));
            QVERIFY(script.done());
            QCOMPARE(atClick.text, expected);
            QCOMPARE(atClick.format, Qt::PlainText);
            QCOMPARE(dlg.grid().IconCount, 0);
        } else {
            QVERIFY(testsupport::clickRow(*dlg.fleFile, name));
            QCOMPARE(dlg.grid().IconCount, 3);
            QVERIFY(QFile::resize(path, change == "cut" ? 0x200 : 0));
        }
        dlg.ButtonPlus1->click();
        QTest::mouseClick(dlg.picIcons, Qt::LeftButton, {}, QPoint(40, 10));

        SeenMessage atExtract;
        script.message(atExtract);
        QTest::mouseClick(dlg.cmdExtract, Qt::LeftButton);
        QVERIFY(script.done());
        QCOMPARE(atExtract.text, expected);
        QCOMPARE(atExtract.format, Qt::PlainText);
        QCOMPARE(atExtract.icon, QMessageBox::Critical);
        QCOMPARE(atExtract.title, QString("Velqor Glyphsmith"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(m_host.calls, QStringList());
        QVERIFY(pictureIsFlat(0x123456));
        QVERIFY(core::state().Document.Modified);
        QCOMPARE(core::state().Document.FileName, m_home.filePath("mine.ico"));
    }

    // A library with more icon groups than a directory is read for lists
    // the first ones and draws as many as the grid holds, with a note that
    // the others are not shown; any of those drawn can be extracted.
    void libraryPastTheLimitsShowsItsFirstIcons_data()
    {
        QTest::addColumn<int>("groups");
        QTest::newRow("4096 groups, all listed") << 4096;
        QTest::newRow("4097 groups, past what is listed") << 4097;
    }
    void libraryPastTheLimitsShowsItsFirstIcons()
    {
        QFETCH(int, groups);
        const QString path = craftLibrary({"--groups", QString::number(groups), "--side", "32", "--distinct"});
        QVERIFY(!path.isEmpty());
        auto red = [](int image) { return rgb(std::uint8_t(std::min(255, 8 * image)), 0, 0); };
        frmExtract dlg(m_host);
        showOverAMarkedPicture(dlg);
        QVERIFY(dlg.fleFile->setPath(QFileInfo(path).absolutePath()).isEmpty());
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "crafted.dll"));
        QCOMPARE(dlg.grid().IconCount, frmExtract::kMaxGridIcons);
        QCOMPARE(cellColour(dlg, 0), red(1));
        QCOMPARE(cellColour(dlg, 1), red(2));
        QCOMPARE(cellColour(dlg, frmExtract::kMaxGridIcons - 1), red(frmExtract::kMaxGridIcons));
        dlg.ButtonPlus1->click();
        QVERIFY(dlg.lblNotShown->isVisible());
        QCOMPARE(dlg.lblNotShown->text(), QString::fromUtf8("Ce fichier a d'autres icônes, qui ne sont pas montrées."));

        QTest::mouseClick(dlg.picIcons, Qt::LeftButton, {}, QPoint(40, 10));
        QTest::mouseClick(dlg.cmdExtract, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(m_host.calls, QStringList{"RePaint"});
        QVERIFY(pictureIsFlat(red(2)));
        QVERIFY(!core::state().Document.Modified);
    }

    void nextPageNeedsAFile()
    {
        frmExtract dlg(m_host);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.fleFile->setPath(kFixtures);
        dlg.ButtonPlus1->click();
        QVERIFY(dlg.FramePlus1->isVisible());
        QVERIFY(!dlg.FramePlus3->isVisible());
        QVERIFY(dlg.fleFile->selectFile("red.ico"));
        dlg.ButtonPlus1->click();
        QVERIFY(!dlg.FramePlus1->isVisible());
        QVERIFY(dlg.FramePlus3->isVisible());
        QVERIFY(dlg.ButtonPlus1->isVisible());
    }

    // "&Extraire": the chosen icon becomes the picture, not modified, and
    // the main window repaints.
    void extract_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPoint>("click"); // (-1, -1): no click
        QTest::addColumn<Colour>("centre");
        QTest::newRow("no click takes icon 0") << kFixtures + "/icons-x86_64.dll" << QPoint(-1, -1) << rgb(0, 0, 255);
        QTest::newRow("second icon") << kFixtures + "/icons-x86_64.dll" << QPoint(40, 10) << rgb(255, 0, 0);
        QTest::newRow("third icon, PE32") << kFixtures + "/icons-i686.dll" << QPoint(70, 10) << rgb(0, 255, 0);
        QTest::newRow("icon file") << kFixtures + "/red.ico" << QPoint(10, 10) << rgb(255, 0, 0);
        QTest::newRow("no icons: white") << m_home.filePath("files/notes.txt") << QPoint(10, 10) << platform::kWhite;
    }
    void extract()
    {
        QFETCH(QString, file);
        QFETCH(QPoint, click);
        QFETCH(Colour, centre);
        frmExtract dlg(m_host);
        showOverAMarkedPicture(dlg);
        open(dlg, file);
        dlg.ButtonPlus1->click();
        if (click.x() >= 0)
            QTest::mouseClick(dlg.picIcons, Qt::LeftButton, {}, click);
        dlg.cmdExtract->click();
        QCOMPARE(m_host.calls, QStringList{"RePaint"});
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(documentCentre(), centre);
        QVERIFY(!core::state().Document.Modified);
    }

    // A library cut short inside its third icon: the cells that read show
    // their icons, the third stays empty; extracting it says so and changes
    // nothing, and the dialog stays open for another choice.
    void damagedIconChangesNothing()
    {
        core::state().Document.FileName = m_home.filePath("mine.ico");
        frmExtract dlg(m_host);
        showOverAMarkedPicture(dlg);
        QVERIFY(dlg.fleFile->setPath(kFixtures).isEmpty());
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "icons-cut.dll"));
        QCOMPARE(dlg.grid().IconCount, 3);
        QCOMPARE(cellColour(dlg, 0), rgb(0, 0, 255));
        QCOMPARE(cellColour(dlg, 1), rgb(255, 0, 0));
        QCOMPARE(cellColour(dlg, 2), platform::kWhite);
        dlg.ButtonPlus1->click();
        QTest::mouseClick(dlg.picIcons, Qt::LeftButton, {}, QPoint(70, 10));
        QCOMPARE(dlg.grid().SelIndex, 2);

        ModalScript script;
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &icon, &title);
        dlg.cmdExtract->click();
        QVERIFY(script.done());
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(title, QString("Velqor Glyphsmith"));
        QCOMPARE(text, QString::fromUtf8("L'icône ne peut pas être lue : le fichier « icons-cut.dll » est endommagé."));
        QVERIFY(dlg.isVisible());
        QCOMPARE(m_host.calls, QStringList());
        QCOMPARE(documentCentre(), platform::Colour(0x123456));
        QVERIFY(core::state().Document.Modified);
        QCOMPARE(core::state().Document.FileName, m_home.filePath("mine.ico"));

        // Another icon of the same file still comes out.
        QTest::mouseClick(dlg.picIcons, Qt::LeftButton, {}, QPoint(40, 10));
        dlg.cmdExtract->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(m_host.calls, QStringList{"RePaint"});
        QCOMPARE(documentCentre(), rgb(255, 0, 0));
    }

    // A file that vanished after it was shown: told, picture unchanged.
    void extractFromAVanishedFile()
    {
        const QString path = writeLibrary("gone.dll", {rgb(1, 2, 3)});
        frmExtract dlg(m_host);
        showOverAMarkedPicture(dlg);
        open(dlg, path);
        QVERIFY(QFile::remove(path));
        ModalScript script;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &icon);
        dlg.cmdExtract->click();
        QVERIFY(script.done());
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(m_host.calls, QStringList());
        QCOMPARE(documentCentre(), platform::Colour(0x123456));
        QVERIFY(core::state().Document.Modified);
    }

    void cancelLeavesThePicture()
    {
        core::state().Document.Modified = true;
        frmExtract dlg(m_host);
        dlg.show();
        open(dlg, kFixtures + "/red.ico");
        dlg.cmdCancel->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(m_host.calls, QStringList());
        QCOMPARE(documentCentre(), platform::kWhite);
        QVERIFY(core::state().Document.Modified);
    }

    void designTexts()
    {
        frmExtract dlg(m_host);
        dlg.Form_Load();
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Velqor Glyphsmith 2.4 - extraire icons depuis un fichiers"));
        // The design size, at the scale the texts need.
        QCOMPARE(dlg.size(), controls::scaledRect(QRect(0, 0, 486, 293), controls::designScale(&dlg)).size());
        QCOMPARE(dlg.FramePlus1->title(), QString("Bienvenue"));
        QCOMPARE(dlg.cmdExtract->text(), QString("&Extraire"));
        QVERIFY(dlg.Label4->text().contains("Important :" + QString(73, ' ') + "Si vous"));
        // The texts went into the reference language file.
        QFile ref(lang::MODTrans::ReferenceFile());
        QVERIFY(ref.open(QIODevice::ReadOnly));
        const QByteArray all = ref.readAll();
        QVERIFY(all.contains("[frmExtract]"));
        QVERIFY(all.contains("cmdExtract.Caption=&Extraire"));
    }

private:
    // Shows the dialog over a picture it must leave alone unless it extracts:
    // a flat 0x123456, modified. The host logs the repaints.
    void showOverAMarkedPicture(frmExtract &dlg)
    {
        platform::gdi::fillRect(core::state().Document.hDC, {0, 0, 32, 32}, platform::gdi::Brush::solid(0x123456));
        core::state().Document.Modified = true;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    }
    void open(frmExtract &dlg, const QString &file)
    {
        QVERIFY(dlg.fleFile->setPath(QFileInfo(file).absolutePath()).isEmpty());
        QVERIFY(dlg.fleFile->selectFile(QFileInfo(file).fileName()));
    }
    QString writeLibrary(const QString &name, const std::vector<Colour> &colours, int depth = 24)
    {
        const Bytes pe = libraryWithIcons(colours, depth);
        const QString path = m_home.filePath("files/" + name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(reinterpret_cast<const char *>(pe.data()), qint64(pe.size()));
        return path;
    }

    // crafted/crafted.dll, made by the fixture script with these options.
    QString craftLibrary(const QStringList &options)
    {
        const QString path = m_home.filePath("crafted/crafted.dll");
        if (!QDir(m_home.path()).mkpath("crafted") || (QFile::exists(path) && !QFile::remove(path)))
            return {};
        QProcess script;
        script.start("python3", QStringList{kFixtures + "/make_png_library.py", path} + options);
        if (!script.waitForFinished(60000) || script.exitCode() != 0)
            return {};
        return path;
    }
    QString fifo() const { return m_home.filePath("fifo"); }

    QTemporaryDir m_home;
    testsupport::FakeEditorHost m_host;
};

QTEST_MAIN(FrmExtractTest)
#include "frm_extract_test.moc"
