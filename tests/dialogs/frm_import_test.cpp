// The picture import dialog: pictures of every accepted kind cropped into
// the 32 x 32 document, pictures refused before they are decoded, bitmaps
// cut short or stored top row first, the rubber band, the scroll bars,
// cancelling, and a failed choice keeping what the dialog held.

#include "dialogs/frm_import.h"

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "core/formats/picture_reader.h"
#include "platform/bytes.h"
#include "platform/ini/settings_store.h"
#include "tests/core/test_pictures.h"
#include "tests/dialogs/modal_helpers.h"
#include "platform/system_error.h"
#include "tests/support/bmp_fixtures.h"
#include "tests/support/fail_io.h"
#include "tests/support/fake_editor_host.h"
#include "tests/support/fifo_watchdog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>

#include <sys/stat.h>

using dialogs::frmImport;
using platform::Colour;
using platform::rgb;
using testing_modal::ModalScript;
using namespace platform::gdi;

namespace {

// Fixture colours, not saturated, so that a swapped channel shows.
const std::map<char, Colour> kColours = {
    {'R', rgb(200, 30, 40)}, {'G', rgb(20, 180, 60)}, {'B', rgb(30, 50, 210)},
    {'Y', rgb(230, 220, 20)}, {'W', platform::kWhite}, {'K', rgb(1, 2, 3)},
};

// A picture from an ASCII grid, each letter a block of block x block pixels.
QImage gridImage(const QStringList &rows, int block)
{
    QImage img(int(rows[0].size()) * block, int(rows.size()) * block, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Colour c = kColours.at(rows[y / block][x / block].toLatin1());
            img.setPixel(x, y, qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)));
        }
    return img;
}

// The 64 x 48 fixture: blocks of 16 pixels.
const QStringList kQuarters = {"RRGG", "RRGG", "BBYY"};

// A 4 x 3 GIF made with Pillow: rows RRGG, BBYY, RTGT in the fixture
// colours, T transparent.
const char kGifHex[] = "47494638396104000300820000c81e2814b43c1e32d2e6dc1400000000000000000000000021f90401000004"
                       "002c000000000400030000081000010008104080800103001008402020003b";

// One little-endian field as file bytes.
QByteArray field16(int v)
{
    QByteArray b(2, 0);
    platform::putU16(reinterpret_cast<std::uint8_t *>(b.data()), unsigned(v));
    return b;
}
QByteArray field32(std::int64_t v)
{
    QByteArray b(4, 0);
    platform::putU32(reinterpret_cast<std::uint8_t *>(b.data()), std::uint32_t(v));
    return b;
}

// A bitmap file header and info header announcing w x h at 24 bits, with
// no pixels after them.
QByteArray bmpHeaderOnly(std::int64_t w, std::int64_t h)
{
    return "BM" + field32(54 + 16) + field32(0) + field32(54) + field32(40) + field32(w) + field32(h) + field16(1) + field16(24) + field32(0) +
           field32(0) + field32(2835) + field32(2835) + field32(0) + field32(0) + QByteArray(16, '\0');
}

// A GIF whose screen and image announce 65535 x 65535 pixels.
QByteArray hugeGif()
{
    return "GIF89a" + field16(65535) + field16(65535) + QByteArray("\x00\x00\x00", 3) + "," + field16(0) + field16(0) +
           field16(65535) + field16(65535) + QByteArray("\x00\x02\x02\x4c\x01\x00\x3b", 7);
}

QByteArray encoded(const QImage &img, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format, quality);
    return bytes;
}

// A small JPEG whose frame header is changed to announce 60000 x 60000.
QByteArray hugeJpeg()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray b = encoded(img, "JPEG", 90);
    const int sof = int(b.indexOf(QByteArray("\xFF\xC0", 2)));
    if (sof < 0)
        return {};
    for (int at : {sof + 5, sof + 7}) {
        b[at] = char(60000 >> 8);
        b[at + 1] = char(60000 & 0xFF);
    }
    return b;
}

