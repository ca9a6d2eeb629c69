// Every window of the program, opened in turn in each language: every text
// of its labels, buttons, check boxes, option buttons, frame titles and
// closed lists fits its control, every such control lies inside its
// window, and the 32 x 32 previews show the picture and nothing else inside
// their border.

#include "../support/program_windows.h"
#include "../temporary_program.h"
#include "../support/window_checks.h"
#include "core/editor_state.h"
#include "platform/controls/picture_box.h"
#include "platform/controls/placed.h"
#include "platform/gdi/surface.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/settings_store.h"
#include "platform/lang/modtrans.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using editor::frmMain;
using testsupport::coveringPairs;
using testsupport::cutTexts;
using testsupport::describePlace;
using testsupport::placesOf;
using testsupport::textsOutside;

namespace {

// A flat picture of one colour, the way the previews are checked.
constexpr platform::Colour kRed = platform::rgb(255, 0, 0);

void paintDocument()
{
    auto &s = core::state();
    platform::gdi::fillRect(s.Document.hDC, s.Document.hDC.rect(), platform::gdi::Brush::solid(kRed));
}

// The part of a preview that shows the picture: exactly 32 x 32 and the
// same border on all four sides.
QString previewProblem(QWidget *preview)
{
    const QImage shot = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect red;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == qRgb(255, 0, 0))
                red |= QRect(x, y, 1, 1);
    const int right = shot.width() - 1 - red.right();
    const int bottom = shot.height() - 1 - red.bottom();
    // In device pixels: 32 x 32 of the window's at a scaled display, where
    // a fractional scale may round one side of the border a pixel wider.
    const double dpr = shot.devicePixelRatio();
    const int side = qRound(32 * dpr);
    const int uneven = dpr == std::floor(dpr) ? 0 : 1;
    if (red.size() != QSize(side, side) || std::abs(red.left() - right) > uneven
        || std::abs(red.top() - bottom) > uneven)
        return QString("%1: picture at %2,%3 %4 x %5 in a box of %6 x %7")
            .arg(preview->objectName())
            .arg(red.left())
            .arg(red.top())
            .arg(red.width())
            .arg(red.height())
            .arg(shot.width())
            .arg(shot.height());
    for (int y = red.top(); y <= red.bottom(); ++y)
        for (int x = red.left(); x <= red.right(); ++x)
            if (shot.pixel(x, y) != qRgb(255, 0, 0))
                return QString("%1: a hole in the picture at %2,%3").arg(preview->objectName()).arg(x).arg(y);
    return {};
}

// Where a window lies with its frame, against its screen's free area: what
// reaches past it, or nothing. Under a window manager the frame, and the
// size and place the program gives the window with it, come a moment after
// the window is shown.
QString pastTheScreen(QWidget *window)
{
    const QRect screen = window->screen()->availableGeometry();
    if (QGuiApplication::platformName() == "xcb") {
        const bool frameless = window->windowFlags() & Qt::FramelessWindowHint;
        (void)QTest::qWaitFor(
            [&] {
                return (frameless || window->frameGeometry() != window->geometry())
                       && screen.contains(window->frameGeometry());
            },
            3000);
    }
    const QRect outer = window->frameGeometry();
    if (screen.contains(outer))
        return {};
    return describePlace(window->objectName(), outer) + " with its frame, on "
           + describePlace("a screen's free area", screen);
}

// The texts a window shows cut short, each with its whole text.
QStringList textsCutShort(QWidget *window)
{
    QStringList cut;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        QString shown;
        if (auto *label = qobject_cast<QLabel *>(w))
            shown = label->text();
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            shown = box->title();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            shown = button->text();
        const QString whole = controls::wholeText(w, shown);
        if (whole != shown)
            cut << QString("%1 shows \"%2\" of \"%3\"").arg(w->objectName(), shown, whole);
    }
    return cut;
}

// A small window with one label, laid out by its own resize handler when
// `anchored`: the label then stands a fixed distance from the right edge,
// whatever its width, as the import dialog places its preview's title.
class OneLabelWindow : public QWidget {
public:
    OneLabelWindow(const QSize &design, const QRect &label, int anchored)
        : m_anchored(anchored)
    {
        setFont(controls::designFont());
        resize(design);
        m_label = controls::plainLabel(this, "Label1", "Transparent:", label);
    }
    QLabel *label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_anchored > 0)
            m_label->move(width() - m_anchored, m_label->y());
    }

private:
    QLabel *m_label = nullptr;
    int m_anchored = 0;
};

} // namespace

class WindowsFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("languageFile");
        QTest::newRow("Francais") << QString();
        QTest::newRow("English") << QString(VG_SOURCE_DIR "/Lang/English.lng");
    }

    void init()
    {
        QFETCH_GLOBAL(QString, languageFile);
        if (!languageFile.isEmpty() && !QFileInfo::exists(languageFile))
            QSKIP("no English language file in this tree");
        QVERIFY(testing_program::useTemporaryProgram(m_program, m_config));
        m_home = std::make_unique<QTemporaryDir>();
        if (!languageFile.isEmpty()) {
            const QString copy = m_program->filePath("Lang/" + QFileInfo(languageFile).fileName());
            QVERIFY(QFile::copy(languageFile, copy));
            platform::SettingsStore().setString("FILES", "LNG", copy);
        }
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->show();
        paintDocument();
        m_main->RePaint();
    }

    void cleanup()
    {
        delete dialogs::frmSave::loaded();
        m_main.reset();
        lang::MODTrans::SetProgramFolder({});
    }

    void everyTextFits_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"main window", "save icon", "save cursor", "save bitmap", "save PCX", "extraction",
                                 "extraction, second page", "import", "animated cursor", "print", "text", "row shear", "colour filter",
                                 "resample and move", "about", "splash"})
            QTest::newRow(name) << QString(name);
    }
    void everyTextFits()
    {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> owned;
        QWidget *shown = open(window, owned);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // VG_SAVE_SCREENS=<folder> keeps a picture of each window there, to
        // look at under a real display.
        if (const QString folder = qEnvironmentVariable("VG_SAVE_SCREENS"); !folder.isEmpty()) {
            QFETCH_GLOBAL(QString, languageFile);
            const QString language = languageFile.isEmpty() ? "fr" : QFileInfo(languageFile).baseName();
            QString name = QString("fit-%1-%2.png").arg(language, QTest::currentDataTag()).toLower();
            name.replace(QRegularExpression("[^a-z0-9.-]+"), "-");
            QVERIFY(shown->grab().save(QDir(folder).filePath(name)));
        }
        const QStringList cut = cutTexts(shown) + textsOutside(shown);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
        if (shown != m_main.get())
            shown->hide();
    }

    // The fit rule keeps every text inside its window: a window grows to
    // hold a label its design places past its edge, and a label that the
    // window's own layout puts past the edge is moved back in, at the fit
    // and at every later resize.
    void textPlacedPastTheEdgeComesInside_data()
    {
        QTest::addColumn<QSize>("design");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<int>("anchored");
        QTest::addColumn<QSize>("grownAtLeast");
        QTest::newRow("design past the right edge") << QSize(120, 60) << QRect(100, 8, 90, 17) << 0 << QSize(190, 60);
        QTest::newRow("design past the bottom edge") << QSize(120, 60) << QRect(8, 50, 90, 17) << 0 << QSize(120, 67);
        QTest::newRow("layout past the right edge") << QSize(160, 60) << QRect(80, 8, 90, 17) << 60 << QSize(160, 60);
    }
    void textPlacedPastTheEdgeComesInside()
    {
        QFETCH(QSize, design);
        QFETCH(QRect, label);
        QFETCH(int, anchored);
        QFETCH(QSize, grownAtLeast);
        OneLabelWindow window(design, label, anchored);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        controls::fitToTexts(&window);
        QTRY_VERIFY(window.rect().contains(window.label()->geometry()));
        QVERIFY(window.width() >= grownAtLeast.width());
        QVERIFY(window.height() >= grownAtLeast.height());
        const QStringList cut = cutTexts(&window) + textsOutside(&window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));

        // The user makes the window wider, then narrower again.
        for (const int grow : {40, -40}) {
            window.resize(window.width() + grow, window.height());
            QTRY_COMPARE(window.label()->geometry().right() <= window.width() - 1, true);
            QVERIFY(window.label()->x() >= 0);
        }
    }

    // A text pulled inside while the window is too small for it goes back
    // where the window's layout keeps it once the window has room again.
    void pulledTextGoesBackWithRoom_data()
    {
        QTest::addColumn<QSize>("shrink");
        QTest::newRow("lower") << QSize(0, 30);
        QTest::newRow("narrower") << QSize(60, 0);
        QTest::newRow("both") << QSize(60, 30);
    }
    void pulledTextGoesBackWithRoom()
    {
        QFETCH(QSize, shrink);
        // The window's layout leaves the label where it is.
        OneLabelWindow window(QSize(200, 80), QRect(100, 50, 90, 17), 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        controls::fitToTexts(&window);
        const QSize roomy = window.size();
        const QRect laidOut = window.label()->geometry();

        window.resize(roomy - shrink);
        QTRY_VERIFY(window.rect().contains(window.label()->geometry()));
        QVERIFY(window.label()->geometry() != laidOut);
        window.resize(roomy);
        QTRY_COMPARE(window.label()->geometry(), laidOut);
    }

    // Resized small and back to its opening size, step by step as a drag
    // does, a window lays itself out as before: every control where it
    // was, a text pulled inside at a small size where its layout puts it
    // again. On the way no two controls cover each other, but those the
    // design itself lays over each other, as they lie when the window is
    // roomy (the tool bar over the top of the tool panel, the swatches on
    // each other's border).
    void keepsItsLayoutThroughResizes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("small"); // 0 keeps that side; the window's minimum stops the rest
        QTest::addColumn<QByteArray>("widerTexts"); // a language file's section, or nothing
        const QByteArray importTexts = "[frmImport]\r\nLabel2.Caption=Result of the import:\r\n"
                                       "cmdSelect.Caption=&Select the picture to import\r\n"
                                       "cmdImport.Caption=&Import the rectangle\r\n";
        const QByteArray mainTexts = "[frmMain]\r\nLabel1.Caption=Transparent colour:\r\n";
        QTest::newRow("import, narrower") << "import" << QSize(200, 0) << QByteArray();
        QTest::newRow("import, lower") << "import" << QSize(0, 150) << QByteArray();
        QTest::newRow("import, both") << "import" << QSize(200, 150) << QByteArray();
        QTest::newRow("import, to its minimum") << "import" << QSize(1, 1) << QByteArray();
        QTest::newRow("import, wider texts, to its minimum") << "import" << QSize(1, 1) << importTexts;
        QTest::newRow("import, a far longer label, to its minimum")
            << "import" << QSize(1, 1) << QByteArray("[frmImport]\r\nLabel3.Caption=Gauche X1 tr\xe8s long :\r\n");
        QTest::newRow("main window, narrower") << "main window" << QSize(300, 0) << QByteArray();
        QTest::newRow("main window, lower") << "main window" << QSize(0, 200) << QByteArray();
        QTest::newRow("main window, to its minimum") << "main window" << QSize(1, 1) << QByteArray();
        QTest::newRow("main window, wider texts, to its minimum") << "main window" << QSize(1, 1) << mainTexts;
        QTest::newRow("main window, a longer colour-bar label, to its minimum")
            << "main window" << QSize(1, 1) << QByteArray("[frmMain]\r\nLabel1.Caption=Couleur transparente :\r\n");
    }
    void keepsItsLayoutThroughResizes()
    {
        QFETCH(QString, window);
        QFETCH(QSize, small);
        QFETCH(QByteArray, widerTexts);
        if (!widerTexts.isEmpty()) {
            // The language is chosen before the program starts.
            startWithLanguage("Wide.lng", widerTexts);
        }
        std::unique_ptr<QWidget> owned;
        QWidget *shown = open(window, owned);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));

        // Under a window manager a resize lands a moment later; one it
        // refuses shows in the checks below.
        auto resizeTo = [shown](const QSize &size) {
            shown->resize(size);
            const QSize given = size.expandedTo(shown->minimumSize());
            (void)QTest::qWaitFor([&] { return shown->size() == given; }, 1000);
            QCoreApplication::processEvents();
        };
        const QSize opening = shown->size();
        const QMap<QString, QRect> before = placesOf(shown);
        const QSize roomy = opening * 3 / 2;
        resizeTo(roomy);
        const QMap<QString, QString> designed = coveringPairs(shown);
        const QSize target(small.width() > 0 ? small.width() : roomy.width(),
                           small.height() > 0 ? small.height() : roomy.height());
        constexpr int kSteps = 4;
        QStringList covered;
        auto step = [&](const QSize &from, const QSize &to, int i) {
            resizeTo(from + (to - from) * i / kSteps);
            const QMap<QString, QString> pairs = coveringPairs(shown);
            for (auto it = pairs.begin(); it != pairs.end(); ++it)
                if (!designed.contains(it.key()))
                    covered << QString("at %1 x %2: %3").arg(shown->width()).arg(shown->height()).arg(it.value());
        };
        // VG_SAVE_SCREENS=<folder> keeps a picture of the window at its
        // opening, at the smallest size and back at its opening.
        auto keep = [&](const char *when) {
            if (const QString folder = qEnvironmentVariable("VG_SAVE_SCREENS"); !folder.isEmpty()) {
                QString name = QString("resized-%1-%2.png").arg(QTest::currentDataTag(), when).toLower();
                name.replace(QRegularExpression("[^a-z0-9.-]+"), "-");
                QVERIFY(shown->grab().save(QDir(folder).filePath(name)));
            }
        };
        keep("opening");
        for (int i = 1; i <= kSteps; ++i)
            step(roomy, target, i);
        const QSize smallest = shown->size();
        keep("smallest");
        for (int i = 1; i <= kSteps; ++i)
            step(smallest, opening, i);
        keep("back");
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join("\n")));

        QCOMPARE(shown->size(), opening);
        QStringList moved;
        const QMap<QString, QRect> after = placesOf(shown);
        for (auto it = before.begin(); it != before.end(); ++it)
            if (after.value(it.key()) != it.value())
                moved << describePlace(it.key(), it.value()) + ", now " + describePlace(it.key(), after.value(it.key()));
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join("\n")));
        if (shown != m_main.get())
            shown->hide();
    }

    // One translated text longer than the design's costs the room it lacks,
    // not a scale of the whole window: the window grows by no more than the
    // text's extra width and the design's margin, its controls don't cover
    // each other, and every text fits.
    void longerTextGetsTheRoomItLacks_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("import, a longer label") << "import" << "frmImport" << "Label3" << "Gauche X1 :";
        QTest::newRow("import, a far longer label")
            << "import" << "frmImport" << "Label3" << QString::fromUtf8("Gauche X1 très long :");
        QTest::newRow("main window, the colour bar's label")
            << "main window" << "frmMain" << "Label1" << "Couleur transparente :";
        QTest::newRow("save options, the format's title")
            << "save icon" << "frmSave" << "Label1" << "Enregistrer l'image au format :";
    }
    void longerTextGetsTheRoomItLacks()
    {
        QFETCH_GLOBAL(QString, languageFile);
        if (!languageFile.isEmpty())
            QSKIP("the texts lengthened are the French ones");
        QFETCH(QString, window);
        QFETCH(QString, section);
        QFETCH(QString, control);
        QFETCH(QString, text);

        std::unique_ptr<QWidget> owned;
        QWidget *shown = open(window, owned);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QSize before = shown->size();
        auto *label = shown->findChild<QLabel *>(control);
        QVERIFY(label);
        const QString designText = label->text();
        const QMap<QString, QString> designed = coveringPairs(shown);
        if (shown != m_main.get())
            shown->hide();
        owned.reset();
        delete dialogs::frmSave::loaded();

        startIn(section, {{control, text}});
        shown = open(window, owned);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        label = shown->findChild<QLabel *>(control);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        const QFontMetrics fm = label->fontMetrics();
        const int extra = fm.horizontalAdvance(text) - fm.horizontalAdvance(designText);
        // The design's margin: where its container's first control starts.
        int margin = label->parentWidget()->width();
        for (QObject *child : label->parentWidget()->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow() && w->isVisible())
                margin = std::min(margin, w->x());
        QVERIFY2(shown->width() <= before.width() + extra + margin,
                 qPrintable(QString("%1 px wide, %2 px before, the text %3 px longer, a margin of %4 px")
                                .arg(shown->width())
                                .arg(before.width())
                                .arg(extra)
                                .arg(margin)));
        QVERIFY(shown->height() <= before.height());
        QStringList problems = cutTexts(shown) + textsOutside(shown);
        const QMap<QString, QString> pairs = coveringPairs(shown);
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
            if (!designed.contains(it.key()))
                problems << it.value();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        if (const QString folder = qEnvironmentVariable("VG_SAVE_SCREENS"); !folder.isEmpty()) {
            QString name = QString("longer-%1.png").arg(QTest::currentDataTag()).toLower();
            name.replace(QRegularExpression("[^a-z0-9.-]+"), "-");
            QVERIFY(shown->grab().save(QDir(folder).filePath(name)));
        }
        if (shown != m_main.get())
            shown->hide();
    }

    // Every text 27 letters longer: no window is larger than the screen
    // (nor than 1280 x 1024), what the texts would need beyond it is cut,
    // and the buttons that end a dialog stay where the user can press them.
    void everyWindowStaysOnTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button"); // pressed, it closes the dialog
        QTest::newRow("main window") << "main window" << QString();
        QTest::newRow("save icon") << "save icon" << "cmdOK";
        QTest::newRow("save cursor") << "save cursor" << "cmdOK";
        QTest::newRow("extraction") << "extraction" << QString();
        QTest::newRow("import") << "import" << "cmdImport";
        QTest::newRow("animated cursor") << "animated cursor" << QString();
        QTest::newRow("print") << "print" << QString();
        QTest::newRow("text") << "text" << QString();
        QTest::newRow("row shear") << "row shear" << "cmdOK";
        QTest::newRow("colour filter") << "colour filter" << "cmdOK";
        QTest::newRow("resample and move") << "resample and move" << "cmdOK";
        QTest::newRow("about") << "about" << QString();
        QTest::newRow("splash") << "splash" << QString();
    }
    void everyWindowStaysOnTheScreen()
    {
        QFETCH_GLOBAL(QString, languageFile);
        if (!languageFile.isEmpty())
            QSKIP("the texts lengthened are the French ones");
        QFETCH(QString, window);
        QFETCH(QString, button);

        // The window writes its texts into the reference file as it opens;
        // the stress file is that file with every text lengthened.
        {
            std::unique_ptr<QWidget> owned;
            QWidget *shown = open(window, owned);
            QVERIFY(shown);
            if (shown != m_main.get())
                shown->hide();
            delete dialogs::frmSave::loaded();
        }
        QFile reference(m_program->filePath("Lang/Francais.lng"));
        QVERIFY(reference.open(QIODevice::ReadOnly));
        QByteArray stress;
        for (QByteArray line : reference.readAll().split('\n')) {
            line = line.trimmed();
            const qsizetype equals = line.indexOf('=');
            if (equals > 0 && !line.endsWith("=-"))
                line += " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            stress += line + "\r\n";
        }
        reference.close();
        startWithLanguage("Long.lng", stress);

        std::unique_ptr<QWidget> owned;
        QWidget *shown = open(window, owned);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        if (const QString folder = qEnvironmentVariable("VG_SAVE_SCREENS"); !folder.isEmpty()) {
            QString name = QString("long-%1.png").arg(QTest::currentDataTag()).toLower();
            name.replace(QRegularExpression("[^a-z0-9.-]+"), "-");
            QVERIFY(shown->grab().save(QDir(folder).filePath(name)));
        }
        const QString past = pastTheScreen(shown);
        QVERIFY2(past.isEmpty(), qPrintable(past));
        const QRect screen = shown->screen()->availableGeometry();
        const QSize outer = shown->frameGeometry().size();
        QVERIFY2(outer.width() <= screen.width() && outer.height() <= screen.height() && outer.width() <= 1280
                     && outer.height() <= 1024,
                 qPrintable(QString("%1 x %2 on a screen of %3 x %4")
                                .arg(outer.width())
                                .arg(outer.height())
                                .arg(screen.width())
                                .arg(screen.height())));
        const QStringList outside = textsOutside(shown);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join("\n")));
        if (button.isEmpty()) {
            if (shown != m_main.get())
                shown->hide();
            return;
        }
        auto *press = shown->findChild<QAbstractButton *>(button);
        QVERIFY(press && press->isVisible());
        QVERIFY(press->text().endsWith("XYZ") || press->text().endsWith(QChar(0x2026)));
        // Nothing lies over the button where it is pressed.
        const QPoint middle = press->rect().center();
        QCOMPARE(shown->childAt(press->mapTo(shown, middle)), press);
        QTest::mouseClick(press, Qt::LeftButton, {}, middle);
        QTRY_VERIFY(!shown->isVisible());
    }

    // The print dialog, taller at design than a screen of 600 pixels,
    // opened from the file menu: with its frame on the screen the test runs
    // on (the test's entries run it at 1280 x 1024, 1024 x 768, 800 x 600
    // and 1024 x 600, with and without a window manager), and too tall for
    // it, it keeps the width its texts need: a text is cut only where the
    // screen's width is taken.
    void printStaysOnTheScreenWithItsTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << QString(VG_SOURCE_DIR "/Lang/English.lng");
        QTest::newRow("German") << QString(VG_SOURCE_DIR "/tests/fixtures/lang/Deutsch.lng");
    }
    void printStaysOnTheScreenWithItsTexts()
    {
        QFETCH_GLOBAL(QString, languageFile);
        if (!languageFile.isEmpty())
            QSKIP("the languages are the rows'");
        QFETCH(QString, file);
        if (!QFileInfo::exists(file))
            QSKIP("no such language file in this tree");
        QFile chosen(file);
        QVERIFY(chosen.open(QIODevice::ReadOnly));
        startWithLanguage(QFileInfo(file).fileName(), chosen.readAll());
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));

        QString past;
        QStringList cut;
        QStringList problems;
        int width = 0;
        int screenWidth = 0;
        testing_modal::ModalScript script;
        script.then([&](QWidget *modal) {
            auto *dlg = qobject_cast<dialogs::frmPrint *>(modal);
            if (!dlg)
                return false;
            past = pastTheScreen(dlg);
            cut = textsCutShort(dlg);
            problems = cutTexts(dlg) + textsOutside(dlg);
            width = dlg->frameGeometry().width();
            screenWidth = dlg->screen()->availableGeometry().width();
            QMetaObject::invokeMethod(dlg->cmdQuit, "click", Qt::QueuedConnection);
            return true;
        });
        m_main->mnuFile[10]->trigger();
        QVERIFY(script.done());
        QVERIFY2(past.isEmpty(), qPrintable(past));
        QVERIFY2(cut.isEmpty() || width == screenWidth,
                 qPrintable(QString("%1 px wide on a screen of %2 px: %3").arg(width).arg(screenWidth).arg(cut.join("; "))));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // The main window with a colour-bar label longer than the screen holds,
    // opened as the program opens it: within the screen with its frame, the
    // label cut to what it has room for, and never wider than the screen,
    // however the user resizes it.
    void mainWindowStaysOnTheScreen_data()
    {
        QTest::addColumn<int>("letters");
        QTest::addColumn<bool>("cutOnEveryScreen");
        QTest::newRow("84 letters") << 84 << false;
        QTest::newRow("254 letters, the most a language file holds") << 254 << true;
    }
    void mainWindowStaysOnTheScreen()
    {
        QFETCH_GLOBAL(QString, languageFile);
        if (!languageFile.isEmpty())
            QSKIP("the text lengthened is a French one");
        QFETCH(int, letters);
        QFETCH(bool, cutOnEveryScreen);
        QString label = QStringLiteral("Couleur transparente");
        while (label.size() < letters)
            label += QStringLiteral(" et transparente");
        label.truncate(letters);
        QFile file(m_program->filePath("Lang/Long.lng"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[frmMain]\r\nLabel1.Caption=" + label.toLatin1() + "\r\n");
        file.close();
        platform::SettingsStore().setString("FILES", "LNG", file.fileName());
        m_main = std::make_unique<frmMain>();
        // The splash loads the main window; closed, it shows it.
        auto *splash = new app::FrmSplash(*m_main);
        splash->Form_Load();
        splash->show();
        splash->close();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        const QString past = pastTheScreen(m_main.get());
        QVERIFY2(past.isEmpty(), qPrintable(past));
        // Whole, or cut with an ellipsis where the screen has no more room.
        const QString shownLabel = m_main->Label1->text();
        QCOMPARE(controls::wholeText(m_main->Label1, shownLabel), label);
        QVERIFY2(shownLabel == label || (shownLabel.endsWith(QChar(0x2026)) && label.startsWith(shownLabel.chopped(1))),
                 qPrintable(shownLabel));
        if (cutOnEveryScreen)
            QVERIFY2(shownLabel != label, "a label wider than any screen shown whole");
        const QSize frame = m_main->frameGeometry().size() - m_main->geometry().size();
        const int screenWidth = m_main->screen()->availableGeometry().width();
        QVERIFY2(m_main->minimumWidth() + frame.width() <= screenWidth,
                 qPrintable(QString("at least %1 px wide with its frame on a screen of %2 px")
                                .arg(m_main->minimumWidth() + frame.width())
                                .arg(screenWidth)));
        const QStringList problems = cutTexts(m_main.get()) + textsOutside(m_main.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        // The preview and the grip stay on the window, right of the label.
        for (QWidget *w : {static_cast<QWidget *>(m_main->picSmallIcon), static_cast<QWidget *>(m_main->imgMaximize)}) {
            const QRect placed(w->mapTo(m_main->client, QPoint(0, 0)), w->size());
            QVERIFY2(m_main->client->rect().contains(placed), qPrintable(describePlace(w->objectName(), placed)));
        }
        QVERIFY(m_main->picSmallIcon->x() > m_main->Label1->geometry().right());
    }

    // A window that grows once it is shown moves as little as it takes to
    // lie on the screen with its frame: the import dialog, fitted when it
    // is activated, with a label far longer than the screen holds, and the
    // main window, at the screen's right edge, when a language with a
    // longer colour-bar label is chosen in its menu.
    void windowGrownOnceShownMovesOnTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("import") << "import";
        QTest::newRow("main window") << "main window";
    }
    void windowGrownOnceShownMovesOnTheScreen()
    {
        QFETCH_GLOBAL(QString, languageFile);
        if (!languageFile.isEmpty())
            QSKIP("the texts lengthened are French ones");
        QFETCH(QString, window);
        std::unique_ptr<QWidget> owned;
        QWidget *shown = nullptr;
        QSize before;
        if (window == "import") {
            startIn("frmImport", {{"Label3", "Gauche " + QString(180, u'X') + " :"}});
            m_beforeActivation = [&before](QWidget *dlg) { before = dlg->size(); };
            shown = open("import", owned);
            m_beforeActivation = nullptr;
            QVERIFY(shown);
        } else {
            QFile wide(m_program->filePath("Lang/Wide.lng"));
            QVERIFY(wide.open(QIODevice::WriteOnly));
            wide.write("[frmMain]\r\nLabel1.Caption=Couleur transparente du dessin en cours :\r\n");
            wide.close();
            m_main = std::make_unique<frmMain>();
            m_main->Form_Load();
            m_main->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
            shown = m_main.get();
            const QRect screen = shown->screen()->availableGeometry();
            QVERIFY(pastTheScreen(shown).isEmpty());
            shown->move(screen.right() + 1 - shown->frameGeometry().width(), shown->y());
            QTRY_COMPARE(shown->frameGeometry().right(), screen.right());
            before = shown->size();
            choose(QStringLiteral("Wide.lng"));
        }
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QVERIFY2(shown->width() > before.width(), qPrintable(QString("%1 px wide, %2 before").arg(shown->width()).arg(before.width())));
        const QString past = pastTheScreen(shown);
        QVERIFY2(past.isEmpty(), qPrintable(past));
        if (shown != m_main.get())
            shown->hide();
    }

    // A text cut to the screen stays whole for the language files: the
    // import dialog, activated again, writes it whole into the reference
    // file and still shows it cut.
    void cutTextStaysWholeForTheLanguageFiles()
    {
        QFETCH_GLOBAL(QString, languageFile);
        if (!languageFile.isEmpty())
            QSKIP("the text lengthened is a French one");
        const QString whole = "Gauche " + QString(180, u'X') + " :";
        startIn("frmImport", {{"Label3", whole}});
        std::unique_ptr<QWidget> owned;
        QWidget *shown = open("import", owned);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        auto *label = shown->findChild<QLabel *>("Label3");
        QVERIFY(label);
        QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
        QVERIFY(shown->frameGeometry().width() <= shown->screen()->availableGeometry().width());
        QStringList problems = cutTexts(shown) + textsOutside(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));

        // The user goes to another window and comes back to the dialog,
        // which writes its texts into the reference file again.
        QFile::remove(m_program->filePath("Lang/Francais.lng"));
        QWidget elsewhere;
        elsewhere.setGeometry(0, 0, 50, 50);
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QTRY_VERIFY(QFileInfo::exists(m_program->filePath("Lang/Francais.lng")));
        const auto reference = platform::IniFile::open(m_program->filePath("Lang/Francais.lng"));
        QVERIFY(reference);
        QCOMPARE(reference->find("frmImport", "Label3.Caption").value_or(QString()), whole);
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        shown->hide();
    }

    // The whole picture's viewport starts right under its title, at its
    // left edge, wherever the fit puts the title: a wider text and a taller
    // line make the dialog wider and taller than its design.
    void importViewportStartsUnderItsTitle_data()
    {
        QTest::addColumn<QString>("text"); // Label3's
        QTest::addColumn<int>("linePixels"); // the column's last label's, 0: the dialog's
        QTest::newRow("design") << QString() << 0;
        QTest::newRow("a wider text") << QString::fromUtf8("Gauche X1 très long :") << 0;
        QTest::newRow("a taller line") << QString() << 24;
        QTest::newRow("both") << QString::fromUtf8("Gauche X1 très long :") << 24;
        // So tall that the dialog stops at the screen: the viewport is
        // shortened there, not pressed up against its title.
        QTest::newRow("a line taller than the screen holds") << QString() << 64;
    }
    void importViewportStartsUnderItsTitle()
    {
        QFETCH(QString, text);
        QFETCH(int, linePixels);
        if (!text.isEmpty())
            startIn("frmImport", {{"Label3", text}});
        std::unique_ptr<QWidget> owned;
        m_beforeActivation = [linePixels](QWidget *dlg) {
            if (linePixels == 0)
                return;
            auto *label = dlg->findChild<QLabel *>("Label6");
            QFont font = label->font();
            font.setPixelSize(linePixels);
            label->setFont(font);
        };
        QWidget *shown = open("import", owned);
        m_beforeActivation = nullptr;
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        if (!text.isEmpty())
            QVERIFY(shown->width() > 373);
        if (linePixels > 0)
            QVERIFY(shown->height() > 375);
        auto *title = shown->findChild<QLabel *>("Label1");
        auto *viewport = shown->findChild<controls::PictureBox *>("Picture1");
        QVERIFY(title && viewport);
        const controls::DesignScale scale = controls::designScale(shown);
        // As at design: 3 pixels below the title, at the scale the fit gives.
        const int gap = controls::scaledRect(QRect(0, 21, 1, 3), scale).height();
        QCOMPARE(viewport->x(), title->x());
        QVERIFY2(viewport->y() >= title->geometry().bottom() + 1 && viewport->y() <= title->geometry().bottom() + 1 + gap,
                 qPrintable(QString("the title ends at %1, the viewport starts at %2")
                                .arg(title->geometry().bottom())
                                .arg(viewport->y())));
        // It still fills the dialog as its layout says.
        QCOMPARE(viewport->geometry().bottom() + 1, shown->findChild<QWidget *>("cmdSelect")->y() - 5);
        shown->hide();
    }

    // The extraction note: "Important :" alone on the first line, its
    // sentence from the start of the next, as the user sees it drawn.
    void extractionNoteStartsItsSentenceOnTheNextLine()
    {
        std::unique_ptr<QWidget> owned;
        QWidget *shown = open("extraction, second page", owned);
        QVERIFY(shown);
        auto *note = shown->findChild<QLabel *>("Label4");
        QVERIFY(note && note->isVisible());
        const QImage shot = note->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb back = shot.pixel(shot.width() - 1, shot.height() - 1);
        // The rows and columns of ink, line by line from the first inked row.
        int top = -1;
        for (int y = 0; y < shot.height() && top < 0; ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != back) {
                    top = y;
                    break;
                }
        QVERIFY2(top >= 0, "the note shows nothing");
        const QFontMetrics fm = note->fontMetrics();
        // The picture is in device pixels, the metrics in the window's.
        const double dpr = shot.devicePixelRatio();
        auto inkAcross = [&](int line) {
            // The upper half of the line's letters: no accent or descender
            // of a neighbouring line reaches there.
            const int from = top + int(line * fm.lineSpacing() * dpr);
            QPair<int, int> ink{shot.width(), -1};
            for (int y = from; y < std::min(shot.height(), from + int(fm.ascent() * dpr / 2)); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixel(x, y) != back) {
                        ink.first = std::min(ink.first, x);
                        ink.second = std::max(ink.second, x);
                    }
            return ink;
        };
        const QString heading = note->text().section(QRegularExpression(" {3,}"), 0, 0);
        QVERIFY2(heading.startsWith("Important"), qPrintable(note->text()));
        const auto first = inkAcross(0);
        const auto second = inkAcross(1);
        QVERIFY2(first.second >= 0 && first.second <= first.first + std::ceil(fm.horizontalAdvance(heading) * dpr) + 1,
                 qPrintable(QString("the first line inks %1 to %2, \"%3\" is %4 px wide")
                                .arg(first.first)
                                .arg(first.second)
                                .arg(heading)
                                .arg(fm.horizontalAdvance(heading))));
        QVERIFY2(second.second >= 0 && second.first <= first.first + std::ceil(dpr),
                 qPrintable(QString("the second line inks from %1").arg(second.first)));
    }

    // The main window opens with the whole tool panel showing: whichever
    // tool the user picks first, its option panel lies inside the tool
    // panel and above the colour bar.
    void openingSizeShowsEveryOptionPanel()
    {
        frmMain &w = *m_main;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect panel(w.picLeft->mapTo(&w, QPoint(0, 0)), w.picLeft->size());
        const int colourBarTop = w.picColors->mapTo(&w, QPoint(0, 0)).y();
        for (int tool = 0; tool < 12; ++tool) {
            QTest::mouseClick(w.optTool[std::size_t(tool)], Qt::LeftButton);
            for (controls::PictureBox *options : {w.picTool1, w.picTool5, w.picTool6, w.picTool8, w.picTool9}) {
                if (!options->isVisible())
                    continue;
                const QRect placed(options->mapTo(&w, QPoint(0, 0)), options->size());
                QVERIFY2(panel.contains(placed) && placed.bottom() < colourBarTop,
                         qPrintable(QString("tool %1: %2 at %3,%4 %5 x %6; tool panel %7,%8 %9 x %10, colour bar at %11")
                                        .arg(tool)
                                        .arg(options->objectName())
                                        .arg(placed.x())
                                        .arg(placed.y())
                                        .arg(placed.width())
                                        .arg(placed.height())
                                        .arg(panel.x())
                                        .arg(panel.y())
                                        .arg(panel.width())
                                        .arg(panel.height())
                                        .arg(colourBarTop)));
            }
        }
        if (const QString folder = qEnvironmentVariable("VG_SAVE_SCREENS"); !folder.isEmpty()) {
            QFETCH_GLOBAL(QString, languageFile);
            const QString language = languageFile.isEmpty() ? "fr" : QFileInfo(languageFile).baseName().toLower();
            QVERIFY(w.grab().save(QDir(folder).filePath("fit-" + language + "-main-window-options.png")));
        }
        const QRect frames(w.FramePlus2->mapTo(w.picLeft, QPoint(0, 0)), w.FramePlus2->size());
        QVERIFY(w.picLeft->rect().contains(frames));
        // Still never below the minimum, and the minimum is unchanged.
        QVERIFY(w.frameGeometry().width() >= 500 && w.frameGeometry().height() >= 400);
        QVERIFY(w.minimumHeight() <= 400);
    }

    // A language chosen in the menu gives the main window's panels the room
    // its texts need, and going back gives the room back.
    void languageChoiceRefitsTheToolPanel()
    {
        const QString before = lang::MODTrans::LangFile;
        QFile wide(m_program->filePath("Lang/Wide.lng"));
        QVERIFY(wide.open(QIODevice::WriteOnly));
        wide.write("[frmMain]\r\nFramePlus1.Caption=Barre d'outils de dessin et de retouche des icones\r\n");
        wide.close();
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        const int panel = m_main->picLeft->width();

        choose(QStringLiteral("Wide.lng"));
        QCOMPARE(m_main->FramePlus1->title(), QString("Barre d'outils de dessin et de retouche des icones"));
        const QStringList cut = cutTexts(m_main.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
        QVERIFY(m_main->picLeft->width() > panel);
        QCOMPARE(m_main->picIcon->x(), m_main->picLeft->width());

        choose(QFileInfo(before).fileName());
        QCOMPARE(m_main->picLeft->width(), panel);
        QCOMPARE(m_main->picIcon->x(), panel);
    }

    // The previews of the picture: the main window's actual size, and the
    // dialogs' boxes sized like it.
    void previewsShowThePictureAlone_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("preview");
        QTest::newRow("main window") << "main window" << "picSmallIcon";
        QTest::newRow("save") << "save icon" << "picPrev";
        QTest::newRow("import") << "import" << "picResult";
        QTest::newRow("text, before") << "text" << "picOrg";
        QTest::newRow("row shear") << "row shear" << "picOrg";
        QTest::newRow("colour filter") << "colour filter" << "picOrg";
        QTest::newRow("resample and move") << "resample and move" << "picOrg";
    }
    void previewsShowThePictureAlone()
    {
        QFETCH(QString, window);
        QFETCH(QString, preview);
        std::unique_ptr<QWidget> owned;
        QWidget *shown = open(window, owned);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        auto *box = shown->findChild<controls::PictureBox *>(preview);
        QVERIFY(box);
        const QString problem = previewProblem(box);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        if (shown != m_main.get())
            shown->hide();
    }

private:
    // Starts the program anew in a language file holding `texts` in
    // `section`, chosen before the program starts.
    void startIn(const QString &section, const QList<QPair<QString, QString>> &texts)
    {
        QByteArray bytes = "[" + section.toLatin1() + "]\r\n";
        for (const auto &[control, text] : texts)
            bytes += control.toLatin1() + ".Caption=" + text.toLatin1() + "\r\n";
        startWithLanguage("Longer.lng", bytes);
    }

    // Starts the program again with the language file `name`, holding
    // `bytes`, chosen before the start.
    void startWithLanguage(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_program->filePath("Lang/" + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        platform::SettingsStore().setString("FILES", "LNG", file.fileName());
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->show();
    }

    // Picks a language file in the main window's language menu.
    void choose(const QString &file)
    {
        for (QAction *item : m_main->MNlangueChoice) {
            if (item->text() == file) {
                item->trigger();
                return;
            }
        }
        QFAIL(qPrintable("no " + file + " in the language menu"));
    }

    // Opens a window the way the program does, over the main window.
    QWidget *open(const QString &name, std::unique_ptr<QWidget> &owned)
    {
        return testsupport::openWindow(name, *m_main, QDir(m_home->path()), m_printer, owned, m_beforeActivation);
    }

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<frmMain> m_main;
    std::function<void(QWidget *)> m_beforeActivation;
};

QTEST_MAIN(WindowsFitTest)
#include "windows_fit_test.moc"
