// A window given a longer text keeps together what its design draws as
// one: the controls it aligns stay aligned, a control it stretches across
// its container still spans it, one it puts at the container's edge stays
// there, a text takes the free room beside it before anything moves, and
// nothing covers what it did not cover in French. Each case opens a window
// in French, then in a language file of the fixtures, and compares; the
// test runs at each screen size its ctest entries give it.

#include "../support/program_windows.h"
#include "../temporary_program.h"
#include "../support/window_checks.h"
#include "platform/controls/placed.h"
#include "platform/ini/settings_store.h"
#include "platform/lang/modtrans.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using testsupport::coveringPairs;
using testsupport::cutTexts;
using testsupport::textsOutside;

namespace {

const QString kFixtures = QStringLiteral(VG_SOURCE_DIR "/tests/fixtures/lang/");

// How far from its container's edge a control may stand from where it
// stands in French and still be at that edge: the window's margin beside a
// grown text is the design's, not what the scale made of it.
constexpr int kFew = 3;

// A control of the window by its name, or the ones its design leaves
// unnamed: "banner", the picture stretched over its top, and "rule", its
// lowest line.
QWidget *controlOf(QWidget *window, const QString &name)
{
    if (name == "banner") {
        for (auto *label : window->findChildren<QLabel *>())
            if (label->hasScaledContents())
                return label;
        return nullptr;
    }
    if (name == "rule") {
        QFrame *lowest = nullptr;
        for (auto *line : window->findChildren<QFrame *>())
            if (line->frameShape() == QFrame::HLine && (!lowest || line->y() > lowest->y()))
                lowest = line;
        return lowest;
    }
    return window->findChild<QWidget *>(name);
}

// Where a control is in its window, and how far its edges stand from its
// container's.
struct Place {
    QRect inWindow;
    int fromLeft = 0;
    int fromRight = 0;
    int fromBottom = 0;
    QRect title; // a frame's title, in its container
};

Place placeOf(QWidget *window, QWidget *w)
{
    Place p;
    p.inWindow = QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    const QWidget *container = w->parentWidget();
    p.fromLeft = w->x();
    p.fromRight = container->width() - (w->x() + w->width());
    p.fromBottom = container->height() - (w->y() + w->height());
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        const QRect label = testsupport::titlePlace(box);
        // As drawn: the text's advance from the label's left.
        p.title = QRect(box->pos() + label.topLeft(),
                        QSize(std::max(label.width(), box->fontMetrics().horizontalAdvance(testsupport::withoutAmpersands(box->title()))),
                              label.height()));
    }
    return p;
}