const QString kBadPicture =
    QString::fromUtf8("Image non valide : ce fichier n'est pas une image BMP, DIB, GIF ou JPEG lisible.");
const QString kMetafile = QString::fromUtf8("Les métafichiers WMF et EMF");
const QString kTooLarge = QString::fromUtf8("Image trop grande");
const QString kCannotRead = QString::fromUtf8("Impossible de lire le fichier");
const QString kEmptyRect = QString::fromUtf8("Le rectangle à importer est vide");

void fillDocument(Colour c)
{
    Surface &doc = core::state().Document.hDC;
    fillRect(doc, doc.rect(), Brush::solid(c));
}

// The document as a grid of 8 x 8 blocks, each block's letter when its
// pixels are within `tolerance` of that colour (with `averaged`, the mean of
// the block is), '?' otherwise.
QStringList documentBlocks(int tolerance, bool averaged = false)
{
    const Surface &doc = core::state().Document.hDC;
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    QStringList rows;
    for (int by = 0; by < 4; ++by) {
        QString row;
        for (int bx = 0; bx < 4; ++bx) {
            char found = '?';
            for (const auto &[letter, colour] : kColours) {
                bool all = true;
                int sum[3] = {0, 0, 0};
                for (int y = by * 8; y < by * 8 + 8; ++y)
                    for (int x = bx * 8; x < bx * 8 + 8; ++x) {
                        const Colour p = getPixel(doc, x, y);
                        for (int c = 0; c < 3; ++c) {
                            sum[c] += int(p >> (8 * c) & 0xFF);
                            all = all && near(int(p >> (8 * c) & 0xFF), int(colour >> (8 * c) & 0xFF));
                        }
                    }
                if (averaged) {
                    all = true;
                    for (int c = 0; c < 3; ++c)
                        all = all && near((sum[c] + 32) / 64, int(colour >> (8 * c) & 0xFF));
                }
                if (all) {
                    found = letter;
                    break;
                }
            }
            row += QLatin1Char(found);
        }
        rows << row;
    }
    return rows;
}

bool documentIsAll(Colour c)
{
    const Surface &doc = core::state().Document.hDC;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (getPixel(doc, x, y) != c)
                return false;
    return true;
}

} // namespace

class FrmImportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("prog/Lang"));
        QVERIFY(QDir(m_home.path()).mkpath("pictures"));
        lang::MODTrans::SetProgramFolder(m_home.filePath("prog"));

        const QImage quarters = gridImage(kQuarters, 16);
        write("quarters.bmp", encoded(quarters, "BMP"));
        // A .dib file is a whole bitmap file, header included.
        write("quarters.dib", encoded(quarters, "BMP"));
        write("quarters.jpg", encoded(quarters, "JPEG", 100));
        write("tiny.gif", QByteArray::fromHex(kGifHex));
        write("quarters.png", encoded(quarters, "PNG"));
        write("corrupt.bmp", QByteArray("BM\x10\x00\x00\x00garbage, not a bitmap", 28));
        write("truncated.jpg", encoded(quarters, "JPEG", 90).left(40));
        write("empty.gif", QByteArray());
        write("wide.bmp", bmpHeaderOnly(20000, 1));
        write("huge.bmp", bmpHeaderOnly(100000, 100000));
        write("negative.bmp", bmpHeaderOnly(-5, 7));
        write("huge.gif", hugeGif());
        write("huge.jpg", hugeJpeg());
        write("placeable.wmf", field32(0x9AC6CDD7) + QByteArray(40, '\0'));
        write("plain.wmf", field16(1) + field16(9) + field16(0x0300) + QByteArray(40, '\0'));
        write("drawing.emf", field32(1) + field32(108) + QByteArray(32, '\0') + " EMF" + QByteArray(64, '\0'));
        write("named.jpg", encoded(quarters, "BMP"));
        // Opening a FIFO for reading would wait for a writer.
        QVERIFY(::mkfifo(QFile::encodeName(fifo()).constData(), 0600) == 0);
        QVERIFY(QFile::link(fifo(), path("stuck.bmp")));
    }

    void init()
    {
        core::resetState();
        core::newDocument(core::state());
        fillDocument(kColours.at('K'));
        m_host = {};
    }

    // Every accepted kind, cropped: the document shows the rectangle
    // stretched over its 32 x 32 cells, in blocks of 8 x 8.
    void importsTheCrop_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("corners"); // X1, Y1, X2, Y2 as typed
        QTest::addColumn<int>("tolerance"); // < 0: the blocks' means within -tolerance
        QTest::addColumn<QStringList>("expected");

        const QStringList centre = {"RRGG", "RRGG", "BBYY", "BBYY"};
        QTest::newRow("bmp 1:1") << "quarters.bmp" << QStringList{"16", "16", "48", "48"} << 0 << centre;
        QTest::newRow("bmp corners typed backwards")
            << "quarters.bmp" << QStringList{"48", "48", "16", "16"} << 0 << centre;
        QTest::newRow("bmp halved across")
            << "quarters.bmp" << QStringList{"0", "0", "64", "32"} << 0 << QStringList{"RRGG", "RRGG", "RRGG", "RRGG"};
        QTest::newRow("bmp enlarged from one block")
            << "quarters.bmp" << QStringList{"36", "4", "44", "12"} << 0 << QStringList{"GGGG", "GGGG", "GGGG", "GGGG"};
        QTest::newRow("bmp partly outside is white there")
            << "quarters.bmp" << QStringList{"48", "32", "80", "64"} << 0 << QStringList{"YYWW", "YYWW", "WWWW", "WWWW"};
        QTest::newRow("dib") << "quarters.dib" << QStringList{"16", "16", "48", "48"} << 0 << centre;
        // JPEG blurs colour edges: a block is its colour on average.
        QTest::newRow("jpeg") << "quarters.jpg" << QStringList{"16", "16", "48", "48"} << -32 << centre;
        QTest::newRow("bitmap named .jpg") << "named.jpg" << QStringList{"16", "16", "48", "48"} << 0 << centre;
        QTest::newRow("gif one pixel")
            << "tiny.gif" << QStringList{"3", "1", "4", "2"} << 0 << QStringList{"YYYY", "YYYY", "YYYY", "YYYY"};
        QTest::newRow("gif transparent pixel is white")
            << "tiny.gif" << QStringList{"1", "2", "2", "3"} << 0 << QStringList{"WWWW", "WWWW", "WWWW", "WWWW"};
    }
    void importsTheCrop()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, corners);
        QFETCH(int, tolerance);
        QFETCH(QStringList, expected);

        frmImport dlg(m_host);
        dlg.Form_Load();
        choose(dlg, file);
        QVERIFY(dlg.hasPicture());
        for (int i = 0; i < 4; ++i)
            box(dlg, i)->setText(corners[i]);
        dlg.cmdImport_Click();

        QCOMPARE(documentBlocks(std::abs(tolerance), tolerance < 0), expected);
        QCOMPARE(m_host.calls, QStringList{"PictureChanged"});
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The surface is left stretching with averages; the picture is
        // marked modified, though no undo copy is taken.
        QCOMPARE(core::state().Document.hDC.stretchMode, StretchMode::Halftone);
        QVERIFY(core::state().Document.Modified);
        QVERIFY(!core::state().CanUndo);
    }

    // Files that are not pictures we can take, refused before anything is
    // decoded or replaced.
    void refusesPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message"); // the start of the text

        QTest::newRow("corrupt bitmap") << "corrupt.bmp" << kBadPicture;
        QTest::newRow("truncated jpeg") << "truncated.jpg" << kBadPicture;
        QTest::newRow("empty file") << "empty.gif" << kBadPicture;
        QTest::newRow("png is not offered") << "quarters.png" << kBadPicture;
        QTest::newRow("bitmap wider than a side may be") << "wide.bmp" << kTooLarge;
        QTest::newRow("bitmap of 10^10 pixels") << "huge.bmp" << kBadPicture;
        QTest::newRow("bitmap of negative width") << "negative.bmp" << kBadPicture;
        QTest::newRow("gif of 65535 x 65535") << "huge.gif" << kTooLarge;
        QTest::newRow("jpeg of 60000 x 60000") << "huge.jpg" << kTooLarge;
        QTest::newRow("placeable metafile") << "placeable.wmf" << kMetafile;
        QTest::newRow("plain metafile") << "plain.wmf" << kMetafile;
        QTest::newRow("enhanced metafile") << "drawing.emf" << kMetafile;
        QTest::newRow("missing file") << "missing.bmp" << kCannotRead;
        QTest::newRow("link to a FIFO") << "stuck.bmp" << kCannotRead;
    }
    void refusesPictures()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        testsupport::FifoWatchdog watchdog(QFile::encodeName(fifo()).toStdString());
        const core::formats::LoadedPicture loaded = core::formats::loadPicture(path(file));
        QVERIFY2(!watchdog.fired(), "the picture was read from a FIFO");
        QVERIFY(!loaded.picture);
        QVERIFY2(loaded.error.startsWith(message), qPrintable(loaded.error));
    }

    // A picture that cannot be opened at all: the message names it and
    // gives the system's reason.
    void cannotOpenGivesTheReason_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("error");
        QTest::newRow("missing file") << "missing.bmp" << false << ENOENT;
        QTest::newRow("no permission") << "quarters.bmp" << true << EACCES;
    }
    void cannotOpenGivesTheReason()
    {
        QFETCH(QString, file);
        QFETCH(bool, locked);
        QFETCH(int, error);
        if (locked && !testing_io::failingDiskAvailable())
            QSKIP("the failing-disk library is not preloaded");
        std::optional<testing_io::FailingDisk> refusing;
        if (locked)
            refusing.emplace(QFileInfo(path(file)).path(), testing_io::FailingDisk::Open);
        const core::formats::LoadedPicture loaded = core::formats::loadPicture(path(file));
        refusing.reset();
        QVERIFY(!loaded.picture);
        QCOMPARE(loaded.error, QString::fromUtf8("Impossible de lire le fichier « %1 ».\n%2")
                                   .arg(file, platform::systemErrorText(error)));
    }

    // Through the menu's entry point: a refused picture at the first
    // activation shows the critical message and closes the dialog; the
    // document stays as it was.
    void refusedFirstChoiceClosesTheDialog_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("corrupt") << "corrupt.bmp" << kBadPicture;
        QTest::newRow("huge header") << "huge.jpg" << kTooLarge;
        QTest::newRow("metafile") << "drawing.emf" << kMetafile;
    }
    void refusedFirstChoiceClosesTheDialog()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        ModalScript script;
        QString title;
        QStringList filters;
        QString text, boxTitle;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.fileDialog(path(file), &title, nullptr, &filters);
        script.messageBox(QMessageBox::Ok, &text, &icon, &boxTitle);
        frmImport::Show(m_host, nullptr);

        QVERIFY(script.done());
        QCOMPARE(title, QString("Import Picture"));
        QCOMPARE(filters.size(), 6);
        QVERIFY(filters[0].startsWith("Supported pictures"));
        QVERIFY2(text.startsWith(message), qPrintable(text));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(boxTitle, QString("Velqor Glyphsmith"));
        QVERIFY(documentIsAll(kColours.at('K')));
    }

    // Cancelling the first choice closes the dialog at once; importing
    // through the entry point runs the language step once and writes the
    // document.
    void entryPoint_data()
    {
        QTest::addColumn<QString>("file"); // "" cancels
        QTest::newRow("cancelled") << "";
        QTest::newRow("imported") << "quarters.bmp";
    }
    void entryPoint()
    {
        QFETCH(QString, file);
        QFile::remove(lang::MODTrans::ReferenceFile());
        ModalScript script;
        script.fileDialog(file.isEmpty() ? QString() : path(file));
        int steps = -1;
        QString caption;
        if (!file.isEmpty()) {
            script.then([&](QWidget *w) {
                auto *dlg = qobject_cast<frmImport *>(w);
                if (!dlg || dlg->languageSteps() == 0)
                    return false;
                steps = dlg->languageSteps();
                caption = dlg->windowTitle();
                dlg->txtLeft->setText("16");
                dlg->txtTop->setText("16");
                dlg->txtWidth->setText("48");
                dlg->txtHeight->setText("48");
                QMetaObject::invokeMethod(dlg->cmdImport, "click", Qt::QueuedConnection);
                return true;
            });
        }
        frmImport::Show(m_host, nullptr);

        QVERIFY(script.done());
        if (file.isEmpty()) {
            QVERIFY(documentIsAll(kColours.at('K')));
            QVERIFY(!QFile::exists(lang::MODTrans::ReferenceFile()));
            return;
        }
        QCOMPARE(steps, 1);
        QCOMPARE(caption, QString::fromUtf8(frmImport::kDesignCaption));
        QCOMPARE(documentBlocks(0), (QStringList{"RRGG", "RRGG", "BBYY", "BBYY"}));
        QCOMPARE(lang::MODTrans::ReadIniValue(lang::MODTrans::ReferenceFile(), "frmImport", "cmdImport.Caption", "?"),
                 QString("&Importer"));
    }

    // A later choice that is cancelled or fails keeps the picture, the
    // corners and the preview the dialog had.
    void laterChoiceKeepsThePicture_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("message");
        QTest::newRow("cancelled") << "" << false;
        QTest::newRow("corrupt") << "corrupt.bmp" << true;
        QTest::newRow("too large") << "wide.bmp" << true;
    }
    void laterChoiceKeepsThePicture()
    {
        QFETCH(QString, file);
        QFETCH(bool, message);
        frmImport dlg(m_host);
        dlg.Form_Load();
        choose(dlg, "quarters.bmp");
        dlg.txtLeft->setText("32");
        dlg.txtWidth->setText("64");
        dlg.txtHeight->setText("32");

        ModalScript script;
        script.fileDialog(file.isEmpty() ? QString() : path(file));
        if (message)
            script.messageBox(QMessageBox::Ok);
        dlg.cmdSelect_Click();
        QVERIFY(script.done());
        QCOMPARE(dlg.picture().width(), 64);
        QCOMPARE(dlg.picture().height(), 48);
        dlg.cmdImport_Click();
        QCOMPARE(documentBlocks(0), (QStringList{"GGGG", "GGGG", "GGGG", "GGGG"}));
    }

    // A bitmap cut short is refused with the invalid-picture message each
    // time it is picked, with another picture of its size read in between;
    // the dialog keeps what it showed, and imports it.
    void cutBitmapIsRefusedEachTime_data()
    {
        using namespace testbmp;
        QTest::addColumn<QByteArray>("file");
        const platform::gdi::Surface picture = testpics::random(7, 5);
        QTest::newRow("24 bits cut at 60 %") << qbytes(cut(core::formats::encodeBitmap(picture, 24), 60));
        QTest::newRow("run-length 8 bits cut at 60 %")
            << qbytes(cut(runLength(core::formats::encodeBitmap(picture, 8)), 60));
        QTest::newRow("top-down 8 bits cut at 90 %") << qbytes(cut(topDown(core::formats::encodeBitmap(picture, 8)), 90));
    }
    void cutBitmapIsRefusedEachTime()
    {
        QFETCH(QByteArray, file);
        write("cut.bmp", file);
        const platform::gdi::Surface other = testpics::random(99);
        write("other.bmp", testbmp::qbytes(core::formats::encodeBitmap(other, 24)));

        frmImport dlg(m_host);
        dlg.Form_Load();
        choose(dlg, "quarters.bmp");
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (const char *name : {"cut.bmp", "other.bmp", "cut.bmp"}) {
            const QString refusal = pick(dlg, name);
            if (QByteArray(name) == "cut.bmp")
                QCOMPARE(refusal, kBadPicture);
            else
                QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        }
        QCOMPARE(dlg.picture().width(), 32);
        QVERIFY(testpics::samePixels(pictureOnly(dlg), other));

        typeWholePicture(dlg);
        QTest::mouseClick(dlg.cmdImport, Qt::LeftButton);
        QVERIFY(testpics::samePixels(core::state().Document.hDC, other));
    }

    // A bitmap stored top row first imports with the pixels of its twin
    // stored bottom row first.
    void topDownImportsAsItsTwin_data()
    {
        QTest::addColumn<int>("bits");
        QTest::newRow("24 bits") << 24;
        QTest::newRow("8 bits") << 8;
    }
    void topDownImportsAsItsTwin()
    {
        QFETCH(int, bits);
        const platform::gdi::Surface picture = testpics::random(7, 5);
        const testbmp::Bytes bottomUp = core::formats::encodeBitmap(picture, bits);
        write("bottom-up.bmp", testbmp::qbytes(bottomUp));
        write("top-down.bmp", testbmp::qbytes(testbmp::topDown(bottomUp)));

        std::vector<Surface> imported;
        for (const char *name : {"bottom-up.bmp", "top-down.bmp"}) {
            fillDocument(kColours.at('K'));
            frmImport dlg(m_host);
            dlg.Form_Load();
            choose(dlg, "quarters.bmp");
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            const QString refusal = pick(dlg, name);
            QVERIFY2(refusal.isEmpty(), qPrintable(name + (": " + refusal)));
            typeWholePicture(dlg);
            QTest::mouseClick(dlg.cmdImport, Qt::LeftButton);
            imported.push_back(copyOf(core::state().Document.hDC));
        }
        QVERIFY(testpics::samePixels(imported[1], imported[0]));
        if (bits == 24)
            QVERIFY(testpics::samePixels(imported[0], picture));
    }

    // A click without a drag leaves a rectangle without area: importing it
    // says so and leaves the document and the dialog as they were.
    void emptyRectangleIsNotImported()
    {
        frmImport dlg(m_host);
        dlg.Form_Load();
        choose(dlg, "quarters.bmp");
        dlg.picFull_MouseDown(1, 0, 20, 10);
        dlg.picFull_MouseUp(1, 0, 20, 10);
        QCOMPARE(corners(dlg), (QStringList{"20", "10", "20", "10"}));

        ModalScript script;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &icon);
        dlg.cmdImport_Click();
        QVERIFY(script.done());
        QVERIFY2(text.startsWith(kEmptyRect), qPrintable(text));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(m_host.calls, QStringList());
        QVERIFY(documentIsAll(kColours.at('K')));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    // The rubber band: the press sets the first corner, the release the
    // second one clamped to the picture, and the boxes take both.
    void rubberBand_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("inside") << QPoint(16, 8) << QPoint(40, 30) << QStringList{"16", "8", "40", "30"};
        QTest::newRow("past the bottom right")
            << QPoint(16, 8) << QPoint(500, 900) << QStringList{"16", "8", "64", "48"};
        QTest::newRow("past the top left") << QPoint(16, 8) << QPoint(-30, -1) << QStringList{"16", "8", "0", "0"};
    }
    void rubberBand()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(QStringList, boxes);
        frmImport dlg(m_host);
        dlg.Form_Load();
        choose(dlg, "quarters.bmp");
        const Surface before = copyOf(dlg.picFull->surface());

        dlg.picFull_MouseDown(1, 0, press.x(), press.y());
        dlg.picFull_MouseMove(1, 0, 30, 20);
        dlg.picFull_MouseMove(1, 0, release.x(), release.y());
        // The band is drawn by inverting: the picture under it changed.
        QVERIFY(!testpics::samePixels(before, dlg.picFull->surface()));
        dlg.picFull_MouseUp(1, 0, release.x(), release.y());
        QCOMPARE(corners(dlg), boxes);
        // Redrawing without the rectangle shows the picture alone again.
        dlg.ReDraw(false);
        QVERIFY(testpics::samePixels(pictureOnly(dlg), dlg.picFull->surface()));
    }

    // Moves with another button than the left one alone leave the band.
    void moveWithoutLeftButtonKeepsTheBand()
    {
        frmImport dlg(m_host);
        dlg.Form_Load();
        choose(dlg, "quarters.bmp");
        dlg.picFull_MouseDown(2, 0, 5, 5);
        const Surface pressed = copyOf(dlg.picFull->surface());
        dlg.picFull_MouseMove(2, 0, 40, 40);
        dlg.picFull_MouseMove(3, 0, 40, 40);
        QVERIFY(testpics::samePixels(pressed, dlg.picFull->surface()));
        QCOMPARE(dlg.X1, 5);
        QCOMPARE(dlg.Y1, 5);
    }

    // The scroll bars follow the picture: nothing to scroll for a small
    // one; 100 pixels more than the visible width scroll 100 pixels.
    void scrollRanges_data()
    {
        QTest::addColumn<int>("extraWidth"); // beyond the visible width; < 0: a 64 x 48 picture
        QTest::addColumn<int>("horizontalMax");
        QTest::addColumn<bool>("verticalEnabled");
        QTest::newRow("small") << -1 << 0 << false;
        QTest::newRow("100 wider") << 100 << 100 << false;
    }
    void scrollRanges()
    {
        QFETCH(int, extraWidth);
        QFETCH(int, horizontalMax);
        QFETCH(bool, verticalEnabled);
        frmImport dlg(m_host);
        dlg.Form_Load();
        QString file = "quarters.bmp";
        if (extraWidth >= 0) {
            const int visible = dlg.scrVertical->x();
            QImage wide(visible + extraWidth, 40, QImage::Format_RGB32);
            wide.fill(Qt::red);
            write("wide-view.bmp", encoded(wide, "BMP"));
            file = "wide-view.bmp";
        }
        choose(dlg, file);
        QCOMPARE(dlg.scrHorizontal->maximum(), horizontalMax);
        QCOMPARE(dlg.scrHorizontal->isEnabled(), horizontalMax > 0);
        QCOMPARE(dlg.scrVertical->isEnabled(), verticalEnabled);
        if (horizontalMax > 0) {
            dlg.scrHorizontal->setValue(horizontalMax);
            QCOMPARE(dlg.picFull->x(), -horizontalMax);
            QCOMPARE(dlg.picFull->x() + dlg.picFull->width(), dlg.scrVertical->x());
        }
    }

    // The layout follows the window: the right-hand column 5 pixels from
    // the right edge, the buttons 5 from the bottom, the scroll bars along
    // the viewport's inner edges; a size that would be negative is skipped.
    void layoutFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("viewport");    // Picture1
        QTest::addColumn<QPoint>("importAt");   // cmdImport
        QTest::addColumn<int>("columnLeft");    // Label3, then txtLeft 5 further
        QTest::addColumn<QRect>("vertical");    // scrVertical
        QTest::newRow("larger") << QSize(600, 500) << QSize(528, 441) << QPoint(498, 470) << 549
                                << QRect(507, 0, 17, 420);
        QTest::newRow("too small for the viewport")
            << QSize(60, 40) << QSize(301, 316) << QPoint(-42, 10) << 9 << QRect(280, 0, 17, 295);
    }
    void layoutFollowsTheWindow()
    {
        QFETCH(QSize, client);
        QFETCH(QSize, viewport);
        QFETCH(QPoint, importAt);
        QFETCH(int, columnLeft);
        QFETCH(QRect, vertical);
        frmImport dlg(m_host);
        dlg.Form_Load();
        // The layout on its own, below the minimum size the window keeps.
        dlg.setMinimumSize(0, 0);
        dlg.resize(373, 375);
        dlg.Form_Resize();
        dlg.resize(client);
        dlg.Form_Resize();
        QCOMPARE(dlg.Picture1->size(), viewport);
        QCOMPARE(dlg.cmdImport->pos(), importAt);
        QCOMPARE(dlg.cmdSelect->pos(), QPoint(16, importAt.y()));
        QCOMPARE(dlg.Label3->x(), columnLeft);
        QCOMPARE(dlg.txtHeight->x(), columnLeft + 5);
        QCOMPARE(dlg.picResult->x(), client.width() - 36 - 5);
        QCOMPARE(dlg.scrVertical->geometry(), vertical);
        QCOMPARE(dlg.scrHorizontal->geometry(), QRect(0, vertical.height(), vertical.x(), 17));
    }

    // The design corners: the first preview is the 32 x 3 strip at the top
    // left, stretched to 32 x 32.
    void firstPreviewIsTheDesignStrip()
    {
        frmImport dlg(m_host);
        dlg.Form_Load();
        choose(dlg, "quarters.bmp");
        QCOMPARE(corners(dlg), (QStringList{"0", "0", "32", "3"}));
        const Surface &preview = dlg.picResult->surface();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(preview, x, y), kColours.at('R'));
        // Inside its border the box is the picture and nothing more.
        QCOMPARE(preview.width(), 32);
        QCOMPARE(preview.height(), 32);
    }

    // The boxes take digits only, nine at most: no number typed there goes
    // beyond 32 bits.
    void boxesTakeDigitsOnly()
    {
        frmImport dlg(m_host);
        dlg.Form_Load();
        dlg.show();
        dlg.txtWidth->clear();
        dlg.txtWidth->setFocus();
        QTest::keyClicks(dlg.txtWidth, "-12a34567890123");
        QCOMPARE(dlg.txtWidth->text(), QString("123456789"));
        QCOMPARE(dlg.X2, 123456789);
        dlg.hide();
    }

