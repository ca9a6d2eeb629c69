// The view menu's check marks, the canvas zoom and its limits, the tool bar's
// items, clicks and colour schemes, and the two menu looks.

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "editor/frm_main.h"
#include "platform/ini/settings_store.h"
#include "tests/dialogs/modal_helpers.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using controls::MenuLookStyle;
using controls::MenuPainter;
using controls::Quillstrip;
using editor::frmMain;
using namespace platform::gdi;
using platform::Colour;
using testing_modal::ModalScript;

namespace {

// The canvas's top-left corner in the window; zooming keeps this corner and changes only the side.
constexpr int kCanvasX = 64;
constexpr int kCanvasY = 25;

void setCanvasSide(frmMain &w, int side)
{
    w.picIcon->setGeometry(kCanvasX, kCanvasY, side, side);
    // Lets the resize and any layout it causes run before a test zooms or reads the geometry.
    QCoreApplication::processEvents();
}

// "+" zooms in, "-" zooms out, through the menu items.
void runZooms(frmMain &w, const QString &steps)
{
    for (QChar step : steps) {
        // Any character other than '+' zooms out.
        if (step == '+')
            w.zooAv->trigger();
        else
            w.ZooAr->trigger();
    }
}

void clickItem(frmMain &w, int item)
{
    // Clicks the centre of the item's rectangle in the window's tool bar, using the same itemRect
    // positions a standalone bar has.
    QTest::mouseClick(w.Toolbar1, Qt::LeftButton, {}, Quillstrip::itemRect(item).center());
}

QStringList actionNames(const QMenu *menu)
{
    QStringList names;
    // Each entry reads objectName=text, so one comparison checks names, captions and order
    // together, separators included.
    for (const QAction *a : menu->actions())
        names << a->objectName() + QLatin1Char('=') + a->text();
    return names;
}

QVector<bool> checks(const std::array<QAction *, 6> &items)
{
    QVector<bool> out;
    // Results follow MnuTb order, index 0 to 5.
    for (const QAction *a : items)
        out << a->isChecked();
    return out;
}

} // namespace

class ViewMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The settings store and language folder point into a temporary home, so the tests neither
        // read nor write a real configuration; the Lang folder is made empty.
        QVERIFY(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("prog/Lang"));
        lang::MODTrans::SetProgramFolder(m_home.filePath("prog"));
    }
    void cleanupTestCase() { lang::MODTrans::SetProgramFolder({}); }
    void init()
    {
        // Each test gets its own window, loaded, shown and exposed, so geometry, painting and
        // grabs act as they do on screen.
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // The document lives in the shared state, which outlives the window, and several tests
        // leave it modified.
        core::state().Document.Modified = false;
        m_window.reset();
    }

    // ---- The menu ----

    void menuItemsAndStartingChecks()
    {
        frmMain &w = *m_window;
        const QStringList top = actionNames(w.Affi);
        // The view menu opens with the two look submenus, a separator, the zoom submenu and
        // another separator.
        QCOMPARE(top.mid(0, 5),
                 (QStringList{"Mnutype=Type du menu", QString::fromUtf8("ToolBar=&Type de la barre d'outils"),
                              "sepxp=-", "zoom=Zoom", "sepzoom=-"}));
        QVERIFY(w.Affi->actions()[2]->isSeparator());
        QVERIFY(w.Affi->actions()[4]->isSeparator());
        QCOMPARE(actionNames(w.Mnutype), (QStringList{"mnuxp=&Menu Office Xp", "mnu2003=&Menu Office 2003"}));
        QCOMPARE(actionNames(w.ToolBar),
                 (QStringList{"MnuTb(0)=&Bleu", "MnuTb(1)=Gris", "MnuTb(2)=&Vert", "MnuTb(3)=Visual Studio.net",
                              "MnuTb(4)=&Symantac", QString::fromUtf8("MnuTb(5)=&Détection automatique")}));
        QCOMPARE(actionNames(w.zoom),
                 (QStringList{"zooAv=Zoom Avant (+)", QString::fromUtf8("ZooAr=Zoom Arrière (-)")}));
        // No item in the three submenus carries a keyboard shortcut.
        for (QMenu *m : {w.Mnutype, w.ToolBar, w.zoom})
            for (QAction *a : m->actions())
                QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));

        // At start the gradient look (2003) is checked and in force, and tool bar scheme 0, blue,
        // is the only one checked.
        QVERIFY(!w.mnuxp->isChecked());
        QVERIFY(w.mnu2003->isChecked());
        QCOMPARE(w.ctxHookMenu1->menuLook(), MenuPainter::kLookGradient);
        QCOMPARE(checks(w.MnuTb), (QVector<bool>{true, false, false, false, false, false}));
        QCOMPARE(w.Toolbar1->colorScheme(), 0);
    }

    void menuLook_data()
    {
        QTest::addColumn<QString>("clicks"); // x: mnuxp, 3: mnu2003
        QTest::addColumn<int>("look");
        QTest::newRow("flat") << "x" << 0;
        // Triggering the item already in force keeps its check mark rather than toggling it off.
        QTest::newRow("gradient again, the one in force") << "3" << 1;
        QTest::newRow("flat twice") << "xx" << 0;
        QTest::newRow("flat then gradient") << "x3" << 1;
    }
    void menuLook()
    {
        QFETCH(QString, clicks);
        QFETCH(int, look);
        frmMain &w = *m_window;
        for (QChar c : clicks)
            (c == 'x' ? w.mnuxp : w.mnu2003)->trigger();
        QCOMPARE(w.ctxHookMenu1->menuLook(), look);
        // Exactly one of the two look items is checked, the one matching the look in force.
        QCOMPARE(w.mnuxp->isChecked(), look == 0);
        QCOMPARE(w.mnu2003->isChecked(), look == 1);
    }

    void toolBarColours_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("scheme");
        QTest::newRow("grey") << QList<int>{1} << 1;
        // Choosing a checked scheme again keeps it checked.
        QTest::newRow("grey chosen again keeps its mark") << QList<int>{1, 1} << 1;
        QTest::newRow("blue, the one in force") << QList<int>{0} << 0;
        QTest::newRow("automatic after green") << QList<int>{2, 5} << 5;
        QTest::newRow("each in turn, the last wins") << QList<int>{0, 1, 2, 3, 4} << 4;
    }
    void toolBarColours()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, scheme);
        frmMain &w = *m_window;
        for (int i : clicks)
            w.MnuTb[std::size_t(i)]->trigger();
        // Exactly one scheme item may be checked, the one last triggered.
        QVector<bool> expected(6, false);
        expected[scheme] = true;
        QCOMPARE(checks(w.MnuTb), expected);
        QCOMPARE(w.Toolbar1->colorScheme(), scheme);
    }

    // ---- Zoom ----

    void zoomSteps_data()
    {
        // Starting canvas side, the zoom keys to run, and the side expected afterwards.
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("expected");
        // Zoom in multiplies the side by 1.1 and rounds to the nearest pixel: 256 * 1.1 = 281.6
        // gives 282.
        QTest::newRow("in: 281.6") << 256 << "+" << 282;
        // Zoom out shows 0.8 of the side first, then settles 1.1 larger, 0.88 in all: 256 * 0.8 =
        // 204.8, then 225.28, rounded to 225.
        QTest::newRow("out: 204.8, then 225.28") << 256 << "-" << 225;
        // 225.28 is kept with its fraction: 247.808, not 225 * 1.1 = 247.5.
        QTest::newRow("out then in does not restore") << 256 << "-+" << 248;
        QTest::newRow("in twice from the fraction: 309.76") << 256 << "++" << 310;
        // Two outs: 225.28 * 0.88 = 198.2464, rounded to 198.
        QTest::newRow("out twice: 198.2464") << 256 << "--" << 198;
        QTest::newRow("smallest side stays") << 32 << "-" << 32;
        // The side never drops below 32, one canvas pixel per document pixel: 36 * 0.88 = 31.68
        // gives 32.
        QTest::newRow("out near the smallest: 31.68 floored at 32") << 36 << "-" << 32;
        QTest::newRow("many outs end at one pixel per cell") << 256 << "--------------------" << 32;
        // 32 * 1.1 = 35.2, rounded to 35.
        QTest::newRow("in from the smallest") << 32 << "+" << 35;
        QTest::newRow("largest side stays") << 2048 << "+" << 2048;
        // The side never exceeds 2048: 1900 * 1.1 = 2090 stops at 2048, while 2048 * 0.88 =
        // 1802.24 gives 1802.
        QTest::newRow("in near the largest stops at it") << 1900 << "+" << 2048;
        QTest::newRow("out from the largest") << 2048 << "-" << 1802;
    }
    void zoomSteps()
    {
        QFETCH(int, side);
        QFETCH(QString, steps);
        QFETCH(int, expected);
        frmMain &w = *m_window;
        setCanvasSide(w, side);
        runZooms(w, steps);
        // The origin stays at kCanvasX, kCanvasY, so zooming only resizes the canvas.
        QCOMPARE(w.picIcon->geometry(), QRect(kCanvasX, kCanvasY, expected, expected));
    }

    void zoomOutShowsEightTenthsFirst()
    {
        frmMain &w = *m_window;
        setCanvasSide(w, 256);
        QList<int> painted;
        // Records the canvas width at every paint, so the short-lived 0.8 step is seen as well as
        // the final side.
        connect(w.picIcon, &controls::PictureBox::Paint, this, [&] { painted << w.picIcon->width(); });
        w.ZooAr->trigger();
        // QTRY waits for the settled side of 225; the first paint shows 204.8 rounded to 205.
        QTRY_VERIFY(!painted.isEmpty() && painted.last() == 225);
        QCOMPARE(painted.first(), 205);
    }

    void marqueeAfterZoom_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<Rect>("expected");
        // Cells 8..16 at 256 / 32 = 8: 64..128.
        QTest::newRow("none") << "" << Rect{64, 64, 128, 128};
        // 282 / 32 = 8.8125: 70.5 rounds to 70 (ties to even), 141.
        QTest::newRow("in") << "+" << Rect{70, 70, 141, 141};
        // 225 / 32 = 7.03125: 56.25, 112.5 rounds to 112.
        QTest::newRow("out") << "-" << Rect{56, 56, 112, 112};
    }
    void marqueeAfterZoom()
    {
        QFETCH(QString, steps);
        QFETCH(Rect, expected);
        frmMain &w = *m_window;
        setCanvasSide(w, 256);
        auto &s = core::state();
        // A selection over cells 8 to 16 of the 32-cell picture.
        s.HasSel = true;
        s.SelX1 = s.SelY1 = 8;
        s.SelX2 = s.SelY2 = 16;
        w.RePaint();
        runZooms(w, steps);
        // The selection's canvas rectangle is scaled to the new side; QTRY allows for it being
        // updated after the zoom returns.
        QTRY_COMPARE(s.rcSelCanvas, expected);
        // The picture fills the whole zoomed canvas: the last pixel shows
        // the last cell.
        setPixel(s.Document.hDC, 31, 31, platform::kBlack);
        w.RePaint();
        const Surface &canvas = w.picIcon->surface();
        // The bottom-right pixel of the zoomed canvas shows the document's last pixel, so the
        // picture is stretched over the whole canvas with no unpainted strip.
        QCOMPARE(getPixel(canvas, canvas.width() - 1, canvas.height() - 1), platform::kBlack);
    }

    void resizeAfterZoomGivesTheLayoutSize()
    {
        frmMain &w = *m_window;
        // The height adds the menu bar's height, so the area below the menu is 500 pixels high.
        w.resize(700, 500 + w.menuBar()->height());
        QCoreApplication::processEvents();
        const QRect layout = w.picIcon->geometry();
        // The laid-out side is a whole multiple of 32, so each document pixel gets the same number
        // of canvas pixels.
        QCOMPARE(layout.width() % 32, 0);
        w.zooAv->trigger();
        QVERIFY(w.picIcon->width() > layout.width());
        // A one-pixel resize runs the layout again, which puts back the laid-out geometry in place
        // of the zoomed one.
        w.resize(w.width() + 1, w.height());
        QTRY_COMPARE(w.picIcon->geometry(), layout);
        // The zoom's fraction is forgotten: the next zoom starts from the
        // laid-out side.
        w.zooAv->trigger();
        // The next zoom in is 1.1 times the laid-out side, rounded, with no trace of the earlier
        // zoom.
        QCOMPARE(w.picIcon->width(), int(std::nearbyint(layout.width() * 1.1)));
    }

    // ---- The tool bar ----

    void toolBarItems()
    {
        // 19 items: the 5 separators listed below and 14 buttons.
        QCOMPARE(Quillstrip::kItemCount, 19);
        const QList<int> separators{4, 9, 12, 15, 17};
        int right = 0;
        QList<QImage> pictures;
        for (int item = 1; item <= 19; ++item) {
            const QRect r = Quillstrip::itemRect(item);
            QCOMPARE(Quillstrip::isSeparator(item), separators.contains(item));
            // right holds one past the previous item's right edge, since QRect::right() is
            // inclusive; each item must start at or after it.
            QVERIFY2(r.left() >= right, "items run left to right without overlap");
            right = r.right() + 1;
            // itemAt must map each item's centre back to that item.
            QCOMPARE(Quillstrip::itemAt(r.center()), item);
            if (Quillstrip::isSeparator(item)) {
                QVERIFY(Quillstrip::itemPicture(item).isNull());
                continue;
            }
            QCOMPARE(r.size(), QSize(24, 24));
            const QPixmap pic = Quillstrip::itemPicture(item);
            QVERIFY(!pic.isNull());
            for (const QImage &other : pictures)
                QVERIFY2(other != pic.toImage(), "every button has its own picture");
            pictures << pic.toImage();
        }
        // Each of the 14 buttons has a picture differing from every one seen before it.
        QCOMPARE(pictures.size(), 14);
        // All items fit in 480 pixels, the width given to the standalone bars below.
        QVERIFY(right <= 480);
        // Indices outside 1 to 19 give a null rectangle, and a point past the last item maps to
        // item 0.
        for (int none : {0, 20, -1})
            QVERIFY(Quillstrip::itemRect(none).isNull());
        QCOMPARE(Quillstrip::itemAt(QPoint(right + 5, 10)), 0);
    }

    void toolBarClickEmitsItsNumber_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("emitted"); // 0: nothing
        // A click on a separator is expected to emit nothing; a click on a button emits its own
        // number.
        for (int item = 1; item <= 19; ++item)
            QTest::addRow("item %d", item) << item << (Quillstrip::isSeparator(item) ? 0 : item);
    }
    void toolBarClickEmitsItsNumber()
    {
        QFETCH(int, item);
        QFETCH(int, emitted);
        Quillstrip bar;
        // A bar of its own, 480 wide and kHeight high, wide enough for every item.
        bar.resize(480, Quillstrip::kHeight);
        QSignalSpy spy(&bar, &Quillstrip::ButtonClick);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, Quillstrip::itemRect(item).center());
        if (emitted == 0) {
            QCOMPARE(spy.count(), 0);
        } else {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0).toInt(), emitted);
        }
    }

    void toolBarClickNeedsPressAndReleaseOnOneButton()
    {
        Quillstrip bar;
        bar.resize(480, Quillstrip::kHeight);
        QSignalSpy spy(&bar, &Quillstrip::ButtonClick);
        // Press on item 2 and release on item 3, a right click on item 3, and a left click at x
        // 470 past the last item: none of these emits a click.
        QTest::mousePress(&bar, Qt::LeftButton, {}, Quillstrip::itemRect(2).center());
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, Quillstrip::itemRect(3).center());
        QTest::mouseClick(&bar, Qt::RightButton, {}, Quillstrip::itemRect(3).center());
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(470, 10));
        QCOMPARE(spy.count(), 0);
    }

    void colourSchemes_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("scheme");
        for (int v = 0; v <= 5; ++v)
            QTest::addRow("%d accepted", v) << v << v;
        // Values outside 0 to 5 are refused and leave the scheme at 3.
        QTest::newRow("-1 refused") << -1 << 3;
        QTest::newRow("6 refused") << 6 << 3;
    }
    void colourSchemes()
    {
        QFETCH(int, value);
        QFETCH(int, scheme);
        Quillstrip bar;
        // Starting at 3 rather than at the default lets a refused value show as no change.
        bar.setColorScheme(3);
        bar.setColorScheme(value);
        QCOMPARE(bar.colorScheme(), scheme);
    }

    void colourSchemeValues()
    {
        QPalette pal;
        pal.setColor(QPalette::Light, QColor(1, 2, 3));
        pal.setColor(QPalette::Button, QColor(4, 5, 6));
        pal.setColor(QPalette::Highlight, QColor(0, 0, 200));
        QSet<QRgb> tops, hot;
        for (int i = 0; i < 5; ++i) {
            const auto c = Quillstrip::schemeColours(i, pal);
            // Each set key combines two of the scheme's colours, so schemes differing in either
            // colour give different keys.
            tops.insert(c.top.rgb() ^ c.bottom.rgb() << 1);
            hot.insert(c.hotFill.rgb() ^ c.hotBorder.rgb() << 1);
            // The palette has no say in the fixed schemes.
            QVERIFY(c.top != QColor(1, 2, 3));
        }
        // The five fixed schemes, 0 to 4, have five different background pairs.
        QCOMPARE(tops.size(), 5); // five different backgrounds
        // The automatic scheme takes its top from the palette's Light colour, its bottom from
        // Button and its hot border from Highlight.
        const auto automatic = Quillstrip::schemeColours(Quillstrip::Automatic, pal);
        QCOMPARE(automatic.top, QColor(1, 2, 3));
        QCOMPARE(automatic.bottom, QColor(4, 5, 6));
        QCOMPARE(automatic.hotBorder, QColor(0, 0, 200));

        // The bar is painted with the chosen scheme.
        Quillstrip bar;
        bar.resize(480, Quillstrip::kHeight);
        for (int scheme : {0, 1}) {
            bar.setColorScheme(scheme);
            const QImage shot = bar.grab().toImage();
            const QColor expected = Quillstrip::schemeColours(scheme, bar.palette()).top;
            // The gradient starts at the scheme's top colour, give or take
            // the half row it has already run.
            const QColor seen(shot.pixel(470, 0));
            QVERIFY2(std::abs(seen.red() - expected.red()) <= 4 && std::abs(seen.green() - expected.green()) <= 4 &&
                         std::abs(seen.blue() - expected.blue()) <= 4,
                     qPrintable(seen.name() + " / " + expected.name()));
        }
    }

    // ---- The tool bar's commands ----

    void undoButtonRestoresTheBackup()
    {
        frmMain &w = *m_window;
        auto &s = core::state();
        // The backup comes first so item 8 has a picture to restore; afterwards the black pixel is
        // gone, undo is off with its edit menu item disabled, and the document counts as modified.
        w.CreateBackup();
        setPixel(s.Document.hDC, 3, 4, platform::kBlack);
        clickItem(w, 8);
        QCOMPARE(getPixel(s.Document.hDC, 3, 4), platform::kWhite);
        QVERIFY(!s.CanUndo);
        QVERIFY(!w.mnuEdit0->isEnabled());
        QVERIFY(s.Document.Modified);
    }

    void toolBarCommands_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("effect");
        // The effect column names what is checked: "white", "copied", "cut", "pasted", "nothing",
        // or otherwise the expected canvas side.
        QTest::newRow("new picture") << 1 << "white";
        QTest::newRow("copy") << 5 << "copied";
        QTest::newRow("cut") << 6 << "cut";
        QTest::newRow("paste") << 7 << "pasted";
        QTest::newRow("zoom in") << 13 << "282";
        QTest::newRow("zoom out") << 14 << "225";
        for (int item : {4, 9, 12, 15, 17})
            QTest::addRow("separator %d", item) << item << "nothing";
        for (int item : {0, 20, -3})
            QTest::addRow("no item %d", item) << item << "nothing";
    }
    void toolBarCommands()
    {
        QFETCH(int, item);
        QFETCH(QString, effect);
        frmMain &w = *m_window;
        auto &s = core::state();
        // A 256-pixel side, so the zoom items give 282 and 225 as in zoomSteps.
        setCanvasSide(w, 256);
        // The clipboard is emptied so copy and cut are judged only by what they put there.
        QGuiApplication::clipboard()->setImage(QImage());
        setPixel(s.Document.hDC, 2, 2, platform::kBlack);
        if (effect == "pasted") {
            QImage red(2, 2, QImage::Format_RGB32);
            red.fill(QColor(255, 0, 0));
            QGuiApplication::clipboard()->setImage(red);
        }
        const QImage before = s.Document.hDC.constImage().copy();

        // Items 1 to 19 are clicked on the bar; other numbers have no rectangle, so they go
        // straight to the click handler.
        if (item >= 1 && item <= 19)
            clickItem(w, item);
        else
            w.Toolbar1_ButtonClick(item);

        const Colour at22 = getPixel(s.Document.hDC, 2, 2);
        if (effect == "white") {
            // A new picture is all white and not marked modified.
            QCOMPARE(at22, platform::kWhite);
            QVERIFY(!s.Document.Modified);
        } else if (effect == "copied") {
            const QImage copy = QGuiApplication::clipboard()->image();
            // Copy puts the whole 32 by 32 picture on the clipboard and leaves the document as it
            // was.
            QCOMPARE(copy.size(), QSize(32, 32));
            QCOMPARE(QColor(copy.pixel(2, 2)), QColor(Qt::black));
            QCOMPARE(at22, platform::kBlack);
        } else if (effect == "cut") {
            QCOMPARE(QColor(QGuiApplication::clipboard()->image().pixel(2, 2)), QColor(Qt::black));
            QCOMPARE(at22, platform::kWhite);
            QVERIFY(s.Document.Modified);
        } else if (effect == "pasted") {
            // The 2 by 2 paste covers pixel 1,1 but not 2,2, which stays black.
            QCOMPARE(getPixel(s.Document.hDC, 1, 1), platform::rgb(255, 0, 0));
            QCOMPARE(at22, platform::kBlack);
        } else if (effect == "nothing") {
            // Separators and numbers outside 1 to 19 leave the picture, canvas size and modified
            // flag unchanged.
            QCOMPARE(s.Document.hDC.constImage(), before);
            QCOMPARE(w.picIcon->size(), QSize(256, 256));
            QVERIFY(!s.Document.Modified);
        } else {
            // The remaining rows expect the canvas side given in the effect column.
            QCOMPARE(w.picIcon->size(), QSize(effect.toInt(), effect.toInt()));
        }
    }

    void toolBarFileDialogs_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("title");
        QTest::newRow("open") << 2 << "Velqor Glyphsmith - Open an Icon";
        QTest::newRow("save, no file name yet") << 3 << "Sauvez Icon ...";
    }
    void toolBarFileDialogs()
    {
        QFETCH(int, item);
        QFETCH(QString, title);
        frmMain &w = *m_window;
        // The script answers the next file dialog with an empty name and records its title.
        ModalScript script;
        QString seen;
        script.fileDialog(QString(), &seen);
        clickItem(w, item);
        QTRY_VERIFY(script.done());
        QCOMPARE(seen, title);
    }

    // The commands that replace the picture ask first; cancelling the
    // question leaves everything as it was.
    void toolBarCommandsThatAskFirst_data()
    {
        QTest::addColumn<int>("item");
        QTest::newRow("new picture") << 1;
        QTest::newRow("open") << 2;
        QTest::newRow("import a picture") << 10;
        QTest::newRow("extract an icon") << 11;
    }
    void toolBarCommandsThatAskFirst()
    {
        QFETCH(int, item);
        frmMain &w = *m_window;
        auto &s = core::state();
        setPixel(s.Document.hDC, 2, 2, platform::kBlack);
        // With the document marked modified, these commands must ask before replacing the picture.
        s.Document.Modified = true;
        const QImage before = s.Document.hDC.constImage().copy();
        ModalScript script;
        QString title;
        // The script answers the question with Cancel and records its title.
        script.messageBox(QMessageBox::Cancel, nullptr, nullptr, &title);
        clickItem(w, item);
        QTRY_VERIFY(script.done());
        QCOMPARE(title, QString("Velqor Glyphsmith"));
        QCOMPARE(s.Document.hDC.constImage(), before);
        QVERIFY(s.Document.Modified);
        // No other window was left open.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(top == &w || !top->isVisible() || qobject_cast<QMenu *>(top), qPrintable(top->objectName()));
    }

    // ---- The menu looks ----

    void menuLooksPaintDifferently()
    {
        QMenuBar bar;
        QMenu *menu = bar.addMenu("M");
        menu->addAction("one");
        // The painter gives the bar and its existing menu its own style.
        MenuPainter painter(&bar);
        QCOMPARE(menu->style(), painter.style());
        QCOMPARE(bar.style(), painter.style());

        // A submenu made later takes the look too.
        QMenu *later = menu->addMenu("later");
        later->addAction("two");
        QCOMPARE(later->style(), painter.style());

        QImage looks[2];
        for (int look : {0, 1}) {
            // Each look is set in turn and the same menu grabbed at the same size, so the two
            // images can be compared pixel for pixel.
            painter.setMenuLook(look);
            QCOMPARE(painter.menuLook(), look);
            menu->adjustSize();
            looks[look] = menu->grab().toImage();
        }
        QCOMPARE(looks[0].size(), looks[1].size());
        QVERIFY(looks[0] != looks[1]);
        // The gutter at the left of an item has the look's colour.
        const QPoint gutter(6, looks[1].height() / 2);
        // Only look 0's gutter colour is compared with its table.
        QCOMPARE(QColor(looks[0].pixel(gutter)), MenuLookStyle::colours(0).gutterLeft);

        // Look 7 is not one of the two looks; menuLook reads 1 afterwards.
        painter.setMenuLook(7);
        QCOMPARE(painter.menuLook(), 1);
    }

    void menuPainterLeavesNoStyleBehind()
    {
        QMenuBar bar;
        QMenu *menu = bar.addMenu("M");
        {
            // Inside this scope the painter's style is on the menu; once it is destroyed, bar and
            // menu fall back to the application style and the menu still paints.
            MenuPainter painter(&bar);
            QCOMPARE(menu->style(), painter.style());
        }
        QCOMPARE(menu->style(), QApplication::style());
        QCOMPARE(bar.style(), QApplication::style());
        menu->adjustSize();
        QVERIFY(!menu->grab().isNull());
    }

private:
    // The temporary home holding config and prog is deleted when the test object is destroyed.
    QTemporaryDir m_home;
    std::unique_ptr<frmMain> m_window;
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ViewMenuTest)
#include "view_menu_test.moc"
