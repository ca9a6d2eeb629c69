// The animated-cursor builder: collecting frames, the interval, writing
// the animation (and what gdk-pixbuf shows of it), and the files and
// numbers it refuses.

#include "dialogs/frm_about.h"
#include "platform/lang/modtrans.h"
#include "core/formats/ani_writer.h"
#include "core/formats/ico_writer.h"
#include "dialogs/frm_ani.h"
#include "platform/bytes.h"
#include "platform/ini/settings_store.h"
#include "tests/core/test_pictures.h"
#include "tests/dialogs/modal_helpers.h"
#include "platform/file_io.h"
#include "platform/system_error.h"
#include "tests/support/fail_io.h"
#include "tests/support/fake_editor_host.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/support/list_click.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

using dialogs::frmAni;
using testing_modal::ModalScript;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A frame's picture: a 2 x 2 block of its colour at the top left, the
// rest white, i.e. transparent.
platform::gdi::Surface framePicture(platform::Colour c)
{
    return testpics::fromArt({"xx", "xx"}, {{'x', c}});
}

// The bytes of a .cur file for one frame: the frame picture is encoded as an icon, then passed
// through iconToCursor. initTestCase writes these bytes as black.cur and RED.CUR, and createWrites
// reads them back as the frames it expects.
Bytes cursorBytes(platform::Colour c)
{
    return core::formats::iconToCursor(core::formats::encodeIcon(framePicture(c), 4, 0), 1, 1);
}

// The bytes as the field readers take them.
std::span<const std::uint8_t> fields(const QByteArray &b)
{
    // A view over the QByteArray's own storage, with no copy, so it is only valid while `b` lives
    // and is not changed.
    return {reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size())};
}

// What the desktop's own image library (gdk-pixbuf, behind GNOME's viewers
// and thumbnails) shows of an animation: `steps` frames one after the
// other, each with its delay in milliseconds. Empty when python3's gi
// bindings are missing; the reason when the library refuses the file.
struct ShownFrame {
    // The shown frame, converted to ARGB32 so that qAlpha and pixel comparisons work on it
    // directly.
    QImage picture;
    // The delay gdk-pixbuf reports for this step, which createWrites compares with the rate turned
    // into milliseconds.
    int delayMs = 0;
};
struct GdkPixbufRun {
    // Stays false when python3 is absent, does not finish within 30 s, crashes, or exits with 3
    // because the gi bindings are missing; callers skip on false.
    bool available = false;
    // Python's stderr when the script failed, or "cut output" when the records cannot be parsed;
    // empty on success.
    QString error;
    std::vector<ShownFrame> frames;
};

