// The main window's spine: layout, minimum size, new picture, undo and
// the selection marquee.

#include "editor/colour_model.h"
#include "editor/frm_main.h"
#include "platform/controls/placed.h"

#include "editor/canvas_input.h"

#include <QMenuBar>
#include <QtTest>

using editor::frmMain;
using namespace platform::gdi;

namespace {

// resize sets the whole window, menu bar included, so its height is added; processEvents lets the
// layout run; the comparison fails if a minimum size stopped the resize.
void setClientSize(frmMain &w, int width, int height)
{
    w.resize(width, height + w.menuBar()->height());
    QCoreApplication::processEvents();
    QCOMPARE(w.client->size(), QSize(width, height));
}

// Places the canvas directly, bypassing the layout, so cells have an exact size: 256 / 32 gives 8
// canvas pixels a cell.
void setCanvasSide(frmMain &w, int side)
{
    w.picIcon->setGeometry(64, 25, side, side);
    QCoreApplication::processEvents();
}

} // namespace

class FrmMainTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A fresh window and Form_Load for each test: newPictureIsWhite checks the shared state as
        // Form_Load leaves it.
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void layout_data()
    {
        // Client widths as with the design's 64-pixel tool panel; the panel
        // is wider when its texts need it, and the client with it.
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("clientHeight");
        QTest::addColumn<int>("side");
        // The room is counted from the tool bar's bottom edge, 29.
        QTest::newRow("height limits, 2 pixels kept") << 700 << 500 << 384;
        // Room = 610 − 29 − 69 = 512, exactly 16 cells of 32; at 609 it is 511 and the side drops
        // to the next multiple of 32, 480.
        QTest::newRow("room equals side: nothing taken off") << 621 << 610 << 512;
        QTest::newRow("one pixel less height") << 621 << 609 << 480;
        QTest::newRow("width limits") << 600 << 900 << 480;
    }
    void layout()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, clientHeight);
        QFETCH(int, side);
        frmMain &w = *m_window;
        // The panel's width: its design 64 pixels at the scale its texts need.
        const int panel = controls::scaledRect(QRect(0, 0, 64, 1), controls::designScale(w.picLeft)).width();
        QVERIFY(panel >= 64);
        // Widening the client by the panel's growth keeps each row's room for the canvas as in the
        // design.
        clientWidth += panel - 64;
        setClientSize(w, clientWidth, clientHeight);
        QCOMPARE(w.picIcon->geometry(), QRect(panel, 29, side, side));
        // The right-hand controls and the tool bar are placed from the window's outer width, not
        // the client's.
        const int wout = w.frameGeometry().width();
        QCOMPARE(w.picSmallIcon->x(), wout - 51);
        QCOMPARE(w.imgMaximize->x(), wout - 12 - 12);
        QCOMPARE(w.Toolbar1->width(), wout);
        // The status bar is 21 tall, the colour bar 48 above it, hence the 69 taken off the left
        // panel and off the canvas's room.
        QCOMPARE(w.picStatus->geometry(), QRect(0, clientHeight - 21, clientWidth, 21));
        QCOMPARE(w.picColors->geometry(), QRect(0, clientHeight - 69, clientWidth, 48));
        QCOMPARE(w.picLeft->geometry(), QRect(0, 0, panel, clientHeight - 69));
    }

    void canvasMeetsNeitherBar_data()
    {
        QTest::addColumn<int>("clientWidth"); // 0: the smallest the window allows
        QTest::addColumn<int>("clientHeight");
        // A 1 x 1 resize, so the window's minimum size decides the client size.
        QTest::newRow("minimum") << 0 << 0;
        QTest::newRow("525 x 485") << 525 << 485;
        QTest::newRow("700 x 500") << 700 << 500;
        QTest::newRow("550 x 420") << 550 << 420;
        QTest::newRow("640 x 480") << 640 << 480;
        QTest::newRow("621 x 581") << 621 << 581;
        QTest::newRow("800 x 600") << 800 << 600;
        QTest::newRow("1024 x 768") << 1024 << 768;
        QTest::newRow("1280 x 720") << 1280 << 720;
        QTest::newRow("1280 x 1000") << 1280 << 1000;
    }
    // Every picture row and column can be seen and drawn: the canvas starts
    // below the tool bar, ends above the colour bar, and each cell covers
    // whole canvas pixels.
    void canvasMeetsNeitherBar()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, clientHeight);
        frmMain &w = *m_window;
        if (clientWidth == 0) {
            w.resize(1, 1);
            QCoreApplication::processEvents();
        } else {
            setClientSize(w, clientWidth, clientHeight);
        }
        const QRect canvas = w.picIcon->geometry();
        QVERIFY(canvas.width() > 0);
        QCOMPARE(canvas.height(), canvas.width());
        // A side that is a multiple of 32 gives each cell the same whole number of canvas pixels.
        QCOMPARE(canvas.width() % 32, 0);
        QCOMPARE(canvas.left(), w.picLeft->width());
        QVERIFY2(!canvas.intersects(w.Toolbar1->geometry()), qPrintable(QString::number(canvas.top())));
        QVERIFY2(!canvas.intersects(w.picColors->geometry()), qPrintable(QString::number(canvas.bottom())));
        QVERIFY(w.client->rect().contains(canvas));
    }

    // At a client area of 525 x 485 a press where the bottom picture row is
    // drawn reaches the canvas and draws there.
    void bottomRowTakesAClick()
    {
        frmMain &w = *m_window;
        setClientSize(w, 525, 485);
        // Tool 4 is expected to draw with the left colour, black, as the checks below require.
        QTest::mouseClick(w.optTool[4], Qt::LeftButton);
        const QRect canvas = w.picIcon->geometry();
        const int cell = canvas.width() / 32;
        // The centre of cell (5, 31) in client coordinates; childAt finds whichever widget is on
        // top there, so a bar overlapping the canvas would take the click instead.
        const QPoint at = canvas.topLeft() + QPoint(5 * cell + cell / 2, 31 * cell + cell / 2);
        QWidget *under = w.client->childAt(at);
        QVERIFY(under);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(w.client, at));
        const Surface &doc = core::state().Document.hDC;
        QCOMPARE(getPixel(doc, 5, 31), platform::kBlack);
        QCOMPARE(w.Colours->left(), platform::kBlack);
    }

    void layoutKeepsCanvasWhenNoRoom()
    {
        frmMain &w = *m_window;
        setClientSize(w, 700, 500);
        const QRect before = w.picIcon->geometry();
        // Shrinking the client below the bars gives a negative side.
        w.setMinimumSize(0, 0);
        w.client->resize(100, 60);
        w.Form_Resize();
        QCOMPARE(w.picIcon->geometry(), before);
    }

    void minimumSize()
    {
        frmMain &w = *m_window;
        // Asks for less than the minimum; the window must still be at least 500 x 400 with its
        // frame.
        w.resize(300, 200);
        QCoreApplication::processEvents();
        QVERIFY(w.frameGeometry().width() >= 500);
        QVERIFY(w.frameGeometry().height() >= 400);
    }

    void maximisingHidesTheGrip()
    {
        frmMain &w = *m_window;
        QVERIFY(w.imgMaximize->isVisible());
        w.showMaximized();
        // Waits, because the change of window state arrives through the event loop.
        QTRY_VERIFY(!w.imgMaximize->isVisible());
        w.showNormal();
        QTRY_VERIFY(w.imgMaximize->isVisible());
    }

    void newPictureIsWhite()
    {
        // After Form_Load the document is a new white 32 x 32 picture, unnamed and unmodified,
        // with undo disabled.
        const auto &doc = core::state().Document;
        QCOMPARE(doc.Width, 32);
        QCOMPARE(doc.Height, 32);
        QVERIFY(!doc.Modified);
        QVERIFY(doc.FileName.isEmpty());
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(doc.hDC, x, y), platform::kWhite);
        QVERIFY(!m_window->mnuEdit0->isEnabled());
    }

    void repaintShowsTheDocument()
    {
        frmMain &w = *m_window;
        setCanvasSide(w, 256);
        auto &doc = core::state().Document.hDC;
        setPixel(doc, 3, 5, platform::rgb(10, 20, 30));
        w.RePaint();
        // Cell (3, 5) covers canvas pixels 24..31 x 40..47.
        QCOMPARE(getPixel(w.picIcon->surface(), 24, 40), platform::rgb(10, 20, 30));
        QCOMPARE(getPixel(w.picIcon->surface(), 31, 47), platform::rgb(10, 20, 30));
        // Column 32 is the first pixel of cell 4, so the colour stops at 31.
        QCOMPARE(getPixel(w.picIcon->surface(), 32, 47), platform::kWhite);
        // The small icon shows the picture at one pixel a cell.
        QCOMPARE(getPixel(w.picSmallIcon->surface(), 3, 5), platform::rgb(10, 20, 30));
    }

    void undoRoundTrip()
    {
        frmMain &w = *m_window;
        auto &s = core::state();
        // The backup taken here is of the white picture, so the undo below must bring back white
        // everywhere.
        w.CreateBackup();
        QVERIFY(s.CanUndo);
        QVERIFY(w.mnuEdit0->isEnabled());
        setPixel(s.Document.hDC, 0, 0, platform::kBlack);
        fillRect(s.Document.hDC, {10, 10, 20, 20}, Brush::solid(platform::rgb(0, 0, 255)));

        // Undo through the menu item: it uses the backup up, disables itself and marks the
        // document modified, since the picture changed.
        w.mnuEdit0->trigger();
        QVERIFY(!s.CanUndo);
        QVERIFY(!w.mnuEdit0->isEnabled());
        QVERIFY(s.Document.Modified);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), platform::kWhite);

        // A second undo restores nothing.
        setPixel(s.Document.hDC, 1, 1, platform::kBlack);
        // Called directly with no backup left, it must leave the black pixel.
        w.RestoreBackup();
        QCOMPARE(getPixel(s.Document.hDC, 1, 1), platform::kBlack);
    }

    void marquee()
    {
        frmMain &w = *m_window;
        setCanvasSide(w, 256);
        auto &s = core::state();
        s.HasSel = true;
        s.SelX1 = 2;
        s.SelY1 = 3;
        s.SelX2 = 10;
        s.SelY2 = 7;
        w.RePaint();
        // Each corner is its cell times 8: 2 → 16, 3 → 24, 10 → 80, 7 → 56; the far corner is at
        // SelX2 and SelY2, not one cell past them.
        QCOMPARE(s.rcSelCanvas, (Rect{16, 24, 80, 56}));
        const Surface &canvas = w.picIcon->surface();
        // Dotted and inverted over white: the corner is black, its
        // neighbour along the top edge white again.
        QCOMPARE(getPixel(canvas, 16, 24), platform::kBlack);
        QCOMPARE(getPixel(canvas, 17, 24), platform::kWhite);
        QCOMPARE(getPixel(canvas, 80, 24), platform::kBlack);
        // Nothing inside.
        QCOMPARE(getPixel(canvas, 40, 40), platform::kWhite);

        // A second repaint shows the marquee once, not inverted away.
        const QImage first = canvas.constImage().copy();
        // The canvas must match: each RePaint draws from the document, so the inverted marquee
        // isn't inverted back.
        w.RePaint();
        QCOMPARE(canvas.constImage(), first);

        // While a block is moved the marquee is not drawn.
        s.MovingSel = true;
        w.RePaint();
        QCOMPARE(getPixel(canvas, 16, 24), platform::kWhite);
        s.MovingSel = false;

        // Ending the selection clears the flag, the canvas rectangle and the coordinates.
        w.DestroyMask();
        QVERIFY(!s.HasSel);
        QCOMPARE(s.rcSelCanvas, Rect{});
        QCOMPARE(s.SelX2, 0);
    }

    void marqueeAtFractionalCellSize()
    {
        frmMain &w = *m_window;
        // 281 / 32 = 8.78125 a cell, not whole, so the marquee's corners are rounded to the
        // nearest pixel.
        setCanvasSide(w, 281);
        auto &s = core::state();
        s.HasSel = true;
        s.SelX1 = 1;
        s.SelY1 = 2;
        s.SelX2 = 31;
        s.SelY2 = 4;
        w.RePaint();
        // c = 8.78125: 8.78125, 17.5625, 272.21875, 35.125.
        QCOMPARE(s.rcSelCanvas, (Rect{9, 18, 272, 35}));
    }

    void arrangeMask_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("reversed") << QList<int>{10, 7, 2, 3} << QList<int>{2, 3, 10, 7};
        QTest::newRow("ordered") << QList<int>{2, 3, 10, 7} << QList<int>{2, 3, 10, 7};
        // Corners are put in order, then held to 0..32: X −3, 5 → 0, 5; Y 40, −1 → −1, 40 → 0, 32.
        QTest::newRow("outside the picture") << QList<int>{-3, 40, 5, -1} << QList<int>{0, 0, 5, 32};
    }
    void arrangeMask()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        auto &s = core::state();
        s.SelX1 = before[0];
        s.SelY1 = before[1];
        s.SelX2 = before[2];
        s.SelY2 = before[3];
        m_window->ArrangeMask();
        QCOMPARE((QList<int>{s.SelX1, s.SelY1, s.SelX2, s.SelY2}), after);
    }

    void drawMaskWithoutSelectionKeepsRect()
    {
        // init leaves no selection, so DrawMask has nothing to draw and must leave the rectangle
        // as it was.
        auto &s = core::state();
        s.rcSelCanvas = {1, 2, 3, 4};
        m_window->DrawMask();
        QCOMPARE(s.rcSelCanvas, (Rect{1, 2, 3, 4}));
    }

    void movingOverBareWindowClearsStatus()
    {
        frmMain &w = *m_window;
        w.lblStatus->setText("RGB: 1 2 3");
        // A move over the client itself, away from the canvas, must clear the colour read-out in
        // the status label.
        QMouseEvent move(QEvent::MouseMove, QPointF(600, 100), QPointF(600, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.client, &move);
        QVERIFY(w.lblStatus->text().isEmpty());
    }

    void closingReleasesEverything()
    {
        frmMain &w = *m_window;
        // Gives the backup surface something to release; the document is still unmodified, so
        // close() goes through without asking.
        w.CreateBackup();
        w.tmrPoints->start();
        QVERIFY(w.close());
        QVERIFY(!w.tmrPoints->isActive());
        QVERIFY(core::state().Document.hDC.isNull());
        QVERIFY(core::state().hdcBackup.isNull());
    }

    // Destroying the active window deactivates it and moves the focus off
    // the canvas; by then the window's own part is gone, so its canvas
    // input must no longer be listening.
    void canvasInputIsDetachedBeforeTheWindowGoesAway()
    {
        // Active and focused on the canvas, the window gets deactivation and focus-out events
        // while it is destroyed.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->picIcon->setFocus();
        LateEvents late(m_window.get(), m_window->Canvas);
        m_window.reset();
        // Late events did arrive, so reachedInput at zero means the canvas input was gone before
        // any of them.
        QVERIFY(late.seen > 0);
        QCOMPARE(late.reachedInput, 0);
    }

private:
    // Counts the events that reach the window or its canvas after the
    // window started going away, and those of them while its canvas input
    // still existed.
    class LateEvents : public QObject {
    public:
        // m_input is a QPointer and goes null when the canvas input is destroyed; m_window is
        // cleared on destroyed so a later object at the same address isn't counted.
        LateEvents(frmMain *window, QObject *input)
            : m_window(window), m_canvas(window->picIcon), m_input(input)
        {
            QObject::connect(window, &QObject::destroyed, this, [this] { m_window = nullptr; });
            qApp->installEventFilter(this);
        }
        ~LateEvents() override { qApp->removeEventFilter(this); }
        int seen = 0;
        int reachedInput = 0;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            const bool ours = watched == m_window || watched == m_canvas;
            // frmMain::instance() returning null marks the point where the window's own part is
            // already gone.
            const bool late = ours && frmMain::instance() == nullptr;
            if (late && (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::FocusOut
                         || event->type() == QEvent::Hide)) {
                ++seen;
                if (m_input)
                    ++reachedInput;
            }
            // Only counts: every event goes on to its target.
            return false;
        }

    private:
        QObject *m_window;
        QObject *m_canvas;
        QPointer<QObject> m_input;
    };

    // Held by pointer so a test can destroy the window at a chosen moment.
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(FrmMainTest)
#include "frm_main_test.moc"