QString describe(const QRect &r)
{
    return QString("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class WindowsGroupsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(testing_program::useTemporaryProgram(m_program, m_config));
        m_home = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        m_main.reset();
        m_printer.reset();
        lang::MODTrans::SetProgramFolder({});
    }

    // Each tie names what the design draws as one, as "kind control..." :
    //   left a b    a and b keep the offset of their left edges, as in French
    //   right a b   the same for their right edges
    //   stays a     a is where it is in French
    //   edge a      a stands about as far from its container's right edge as
    //               in French
    //   bottom a    the same for the bottom edge
    //   spans a     a stands about as far from both sides of its container as
    //               in French (a picture: in its middle, as in French)
    //   on a b      a lies on b
    //   clear a b   the title of the frame a stays clear of b
    // A wide label over a short one and a box beside it: the wide one
    // shares its left edge with the short one and its right edge with the
    // box. Whichever text grows, the window grows by what that row needs,
    // and the edges stay shared: the ties never push one another on.
    void tiedEdgesGrowOnlyAsFarAsTheTexts_data()
    {
        QTest::addColumn<QString>("longer");
        QTest::newRow("the box beside") << "C";
        QTest::newRow("the short label") << "B";
        QTest::newRow("the wide label") << "A";
    }
    void tiedEdgesGrowOnlyAsFarAsTheTexts()
    {
        QFETCH(QString, longer);
        QWidget window;
        window.setFont(controls::designFont());
        window.resize(300, 70);
        QLabel *a = controls::plainLabel(&window, "A", "Titre", QRect(10, 10, 150, 20));
        QLabel *b = controls::plainLabel(&window, "B", "Nom", QRect(10, 40, 60, 20));
        QLabel *c = controls::plainLabel(&window, "C", "Valeur", QRect(80, 40, 80, 20));
        for (QLabel *label : {a, b, c}) {
            controls::keepDesignText(label, label->text());
            if (label->objectName() == longer)
                label->setText(QString(60, QLatin1Char('m')));
        }
        controls::fitToTexts(&window);
        const int need = window.fontMetrics().horizontalAdvance(QString(60, QLatin1Char('m')));
        QVERIFY2(controls::wholeText(a, a->text()) == a->text() && controls::wholeText(b, b->text()) == b->text()
                     && controls::wholeText(c, c->text()) == c->text(),
                 "a text was cut");
        QCOMPARE(a->x(), b->x());
        QCOMPARE(a->x() + a->width(), c->x() + c->width());
        QVERIFY2(c->x() >= b->x() + b->width(), "the box covers the label before it");
        // Where the longer text stands, with the design's gaps and margins.
        const int reach = longer == "A" ? 10 + need : longer == "B" ? 10 + need + 10 + 80 : 10 + 60 + 10 + need;
        QVERIFY2(window.width() <= reach + 10 + 2,
                 qPrintable(QString("%1 px wide where the texts need %2").arg(window.width()).arg(reach + 10)));
    }

    void longerTextKeepsTheDesign_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("ties");
        QTest::newRow("row shear, a longer label beside OK")
            << "row shear" << "Beside.lng" << QStringList{"left cmdOK cmdCancel", "right cmdOK cmdCancel"};
        QTest::newRow("colour filter, a longer button beside OK")
            << "colour filter" << "Beside.lng" << QStringList{"left cmdOK cmdCancel", "right cmdOK cmdCancel"};
        QTest::newRow("resample, a longer width label")
            << "resample and move" << "Beside.lng"
            << QStringList{"left txtNewWidth txtNewHeight", "left cmdOK cmdCancel", "left FramePlus1 cmdOK"};
        QTest::newRow("text, a longer label before the text's label")
            << "text" << "Beside.lng" << QStringList{"left Label3 txtText"};
        QTest::newRow("text, the free room beside a label")
            << "text" << "FreeRoom.lng" << QStringList{"stays Label3", "stays txtText"};
        QTest::newRow("about, a longer memory label")
            << "about" << "Beside.lng"
            << QStringList{"left lblTotMem lblAvail", "left Label1 Label2", "spans banner", "spans rule", "edge cmdOK",
                           "bottom cmdOK", "on Label3 banner"};
        QTest::newRow("about, a longer year")
            << "about" << "Titles.lng" << QStringList{"on Label3 banner", "spans banner", "edge cmdOK"};
        QTest::newRow("print, a longer size label")
            << "print" << "Beside.lng"
            << QStringList{"spans FramePlus1", "spans Picture1", "right FramePlus2 FramePlus1", "edge cmdQuit",
                           "clear FramePlus1 FramePlus2"};
        QTest::newRow("print, a longer preview title")
            << "print" << "Titles.lng" << QStringList{"clear FramePlus1 FramePlus2", "spans FramePlus1", "spans Picture1"};
    }
    void longerTextKeepsTheDesign()
    {
        QFETCH(QString, window);
        QFETCH(QString, file);
        QFETCH(QStringList, ties);

        // In French, as designed.
        QMap<QString, Place> french;
        QMap<QString, QString> designed;
        {
            startIn(QString());
            std::unique_ptr<QWidget> owned;
            QWidget *shown = testsupport::openWindow(window, *m_main, QDir(m_home->path()), m_printer, owned);
            QVERIFY(shown);
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            for (const QString &tie : ties)
                for (const QString &name : tie.split(' ').mid(1)) {
                    QWidget *w = controlOf(shown, name);
                    QVERIFY2(w, qPrintable("no " + name));
                    french[name] = placeOf(shown, w);
                }
            designed = coveringPairs(shown);
            shown->hide();
        }

        startIn(kFixtures + file);
        std::unique_ptr<QWidget> owned;
        QWidget *shown = testsupport::openWindow(window, *m_main, QDir(m_home->path()), m_printer, owned);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QRect screen = shown->screen()->availableGeometry();
        if (const QString folder = qEnvironmentVariable("VG_SAVE_SCREENS"); !folder.isEmpty()) {
            QString name = QString("groups-%1-%2x%3.png").arg(QTest::currentDataTag()).arg(screen.width()).arg(screen.height());
            name = name.toLower().replace(QRegularExpression("[^a-z0-9.-]+"), "-");
            QVERIFY(shown->grab().save(QDir(folder).filePath(name)));
        }

        QStringList problems;
        for (const QString &tie : ties) {
            const QStringList words = tie.split(' ');
            QMap<QString, Place> now;
            for (const QString &name : words.mid(1))
                now[name] = placeOf(shown, controlOf(shown, name));
            const QString &kind = words[0];
            const Place &a = now[words[1]];
            const Place &frenchA = french[words[1]];
            const QString what = QString("%1: %2 at %3, in French at %4")
                                     .arg(tie, words[1], describe(a.inWindow), describe(frenchA.inWindow));
            if (kind == "left" || kind == "right") {
                const Place &b = now[words[2]];
                const Place &frenchB = french[words[2]];
                auto edge = [&kind](const Place &p) { return kind == "left" ? p.inWindow.left() : p.inWindow.right(); };
                if (edge(b) - edge(a) != edge(frenchB) - edge(frenchA))
                    problems << what + QString(", %1 at %2, in French at %3")
                                           .arg(words[2], describe(b.inWindow), describe(frenchB.inWindow));
            } else if (kind == "stays") {
                if (a.inWindow != frenchA.inWindow)
                    problems << what;
            } else if (kind == "edge") {
                if (std::abs(a.fromRight - frenchA.fromRight) > kFew)
                    problems << what + QString(", %1 px from the right edge, %2 in French").arg(a.fromRight).arg(frenchA.fromRight);
            } else if (kind == "bottom") {
                if (std::abs(a.fromBottom - frenchA.fromBottom) > kFew)
                    problems << what + QString(", %1 px from the bottom, %2 in French").arg(a.fromBottom).arg(frenchA.fromBottom);
            } else if (kind == "spans") {
                // A picture that keeps its size stays in the middle.
                const int off = std::abs((a.fromLeft - a.fromRight) - (frenchA.fromLeft - frenchA.fromRight));
                const bool same = std::abs(a.fromLeft - frenchA.fromLeft) <= kFew
                                  && std::abs(a.fromRight - frenchA.fromRight) <= kFew;
                const bool middle = a.inWindow.size() == frenchA.inWindow.size() && off <= kFew;
                if (!same && !middle)
                    problems << what + QString(", %1 and %2 px from its container's sides, %3 and %4 in French")
                                           .arg(a.fromLeft)
                                           .arg(a.fromRight)
                                           .arg(frenchA.fromLeft)
                                           .arg(frenchA.fromRight);
            } else if (kind == "on") {
                const Place &b = now[words[2]];
                if (!b.inWindow.contains(a.inWindow))
                    problems << what + QString(", %1 at %2").arg(words[2], describe(b.inWindow));
            } else if (kind == "clear") {
                const Place &b = now[words[2]];
                // Both in the same container.
                const QRect other = controlOf(shown, words[2])->geometry();
                if (a.title.intersects(other))
                    problems << QString("%1: the title of %2 at %3 runs into %4 at %5")
                                    .arg(tie, words[1], describe(a.title), words[2], describe(b.inWindow));
            } else {
                QFAIL(qPrintable("no tie " + kind));
            }
        }

        // Where the screen has room for the window, it shows every text
        // whole; nothing covers what did not cover it in French.
        const QSize outer = shown->frameGeometry().size();
        if (outer.width() < screen.width() && outer.height() < screen.height())
            problems << cutTexts(shown);
        problems << textsOutside(shown);
        const QMap<QString, QString> pairs = coveringPairs(shown);
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
            if (!designed.contains(it.key()))
                problems << it.value();
        QVERIFY2(problems.isEmpty(), qPrintable(QString("on a screen of %1 x %2:\n").arg(screen.width()).arg(screen.height())
                                                + problems.join("\n")));
        shown->hide();
    }

private:
    // Starts the program anew with the language file `file` (a copy in its
    // language folder) chosen before the start; none: the reference file,
    // French.
    void startIn(const QString &file)
    {
        m_main.reset();
        QString chosen = m_program->filePath("Lang/Francais.lng");
        if (!file.isEmpty()) {
            chosen = m_program->filePath("Lang/" + QFileInfo(file).fileName());
            QFile::remove(chosen);
            QVERIFY(QFile::copy(file, chosen));
        }
        platform::SettingsStore().setString("FILES", "LNG", chosen);
        m_main = std::make_unique<editor::frmMain>();
        m_main->Form_Load();
        m_main->show();
    }

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<editor::frmMain> m_main;
};

QTEST_MAIN(WindowsGroupsTest)
#include "windows_groups_test.moc"