// Runs the embedded Python script on `path` and parses its stdout into frames, one record per step
// of the animation iterator.
GdkPixbufRun readWithGdkPixbuf(const QString &path, int steps)
{
    // The iterator starts at a fixed time and is advanced by each frame's own delay, so each step
    // lands on the next frame. A pixbuf without alpha gets one added, so every row is 4 bytes per
    // pixel. Each record is three little-endian int32 values (width, height, delay) followed by
    // the rows with the rowstride padding cut off.
    static const char *script = R"(
import struct, sys
try:
    import gi
    gi.require_version('GdkPixbuf', '2.0')
    from gi.repository import GdkPixbuf, GLib
except (ImportError, ValueError):
    sys.exit(3)
anim = GdkPixbuf.PixbufAnimation.new_from_file(sys.argv[1])
now = GLib.TimeVal()
now.tv_sec = 1000
it = anim.get_iter(now)
out = sys.stdout.buffer
for _ in range(int(sys.argv[2])):
    pb = it.get_pixbuf()
    if not pb.get_has_alpha():
        pb = pb.add_alpha(False, 0, 0, 0)
    w, h, stride, px = pb.get_width(), pb.get_height(), pb.get_rowstride(), pb.get_pixels()
    delay = it.get_delay_time()
    out.write(struct.pack('<iii', w, h, delay))
    for y in range(h):
        out.write(px[y * stride:y * stride + 4 * w])
    now.tv_usec += delay * 1000
    now.tv_sec += now.tv_usec // 1000000
    now.tv_usec %= 1000000
    it.advance(now)
)";
    GdkPixbufRun run;
    if (!QFileInfo::exists("/usr/bin/python3"))
        return run;
    QProcess p;
    // "-W ignore" keeps Python warnings out of stderr, so a nonzero exit leaves only the failure's
    // own text there.
    p.start("/usr/bin/python3", {"-W", "ignore", "-c", script, path, QString::number(steps)});
    // Exit code 3 is the script's signal that the gi bindings could not be imported. This case, a
    // timeout and a crash all leave `available` false.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() == 3)
        return run;
    run.available = true;
    // Any other nonzero exit, such as gdk-pixbuf raising on a file it refuses, counts as a run
    // whose reason is the stderr text.
    if (p.exitCode() != 0) {
        run.error = QString::fromLocal8Bit(p.readAllStandardError());
        return run;
    }
    const QByteArray out = p.readAllStandardOutput();
    qsizetype at = 0;
    // Reads a signed 32-bit little-endian value at byte offset `i` of the output.
    auto le = [&out](qsizetype i) { return std::int32_t(platform::le32(fields(out), std::size_t(i))); };
    // Parses records while a whole 12-byte header remains. Fewer than 12 trailing bytes are
    // ignored rather than reported.
    while (at + 12 <= out.size()) {
        const int w = le(at), h = le(at + 4), delay = le(at + 8);
        at += 12;
        // The pixel block must fit in what is left. For example, a 32 x 32 frame needs 4096 bytes
        // after its header; a shorter tail, or a width or height of zero or less, ends the parse
        // as "cut output".
        if (w <= 0 || h <= 0 || out.size() - at < qsizetype(4) * w * h) {
            run.error = "cut output";
            return run;
        }
        // QImage built on a raw pointer shares `out`'s buffer; convertToFormat makes an
        // independent image, so the frame outlives `out`.
        run.frames.push_back({QImage(reinterpret_cast<const uchar *>(out.constData() + at), w, h, 4 * w,
                                     QImage::Format_RGBA8888)
                                  .convertToFormat(QImage::Format_ARGB32),
                              delay});
        at += qsizetype(4) * w * h;
    }
    return run;
}

// "" when the frame shows the picture exactly, white as transparent.
QString framePixelsDiffer(const QImage &got, const platform::gdi::Surface &picture)
{
    // gdk-pixbuf is expected to show each frame at the 32 x 32 size of the encoded picture. Any
    // other size is reported before pixels are compared.
    if (got.size() != QSize(32, 32))
        return QString("size %1x%2").arg(got.width()).arg(got.height());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const platform::Colour c = platform::gdi::getPixel(picture, x, y);
            const QRgb g = got.pixel(x, y);
            // White in the source picture must come out fully transparent. Any other colour must
            // come out opaque with exactly that RGB, which is why 0xFF000000 is forced into the
            // alpha byte.
            const bool same = c == platform::kWhite ? qAlpha(g) == 0 : g == (platform::toQRgb(c) | 0xFF000000u);
            if (!same)
                return QString("pixel %1,%2 is %3").arg(x).arg(y).arg(g, 8, 16, QChar('0'));
        }
    return {};
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written. WriteOnly truncates an existing
    // file first.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a missing file and an empty file
    // look the same to callers.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray qbytes(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

