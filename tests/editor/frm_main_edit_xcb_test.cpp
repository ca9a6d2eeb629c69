// Pasting on a real X server. Another program's picture: the clipboard is
// owned by a second process that offers nothing but the picture's bytes
// under one type, as many programs do with a bitmap. A bitmap cut short must
// be refused, never pasted with rows of whatever memory held. And the
// program's own copy, pasted back as it is.

#include "core/formats/bmp_writer.h"
#include "editor/frm_main.h"
#include "../dialogs/modal_helpers.h"
#include "tests/support/bmp_fixtures.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

using editor::frmMain;
using namespace platform::gdi;
using platform::Colour;
using platform::rgb;

namespace {

// The picture the document holds before the paste, and the one on the
// clipboard: each cell its own colour, different in the two.
Colour documentColour(int x, int y)
{
    return rgb(std::uint8_t(x * 8), std::uint8_t(y * 8), 77);
}
Colour offeredColour(int x, int y)
{
    return rgb(200, std::uint8_t(255 - y * 7), std::uint8_t(x * 5 + 3));
}

Surface offeredPicture()
{
    Surface picture(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(picture, x, y, offeredColour(x, y));
    return picture;
}

QByteArray png(const Surface &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.constImage().save(&buffer, "PNG");
    return bytes;
}

constexpr char kOffer[] = "--offer";

// The other program: takes the clipboard with the file's bytes under the
// given type, its only one, says so on its output and keeps the clipboard
// until it is ended.
int offer(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(argv[2]), file.readAll());
    QGuiApplication::clipboard()->setMimeData(data);
    if (!QGuiApplication::clipboard()->ownsClipboard())
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class FrmMainEditXcbTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
    }
    void init()
    {
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        if (m_other.state() != QProcess::NotRunning) {
            m_other.terminate();
            m_other.waitForFinished(5000);
        }
        m_window.reset();
    }

    void pasteOfAnotherProgramsPicture_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        const testbmp::Bytes bitmap = core::formats::encodeBitmap(offeredPicture(), 24);
        QTest::newRow("whole bitmap: its pixels are pasted") << "image/bmp" << testbmp::qbytes(bitmap) << true;
        QTest::newRow("bitmap cut in the middle: refused")
            << "image/bmp" << testbmp::qbytes(testbmp::cut(bitmap, 50)) << false;
        QTest::newRow("bitmap's last row cut: refused")
            << "image/bmp" << testbmp::qbytes(testbmp::cut(bitmap, 99)) << false;
        QTest::newRow("bitmap cut, as image/x-MS-bmp: refused")
            << "image/x-MS-bmp" << testbmp::qbytes(testbmp::cut(bitmap, 50)) << false;
        const QByteArray portable = png(offeredPicture());
        QTest::newRow("whole PNG: its pixels are pasted") << "image/png" << portable << true;
        QTest::newRow("PNG cut: refused") << "image/png" << portable.left(portable.size() / 2) << false;
    }
    // Ctrl+V in the main window while the other program holds the
    // clipboard. A whole picture lands in the picture; a cut one is refused
    // with the message each time, the picture and its modified flag as
    // they were.
    void pasteOfAnotherProgramsPicture()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        frmMain &w = *m_window;
        auto &s = core::state();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                setPixel(s.Document.hDC, x, y, documentColour(x, y));
        s.Document.Modified = false;
        offerFromAnotherProgram(type, bytes);
        if (QTest::currentTestFailed())
            return;

        if (whole) {
            QTest::keySequence(&w, QKeySequence("Ctrl+V"));
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    QCOMPARE(getPixel(s.Document.hDC, x, y), offeredColour(x, y));
            QVERIFY(s.Document.Modified);
            return;
        }
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Without a window manager nothing gives the window back its
            // focus when the message closes: the user's click does it.
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            testing_modal::ModalScript script;
            QString text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            script.messageBox(QMessageBox::Ok, &text, &icon);
            QTest::keySequence(&w, QKeySequence("Ctrl+V"));
            QTRY_VERIFY2(script.done(), "no message was shown");
            QCOMPARE(text,
                     QString::fromUtf8("L'image du presse-papiers n'a pas pu être lue : rien n'a été collé."));
            QCOMPARE(icon, QMessageBox::Critical);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    QCOMPARE(getPixel(s.Document.hDC, x, y), documentColour(x, y));
            QVERIFY(!s.Document.Modified);
        }
    }

    // The program's own copy comes back as it is: a selection copied with
    // Ctrl+C lands in the top-left corner with Ctrl+V.
    void pasteOfTheProgramsOwnCopy()
    {
        frmMain &w = *m_window;
        auto &s = core::state();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                setPixel(s.Document.hDC, x, y, documentColour(x, y));
        w.RePaint();
        // The selection tool, then a drag over cells 20,22 to 24,25 of the
        // canvas, as a user selects.
        QTest::mouseClick(w.optTool[0], Qt::LeftButton);
        const int cell = w.picIcon->width() / 32;
        auto at = [cell](int x, int y) { return QPoint(x * cell + cell / 2, y * cell + cell / 2); };
        QTest::mousePress(w.picIcon, Qt::LeftButton, {}, at(20, 22));
        QMouseEvent drag(QEvent::MouseMove, QPointF(at(24, 25)), w.picIcon->mapToGlobal(QPointF(at(24, 25))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.picIcon, &drag);
        QTest::mouseRelease(w.picIcon, Qt::LeftButton, {}, at(24, 25));
        QCOMPARE((QList<int>{s.SelX1, s.SelY1, s.SelX2, s.SelY2}), (QList<int>{20, 22, 25, 26}));
        QTest::keySequence(&w, QKeySequence("Ctrl+C"));
        QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
        QTest::keySequence(&w, QKeySequence("Ctrl+V"));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const Colour want = x < 5 && y < 4 ? documentColour(20 + x, 22 + y) : documentColour(x, y);
                QCOMPARE(getPixel(s.Document.hDC, x, y), want);
            }
        }
        QVERIFY(s.Document.Modified);
    }

private:
    // Starts the other program holding `bytes` as `type` and waits until
    // this one sees it own the clipboard.
    void offerFromAnotherProgram(const QString &type, const QByteArray &bytes)
    {
        const QString file = m_files.filePath(QStringLiteral("offered"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), bytes.size());
        out.close();
        QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        m_other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_other.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kOffer), type, file});
        QVERIFY(m_other.waitForReadyRead(10000));
        QCOMPARE(m_other.readLine().trimmed(), QByteArray("ready"));
        QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard() && !changed.isEmpty());
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->formats().contains(type));
    }

    std::unique_ptr<frmMain> m_window;
    QProcess m_other;
    QTemporaryDir m_files;
};

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], kOffer) == 0)
        return offer(argc, argv);
    // The window reads the recent files and the language from the user's
    // settings: keep them away from the real ones.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    FrmMainEditXcbTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_main_edit_xcb_test.moc"