private:
    QString path(const QString &name) const { return m_home.filePath("pictures/" + name); }
    QString fifo() const { return m_home.filePath("fifo"); }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // Chooses a picture through the file dialog, as "&Selectionner image".
    void choose(frmImport &dlg, const QString &name)
    {
        ModalScript script;
        script.fileDialog(path(name));
        dlg.cmdSelect_Click();
        QVERIFY(script.done());
    }
    // Picks a picture with the mouse on "&Selectionner image" of the shown
    // dialog. Answers the text of the message that refused it, "" when it
    // was taken.
    QString pick(frmImport &dlg, const QString &name)
    {
        ModalScript script;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.fileDialog(path(name));
        script.messageBox(QMessageBox::Ok, &text, &icon); // only when refused
        QTest::mouseClick(dlg.cmdSelect, Qt::LeftButton);
        if (script.pending() == 2)
            return QStringLiteral("the file dialog did not show");
        if (!text.isEmpty() && icon != QMessageBox::Critical)
            return QStringLiteral("a message without the critical icon: ") + text;
        return text;
    }
    static QLineEdit *box(frmImport &dlg, int i)
    {
        return std::array<QLineEdit *, 4>{dlg.txtLeft, dlg.txtTop, dlg.txtWidth, dlg.txtHeight}[std::size_t(i)];
    }
    // Types the corners of a whole 32 x 32 picture into the four boxes, each
    // clicked, emptied and typed into as a user does.
    static void typeWholePicture(frmImport &dlg)
    {
        for (int i = 0; i < 4; ++i) {
            QLineEdit *field = box(dlg, i);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, i < 2 ? "0" : "32");
            QCOMPARE(field->text(), QString(i < 2 ? "0" : "32"));
        }
    }
    static QStringList corners(frmImport &dlg)
    {
        return {dlg.txtLeft->text(), dlg.txtTop->text(), dlg.txtWidth->text(), dlg.txtHeight->text()};
    }
    static Surface copyOf(const Surface &s)
    {
        Surface c(s.width(), s.height());
        bitBlt(c, 0, 0, s.width(), s.height(), s, 0, 0, SRCCOPY);
        return c;
    }
    static Surface pictureOnly(frmImport &dlg) { return copyOf(dlg.picture()); }

    QTemporaryDir m_home;
    testsupport::FakeEditorHost m_host;
};

QTEST_MAIN(FrmImportTest)
#include "frm_import_test.moc"