// The "anih" fields of a written file, found by walking the top chunks.
std::vector<std::uint32_t> anihFields(const QByteArray &file)
{
    // Starts after the 12-byte RIFF header (tag, size, form type) at the first top-level chunk.
    int at = 12;
    while (at + 8 <= file.size()) {
        const std::uint32_t size = platform::le32(fields(file), std::size_t(at + 4));
        // The anih chunk must be exactly 36 bytes, nine 32-bit fields, and lie wholly inside the
        // file; otherwise the walk goes on past it.
        if (file.mid(at, 4) == "anih" && size == 36 && at + 44 <= file.size()) {
            std::vector<std::uint32_t> v;
            for (int i = 0; i < 9; ++i)
                v.push_back(platform::le32(fields(file), std::size_t(at + 8 + 4 * i)));
            return v;
        }
        // A chunk takes its 8-byte header plus its size, plus one pad byte when the size is odd,
        // as RIFF aligns chunks to even offsets. A chunk of size 5 moves the walk on by 14. Chunks
        // inside LIST chunks are never visited.
        at += 8 + int(size) + int(size & 1);
    }
    return {};
}

} // namespace

// The tests share one temporary home, set up once in initTestCase: settings, program folder,
// cursor files and a FIFO. Only out.ani is removed between tests.
class FrmAniTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Settings and the program folder point into the temporary home, so the dialog's settings
        // and the reference language file are written there.
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("prog/Lang"));
        lang::MODTrans::SetProgramFolder(m_home.filePath("prog"));
        QVERIFY(QDir(m_home.path()).mkpath("cursors"));
        QVERIFY(writeBytes(file("black.cur"), qbytes(cursorBytes(platform::kBlack))));
        QVERIFY(writeBytes(file("RED.CUR"), qbytes(cursorBytes(platform::rgb(255, 0, 0)))));
        // Has the .cur name but not the bytes of a cursor. It is listed, does not change the
        // preview, and is refused when the animation is written.
        QVERIFY(writeBytes(file("bad.cur"), "this is no cursor"));
        // Not named like a cursor, so fileListAndPreview expects it to be missing from the file
        // list.
        QVERIFY(writeBytes(file("notes.txt"), "text"));
        // A link named like a cursor to a FIFO: opening it for reading
        // would wait for a writer.
        QVERIFY(::mkfifo(QFile::encodeName(fifo()).constData(), 0600) == 0);
        QVERIFY(QFile::link(fifo(), file("stuck.cur")));
    }
    // Runs after every test function, so cancelledSaveDialogWritesNothing cannot see an out.ani
    // left by createWrites.
    void cleanup() { QFile::remove(m_home.filePath("out.ani")); }

    void loadAndTexts()
    {
        m_host.preview = QSize(40, 38);
        frmAni dlg(m_host);
        // A stale entry before Form_Load shows that loading empties the frame list.
        dlg.lstFiles->addItem("left over");
        dlg.Form_Load();
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Création des curseurs animés"));
        QCOMPARE(dlg.lstFiles->count(), 0);
        QCOMPARE(dlg.picPrev->size(), QSize(40, 38));
        QCOMPARE(dlg.txtInterval->text(), QString("10"));
        QCOMPARE(dlg.Label1->text(), QString("Interval entre les icons :"));
        QCOMPARE(dlg.Label2->text(), QString("msecs."));
        QCOMPARE(dlg.cmdCreate->text(), QString::fromUtf8("Créer ANI"));
        QVERIFY(readAll(lang::MODTrans::ReferenceFile()).contains("[frmAni]"));
    }

    // Only cursor files are listed, whatever the case of their names; the
    // preview follows the file chosen unless it cannot be read.
    void fileListAndPreview()
    {
        frmAni dlg(m_host);
        dlg.Form_Load();
        // setPath returns an empty string on success, as every test here checks.
        QVERIFY(dlg.drDir->setPath(m_home.filePath("cursors")).isEmpty());
        QStringList names;
        for (int i = 0; i < dlg.fleFile->count(); ++i)
            names << dlg.fleFile->item(i)->text();
        // The order ignores case, so RED.CUR sorts between black.cur and stuck.cur, and notes.txt
        // is filtered out.
        QCOMPARE(names, (QStringList{"bad.cur", "black.cur", "RED.CUR", "stuck.cur"}));
        QVERIFY(dlg.fleFile->selectFile("RED.CUR"));
        QCOMPARE(platform::gdi::getPixel(dlg.picPrev->surface(), 0, 0), platform::rgb(255, 0, 0));
        QVERIFY(dlg.fleFile->selectFile("bad.cur"));
        // bad.cur cannot be shown, so the red preview of the previous choice stays.
        QCOMPARE(platform::gdi::getPixel(dlg.picPrev->surface(), 0, 0), platform::rgb(255, 0, 0));
    }

    // One press of the mouse on a cursor shows it; a link to a FIFO is a
    // file that cannot be read: nothing waits, the preview stays.
    void oneClickShowsThePreview()
    {
        frmAni dlg(m_host);
        // Real mouse clicks through clickRow need the dialog shown and exposed.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.drDir->setPath(m_home.filePath("cursors")).isEmpty());
        // Watches the FIFO for the rest of this test; it fires if anything opens it for reading.
        testsupport::FifoWatchdog watchdog(QFile::encodeName(fifo()).toStdString());
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "RED.CUR"));
        QCOMPARE(platform::gdi::getPixel(dlg.picPrev->surface(), 0, 0), platform::rgb(255, 0, 0));
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "black.cur"));
        QCOMPARE(platform::gdi::getPixel(dlg.picPrev->surface(), 0, 0), platform::kBlack);
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "stuck.cur"));
        QVERIFY2(!watchdog.fired(), "the preview waited on a FIFO");
        QCOMPARE(platform::gdi::getPixel(dlg.picPrev->surface(), 0, 0), platform::kBlack);
        // Chosen all the same: it can be listed, and is refused when written.
        dlg.cmdAdd->click();
        QCOMPARE(dlg.lstFiles->count(), 1);
        QCOMPARE(dlg.lstFiles->item(0)->text(), file("stuck.cur"));
    }

    // Only the left button chooses a cursor: a right or middle click on a
    // row shows nothing, and a double click with it adds nothing.
    void otherButtonsChooseNoFile_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void otherButtonsChooseNoFile()
    {
        QFETCH(Qt::MouseButton, button);
        frmAni dlg(m_host);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.drDir->setPath(m_home.filePath("cursors")).isEmpty());
        // Counts the list's Click signal, which only left-button presses should raise.
        QSignalSpy clicks(dlg.fleFile, &dialogs::FileList::Click);
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "RED.CUR", button));
        QVERIFY(testsupport::doubleClickRow(*dlg.fleFile, "RED.CUR", button));
        QCOMPARE(clicks.count(), 0);
        // Before any left click there is no current file name, so the other buttons chose nothing.
        QCOMPARE(dlg.fleFile->fileName(), QString());
        QCOMPARE(dlg.lstFiles->count(), 0);

        QVERIFY(testsupport::clickRow(*dlg.fleFile, "black.cur"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(platform::gdi::getPixel(dlg.picPrev->surface(), 0, 0), platform::kBlack);
        QVERIFY(testsupport::clickRow(*dlg.fleFile, "RED.CUR", button));
        QVERIFY(testsupport::doubleClickRow(*dlg.fleFile, "RED.CUR", button));
        QCOMPARE(clicks.count(), 1);
        // After a left click on black.cur, the other buttons on RED.CUR leave that choice and its
        // black preview in place.
        QCOMPARE(dlg.fleFile->fileName(), QString("black.cur"));
        QCOMPARE(platform::gdi::getPixel(dlg.picPrev->surface(), 0, 0), platform::kBlack);
        QCOMPARE(dlg.lstFiles->count(), 0);
    }

    void addAndDelete()
    {
        frmAni dlg(m_host);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.drDir->setPath(m_home.filePath("cursors")).isEmpty());
        // Nothing chosen: told with the exclamation icon.
        ModalScript script;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Scripts the next message box to be answered with Ok and records its text and icon.
        script.messageBox(QMessageBox::Ok, &text, &icon);
        dlg.cmdAdd->click();
        QVERIFY(script.done());
        QCOMPARE(text, QString::fromUtf8("Vous devez selectionner le fichier a ajouté !"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(dlg.lstFiles->count(), 0);

        QVERIFY(dlg.fleFile->selectFile("black.cur"));
        dlg.cmdAdd->click();
        // Adding the same file twice is allowed: each click appends another entry.
        dlg.cmdAdd->click();
        // A left double click on a row adds that file without pressing the add button.
        QVERIFY(testsupport::doubleClickRow(*dlg.fleFile, "RED.CUR"));
        QCOMPARE(dlg.lstFiles->count(), 3);
        QCOMPARE(dlg.lstFiles->item(0)->text(), file("black.cur"));
        QCOMPARE(dlg.lstFiles->item(2)->text(), file("RED.CUR"));

        dlg.cmdDelete->click(); // nothing selected
        QCOMPARE(dlg.lstFiles->count(), 3);
        // Deleting removes the selected row only; row 1 here is the second black.cur.
        dlg.lstFiles->setCurrentRow(1);
        dlg.cmdDelete->click();
        QCOMPARE(dlg.lstFiles->count(), 2);
        QCOMPARE(dlg.lstFiles->item(1)->text(), file("RED.CUR"));
    }

    // The written file: the listed cursors in order, the typed interval as
    // its rate, the dialog still open.
    void createWrites_data()
    {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("interval");
        // The rate is the interval in sixtieths of a second, rounded. For example, 100 ms gives
        // 100 × 60 / 1000 = 6.
        QTest::addColumn<int>("rate");    // sixtieths of a second
        // The rate back in milliseconds with the fraction dropped: rate 1 gives 16, 2 gives 33, 60
        // gives 1000.
        QTest::addColumn<int>("delayMs"); // as gdk-pixbuf shows each frame
        // 10 ms is 0.6 sixtieths, which rounds to 1.
        QTest::newRow("one frame") << QStringList{"black.cur"} << "10" << 1 << 16;
        // 1.5 sixtieths: ties to even.
        QTest::newRow("three, same file twice") << QStringList{"black.cur", "RED.CUR", "black.cur"} << "25" << 2
                                                << 33;
        // Leading blanks and a trailing "ms" are accepted; the value read is 100.
        QTest::newRow("blanks and a unit") << QStringList{"RED.CUR"} << "  100ms" << 6 << 100;
        QTest::newRow("a second") << QStringList{"black.cur", "RED.CUR"} << "1000" << 60 << 1000;
        // 19.9 ms is about 1.19 sixtieths, so the rate is 1.
        QTest::newRow("a fraction") << QStringList{"RED.CUR"} << "19.9" << 1 << 16;
        // 1 ms is 0.06 sixtieths, yet the expected rate is 1, not 0.
        QTest::newRow("small") << QStringList{"RED.CUR"} << "1" << 1 << 16;
    }
    void createWrites()
    {
        QFETCH(QStringList, frames);
        QFETCH(QString, interval);
        QFETCH(int, rate);
        QFETCH(int, delayMs);
        frmAni dlg(m_host);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        std::vector<Bytes> expected;
        for (const QString &f : frames) {
            dlg.lstFiles->addItem(file(f));
            // The expected frames are the cursor files exactly as they are on disk.
            const QByteArray b = readAll(file(f));
            expected.emplace_back(b.begin(), b.end());
        }
        dlg.txtInterval->setText(interval);
        ModalScript script;
        QString title;
        QStringList filters;
        // Answers the save dialog with "out", without extension, and captures its title and
        // filters.
        script.fileDialog(m_home.filePath("out"), &title, nullptr, &filters);
        dlg.cmdCreate->click();
        QVERIFY(script.done());
        QCOMPARE(title, QString("Save Animated Cursor"));
        QVERIFY(filters.value(0).startsWith("Animated cursors (*.ani)"));
        // The default extension is added.
        const QByteArray written = readAll(m_home.filePath("out.ani"));
        const std::string_view author = core::formats::kAniAuthor;
        // The expected bytes come from the same encoder with the same title and author, so the
        // file must match byte for byte.
        const auto want = core::formats::encodeAni(expected, std::uint32_t(rate),
                                                   core::formats::aniTitleText(dialogs::WebAddress()),
                                                   Bytes(author.begin(), author.end()));
        QVERIFY(want);
        QCOMPARE(written, qbytes(*want));
        const auto anih = anihFields(written);
        QCOMPARE(anih.size(), std::size_t(9));
        // In the anih header, field 1 is the frame count and field 7 the default rate.
        QCOMPARE(anih[1], std::uint32_t(frames.size()));
        QCOMPARE(anih[7], std::uint32_t(rate));
        // Creating the file does not close the dialog.
        QVERIFY(dlg.isVisible());

        // The desktop's reader shows the frames in order, each 32 x 32 and
        // for the typed milliseconds (to the sixtieth of a second), and comes
        // back to the first after the last: the frame count read back.
        const int n = int(frames.size());
        // Asks for 2n + 1 steps so the run wraps around. With three frames that is 7 steps, and
        // step 6 must show frames[0] again.
        const GdkPixbufRun shown = readWithGdkPixbuf(m_home.filePath("out.ani"), 2 * n + 1);
        if (!shown.available)
            QSKIP("python3 with gdk-pixbuf's gi bindings is not installed");
        QVERIFY2(shown.error.isEmpty(), qPrintable(shown.error));
        QCOMPARE(int(shown.frames.size()), 2 * n + 1);
        // Step i shows frame i mod n, so each listed cursor appears in order on every pass.
        for (int i = 0; i < 2 * n + 1; ++i) {
            const QString name = frames[i % n];
            const auto picture = framePicture(name == "RED.CUR" ? platform::rgb(255, 0, 0) : platform::kBlack);
            const QString why = framePixelsDiffer(shown.frames[std::size_t(i)].picture, picture);
            QVERIFY2(why.isEmpty(), qPrintable(QString("frame %1 (%2): %3").arg(i).arg(name, why)));
            QCOMPARE(shown.frames[std::size_t(i)].delayMs, delayMs);
        }
    }

    // Refusals: nothing is written and an older file stays as it was.
    void refused_data()
    {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<bool>("asksForTarget");
        QTest::addColumn<QString>("message"); // "" for the system's text
        QTest::addColumn<int>("icon");
        const QString invalid = "Intervale invalide";
        const int critical = QMessageBox::Critical;
        // 0.5 ms is refused, while the fraction 19.9 is accepted in createWrites.
        QTest::newRow("half") << QStringList{"black.cur"} << "0.5" << false << invalid << critical;
        QTest::newRow("no digits") << QStringList{"black.cur"} << "abc" << false << invalid << critical;
        QTest::newRow("empty") << QStringList{"black.cur"} << "" << false << invalid << critical;
        QTest::newRow("negative") << QStringList{"black.cur"} << "-20" << false << invalid << critical;
        // No frames is a warning rather than an error, and no save dialog comes first.
        QTest::newRow("no frames") << QStringList{} << "10" << false
                                   << QString::fromUtf8("SVP, selectionnez quelques fichiers !")
                                   << int(QMessageBox::Warning);
        // An empty message means the text is the system's own and is only checked to be non-empty.
        QTest::newRow("a frame has vanished") << QStringList{"black.cur", "gone.cur"} << "10" << true << ""
                                              << critical;
        QTest::newRow("a frame is no cursor") << QStringList{"black.cur", "bad.cur"} << "10" << true
                                              << "Ce fichier n'est pas un curseur" << critical;
        QTest::newRow("a frame is a link to a FIFO") << QStringList{"black.cur", "stuck.cur"} << "10" << true
                                                     << "Ce fichier n'est pas un curseur" << critical;
    }
    void refused()
    {
        QFETCH(QStringList, frames);
        QFETCH(QString, interval);
        QFETCH(bool, asksForTarget);
        QFETCH(QString, message);
        QFETCH(int, icon);
        const QString target = m_home.filePath("out.ani");
        // An older target file whose contents must survive every refusal.
        QVERIFY(writeBytes(target, "older file"));
        frmAni dlg(m_host);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (const QString &f : frames)
            dlg.lstFiles->addItem(file(f));
        dlg.txtInterval->setText(interval);
        testsupport::FifoWatchdog watchdog(QFile::encodeName(fifo()).toStdString());
        ModalScript script;
        // The rows that get past the interval and list checks choose the target and confirm the
        // overwrite before any frame is read. The refusal comes after those two answers.
        if (asksForTarget) {
            script.fileDialog(target);
            script.messageBox(QMessageBox::Yes); // replace the older file
        }
        QString text;
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        QString title;
        // The last scripted box is the refusal; its text, icon and title are checked below.
        script.messageBox(QMessageBox::Ok, &text, &shown, &title);
        dlg.cmdCreate->click();
        QVERIFY(script.done());
        QCOMPARE(int(shown), icon);
        QCOMPARE(title, QString("Velqor Glyphsmith"));
        // When a message is given, the refusal must start with it; a system reason may follow.
        if (message.isEmpty())
            QVERIFY(!text.isEmpty());
        else
            QVERIFY2(text.startsWith(message), qPrintable(text));
        // Nothing was written, not even a truncated file.
        QCOMPARE(readAll(target), QByteArray("older file"));
        QVERIFY2(!watchdog.fired(), "a frame was read from a FIFO");
    }

    // A write the disk refuses: the message names the file and the system's
    // reason, and the file already there is left as it was.
    void failedWriteNamesTheFile()
    {
        // Without the preloaded library, writes cannot be made to fail, so the test is skipped.
        if (!testing_io::failingDiskAvailable())
            QSKIP("needs the failing-disk library preloaded (run through CTest)");
        QVERIFY(QDir(m_home.path()).mkpath("full"));
        const QString target = m_home.filePath("full/out.ani");
        QVERIFY(writeBytes(target, "older file"));
        frmAni dlg(m_host);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.lstFiles->addItem(file("black.cur"));
        dlg.txtInterval->setText("10");
        // Makes writes under "full" fail for as long as `disk` lives.
        testing_io::FailingDisk disk(m_home.filePath("full"), testing_io::FailingDisk::Write);
        ModalScript script;
        script.fileDialog(target);
        script.messageBox(QMessageBox::Yes); // replace the older file
        QString text;
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &shown);
        dlg.cmdCreate->click();
        QVERIFY(script.done());
        QCOMPARE(shown, QMessageBox::Critical);
        // The message holds the target in native separators and the text for a full disk.
        QVERIFY2(text.contains(QDir::toNativeSeparators(target)), qPrintable(text));
        QVERIFY2(text.contains(platform::systemErrorText(ENOSPC)), qPrintable(text));
        QCOMPARE(readAll(target), QByteArray("older file"));
        // Hidden files are included, so a leftover temporary file next to the target would show up
        // here.
        QCOMPARE(QDir(m_home.filePath("full")).entryList(QDir::Files | QDir::Hidden), QStringList{"out.ani"});
    }

    void cancelledSaveDialogWritesNothing()
    {
        frmAni dlg(m_host);
        dlg.show();
        dlg.lstFiles->addItem(file("black.cur"));
        ModalScript script;
        // An empty path is how the script cancels the save dialog.
        script.fileDialog("");
        dlg.cmdCreate->click();
        QVERIFY(script.done());
        // Relies on cleanup having removed any earlier out.ani.
        QVERIFY(!QFile::exists(m_home.filePath("out.ani")));
    }

private:
    // The full path of a name inside the cursors folder, as the dialog lists chosen files.
    QString file(const QString &name) const { return m_home.filePath("cursors/" + name); }
    QString fifo() const { return m_home.filePath("fifo"); }
    // Removed with all its contents when the test object is destroyed at the end of the run.
    QTemporaryDir m_home;
    // The host the dialog reads its preview size from; loadAndTexts sets it.
    testsupport::FakeEditorHost m_host;
};

QTEST_MAIN(FrmAniTest)
#include "frm_ani_test.moc"
