// The example icons and cursors beside the program: each opens from
// "&Aide" > "&Exemples" exactly as its drawing shows it, and icotool reads
// it the same way.

#include "core/editor_state.h"
#include "editor/frm_main.h"
#include "examples/example_art.h"
#include "platform/ini/settings_store.h"
#include "platform/lang/modtrans.h"
#include "tests/dialogs/modal_helpers.h"
#include "tests/editor/menu_clicks.h"
#include "tests/outside_tools.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using editor::frmMain;
using examples::ExampleArt;
using platform::gdi::getPixel;

namespace {

const QString kSources = QStringLiteral(VG_SOURCE_DIR "/examples");

struct Example {
    QString drawing; // the text it is made from
    QString file;    // the file beside the program
    bool cursor = false;
};

// Every drawing of the sources, with the file the build makes of it.
QList<Example> allExamples()
{
    QList<Example> out;
    const QString program = QStringLiteral(VG_BINARY_DIR);
    for (const bool cursor : {false, true}) {
        const QDir dir(kSources + (cursor ? "/cursors" : "/icons"));
        for (const QString &name : dir.entryList({"*.txt"}, QDir::Files, QDir::Name)) {
            const QString base = QFileInfo(name).completeBaseName();
            out.append({dir.filePath(name),
                        program + (cursor ? "/curseur/" + base + ".cur" : "/icon/" + base + ".ico"), cursor});
        }
    }
    return out;
}

ExampleArt drawing(const QString &path)
{
    const examples::ParsedArt parsed = examples::readExampleArt(path);
    if (!parsed.art)
        qFatal("%s: %s", qPrintable(path), qPrintable(parsed.error));
    return *parsed.art;
}

// The first pixel where the picture differs from the drawing, or "".
QString firstDifference(const ExampleArt &art, auto &&pixelAt)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const platform::Colour want = getPixel(art.picture, x, y);
            const platform::Colour got = pixelAt(x, y);
            if (got != want)
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(got, 6, 16, QChar('0'))
                    .arg(want, 6, 16, QChar('0'));
        }
    return {};
}

using testing_tools::runTool;

} // namespace

class ExamplesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        platform::SettingsStore::useConfigHome(m_config.path());
        // The program's folder is the folder of the program, as when started.
        lang::MODTrans::SetProgramFolder({});
        QCOMPARE(QDir(lang::MODTrans::ProgramFolder()), QDir(QStringLiteral(VG_BINARY_DIR)));
    }

    // Every drawing is made into its file, and the icons and the cursors
    // each show every depth the editor writes.
    void theExamplesAreThere()
    {
        std::set<int> iconDepths, cursorDepths;
        for (const Example &e : allExamples()) {
            QVERIFY2(QFileInfo(e.file).isFile(), qPrintable(e.file));
            const ExampleArt art = drawing(e.drawing);
            (e.cursor ? cursorDepths : iconDepths).insert(art.depth);
            QCOMPARE(art.hotspot.has_value(), e.cursor);
        }
        const std::set<int> all{1, 4, 8, 24};
        QCOMPARE(iconDepths, all);
        QCOMPARE(cursorDepths, all);
    }

    void opensFromTheMenuAsDrawn_data()
    {
        QTest::addColumn<QString>("drawingPath");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("cursor");
        for (const Example &e : allExamples())
            QTest::newRow(qPrintable(QFileInfo(e.file).fileName())) << e.drawing << e.file << e.cursor;
    }
    // "Icons" or "Curseurs": the open dialog starts in the folder beside the
    // program and lists the example; the editor then shows the drawing.
    void opensFromTheMenuAsDrawn()
    {
        QFETCH(QString, drawingPath);
        QFETCH(QString, file);
        QFETCH(bool, cursor);
        const ExampleArt art = drawing(drawingPath);
        core::resetState();
        frmMain w;
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // The user picks the example by its name in the folder the dialog
        // starts in.
        testing_modal::ModalScript script;
        QString startFolder;
        QStringList listed;
        script.then([&](QWidget *modal) {
            auto *dlg = qobject_cast<QFileDialog *>(modal);
            if (!dlg)
                return false;
            startFolder = dlg->directory().absolutePath();
            listed = dlg->directory().entryList(QDir::Files);
            QPointer<QFileDialog> guard(dlg);
            const QString name = QFileInfo(file).fileName();
            QMetaObject::invokeMethod(dlg, [guard, name] {
                if (!guard)
                    return;
                if (auto *edit = guard->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    edit->setText(name);
                QMetaObject::invokeMethod(guard.data(), "accept");
            }, Qt::QueuedConnection);
            return true;
        });
        QVERIFY(testing_menus::clickMenuItem(w, {w.mnuHelpPop, w.ex}, cursor ? w.excur : w.exico));
        QTRY_VERIFY_WITH_TIMEOUT(script.done(), 10000);

        QCOMPARE(QDir(startFolder), QFileInfo(file).dir());
        QVERIFY2(listed.contains(QFileInfo(file).fileName()), qPrintable(listed.join(", ")));
        QCOMPARE(core::state().Document.FileName, file);
        const QString difference =
            firstDifference(art, [](int x, int y) { return getPixel(core::state().Document.hDC, x, y); });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void icotoolReadsThemAsDrawn_data() { opensFromTheMenuAsDrawn_data(); }
    // icotool lists one 32 x 32 image at the drawing's depth, with the
    // hotspot of a cursor, and decodes the drawing's pixels: white is
    // transparent, every other colour opaque and as drawn.
    void icotoolReadsThemAsDrawn()
    {
        QFETCH(QString, drawingPath);
        QFETCH(QString, file);
        QFETCH(bool, cursor);
        if (!testing_tools::haveTool("icotool"))
            QSKIP("icotool is not installed (scripts/setup.sh installs icoutils)");
        const ExampleArt art = drawing(drawingPath);

        const testing_tools::ToolRun list = runTool("icotool", {"-l", file});
        QCOMPARE(list.exitCode, 0);
        const QList<QByteArray> lines = list.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        QByteArray expected = QByteArray(cursor ? "--cursor" : "--icon") + " --index=1 --width=32 --height=32 --bit-depth="
                              + QByteArray::number(art.depth);
        QVERIFY2(lines[0].startsWith(expected), lines[0].constData());
        if (cursor) {
            const QByteArray hotspot = "--hotspot-x=" + QByteArray::number(art.hotspot->x) + " --hotspot-y="
                                       + QByteArray::number(art.hotspot->y);
            QVERIFY2(lines[0].contains(hotspot), lines[0].constData());
        }

        QTemporaryDir out;
        QCOMPARE(runTool("icotool", {"-x", "-o", out.path(), file}).exitCode, 0);
        const QStringList pngs = QDir(out.path()).entryList({"*.png"});
        QCOMPARE(pngs.size(), 1);
        const QImage image = QImage(out.filePath(pngs[0])).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        // A cursor points with a pixel of its drawing (the arrow's tip), not
        // with the transparent pixel beside it.
        if (cursor)
            QVERIFY2(qAlpha(image.pixel(art.hotspot->x, art.hotspot->y)) == 255,
                     qPrintable(QString("the hotspot %1,%2 is transparent").arg(art.hotspot->x).arg(art.hotspot->y)));
        const QString difference = firstDifference(art, [&image](int x, int y) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                return platform::kWhite;
            // A half-transparent or opaque white pixel is no pixel we wrote.
            return qAlpha(p) == 255 && (p & 0xFFFFFF) != 0xFFFFFF ? platform::fromQRgb(p) : platform::Colour(0xDEAD);
        });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Drawings that would not come back as drawn stop the build with the
    // line at fault.
    void badDrawingsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("colours");
        QTest::addColumn<QByteArray>("firstRow");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("error"); // "" when the drawing is good
        const QByteArray row(32, '.');
        QTest::newRow("good") << QByteArray("depth 4\nhotspot 31 0\n") << QByteArray("r FF0000\n") << row << 32 << "";
        QTest::newRow("red at 1 bit") << QByteArray("depth 1\n") << QByteArray("r FF0000\n") << row << 32
                                      << "line 4: FF0000: only black and white at 1 bit";
        QTest::newRow("orange at 4 bits") << QByteArray("depth 4\n") << QByteArray("r FF8000\n") << row << 32
                                          << "line 4: FF8000: not one of the sixteen colours of 4 bits";
        QTest::newRow("depth 16") << QByteArray("depth 16\n") << QByteArray() << row << 32
                                  << "line 1: the depth is 1, 4, 8 or 24";
        QTest::newRow("hotspot outside") << QByteArray("depth 24\nhotspot 32 0\n") << QByteArray() << row << 32
                                         << "line 2: the hotspot lies inside the picture";
        QTest::newRow("short row") << QByteArray("depth 24\n") << QByteArray() << QByteArray(31, '.') << 32
                                   << "line 5: a row of 31 characters, not 32";
        QTest::newRow("unknown character") << QByteArray("depth 24\n") << QByteArray() << QByteArray(32, 'z') << 32
                                           << "line 5: 'z' is not in the colours";
        QTest::newRow("31 rows") << QByteArray("depth 24\n") << QByteArray() << row << 31 << "at the end: 31 rows, not 32";
        QTest::newRow("33 rows") << QByteArray("depth 24\n") << QByteArray() << row << 33 << "line 37: more than 32 rows";
        QTest::newRow("colour of 5 digits") << QByteArray("depth 24\n") << QByteArray("r FF000\n") << row << 32
                                            << "line 4: a colour is six hexadecimal digits, RRGGBB";
    }
    void badDrawingsAreRefused()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, colours);
        QFETCH(QByteArray, firstRow);
        QFETCH(int, rows);
        QFETCH(QString, error);
        QByteArray text = settings + "colours\n. FFFFFF\n" + colours + "picture\n" + firstRow + '\n';
        for (int i = 1; i < rows; ++i)
            text += QByteArray(32, '.') + '\n';
        const examples::ParsedArt parsed = examples::parseExampleArt(text);
        QCOMPARE(parsed.error, error);
        QCOMPARE(parsed.art.has_value(), error.isEmpty());
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(ExamplesTest)
#include "examples_test.moc"
