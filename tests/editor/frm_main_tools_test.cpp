// The tool buttons, the "&Outils" menu, the option panels and the canvas,
// driven through real mouse and key events on the main window.

#include "editor/frm_main.h"

#include <QAction>
#include <QtTest>

using editor::frmMain;
using namespace platform::gdi;

// Each test gets a fresh main window from init: built, loaded with Form_Load before it is shown,
// waited on until exposed, and given a 256-pixel square canvas; cleanup destroys it.
class FrmMainToolsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // On this 256-pixel canvas the other tests expect eight pixels per cell: for example, the
        // press at (100, 100) lands on cell (12, 12), since 100 / 8 = 12.
        setCanvasSide(256);
    }
    void cleanup() { m_window.reset(); }

    // Each row gives a pixel column on a 271-pixel canvas and the one cell that must turn black.
    // The boundary between cells 0 and 1 lies between x 8 and 9, and the last pixel column still
    // maps to cell 31.
    void pressSetsCell_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("cell");
        QTest::newRow("x 8") << 8 << 0;
        QTest::newRow("x 9") << 9 << 1;
        QTest::newRow("x 270") << 270 << 31;
    }
    void pressSetsCell()
    {
        QFETCH(int, x);
        QFETCH(int, cell);
        frmMain &w = *m_window;
        setCanvasSide(271);
        // Tool 4 draws: a left click blackens the cell under the pointer.
        w.optTool_Click(4);
        QTest::mouseClick(w.picIcon, Qt::LeftButton, {}, QPoint(x, 10));
        const Surface &doc = core::state().Document.hDC;
        // The press at y 10 lands in row 1; exactly one of that row's 32 cells may be black and
        // all the others stay white.
        for (int cx = 0; cx < 32; ++cx)
            QCOMPARE(getPixel(doc, cx, 1), cx == cell ? platform::kBlack : platform::kWhite);
        QVERIFY(core::state().Document.Modified);
    }

    // A middle press and release must leave the picture white, the document unmodified and
    // mnuEdit0 (the item that undoes, as the undo test shows) disabled.
    void middlePressChangesNothing()
    {
        frmMain &w = *m_window;
        w.optTool_Click(4);
        QTest::mousePress(w.picIcon, Qt::MiddleButton, {}, QPoint(20, 20));
        QTest::mouseRelease(w.picIcon, Qt::MiddleButton, {}, QPoint(20, 20));
        QVERIFY(!core::state().Document.Modified);
        QVERIFY(!w.mnuEdit0->isEnabled());
        QCOMPARE(getPixel(core::state().Document.hDC, 2, 2), platform::kWhite);
    }

    void readoutOverWhite()
    {
        frmMain &w = *m_window;
        // RePaint first, so that the readout has the drawn picture under the pointer.
        w.RePaint();
        // A plain move with no button held is sent straight to the canvas; the status line then
        // reads the colour of the white pixel under it.
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), w.picIcon->mapToGlobal(QPointF(40, 40)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.picIcon, &move);
        QCOMPARE(w.lblStatus->text(), QString("RGB: 255 255 255"));
    }

    void undoAfterPencil()
    {
        frmMain &w = *m_window;
        w.optTool_Click(4);
        // A right click comes first; the left click at (100, 100) then blackens cell (12, 12).
        QTest::mouseClick(w.picIcon, Qt::RightButton, {}, QPoint(20, 20));
        QTest::mouseClick(w.picIcon, Qt::LeftButton, {}, QPoint(100, 100));
        auto &doc = core::state().Document.hDC;
        QCOMPARE(getPixel(doc, 12, 12), platform::kBlack);
        QVERIFY(w.mnuEdit0->isEnabled());
        // One undo restores both the document and what picIcon shows, and leaves nothing more to
        // undo.
        w.mnuEdit0->trigger();
        QCOMPARE(getPixel(doc, 12, 12), platform::kWhite);
        QVERIFY(!w.mnuEdit0->isEnabled());
        // The canvas shows the restored picture.
        QCOMPARE(getPixel(w.picIcon->surface(), 100, 100), platform::kWhite);
    }

    void selectionKeys()
    {
        frmMain &w = *m_window;
        auto &s = core::state();
        // The whole document is black, so every cleared cell shows as white.
        fillRect(s.Document.hDC, s.Document.hDC.rect(), Brush::solid(platform::kBlack));
        w.optTool_Click(0);
        QTest::mousePress(w.picIcon, Qt::LeftButton, {}, QPoint(20, 20));
        // The drag needs a move with the left button held between press and release;
        // QTest::mouseMove would not carry the held button.
        sendMove(w, Qt::LeftButton, QPoint(44, 36));
        QTest::mouseRelease(w.picIcon, Qt::LeftButton, {}, QPoint(44, 36));
        // A drag from pixel (20, 20) to (44, 36) covers cells 2..5 by 2..4. The stored end corner
        // is one past the last cell, giving (6, 5); the Delete checks below bear this out.
        QCOMPARE((QList<int>{s.SelX1, s.SelY1, s.SelX2, s.SelY2}), (QList<int>{2, 2, 6, 5}));
        // Cleared so that Delete alone has to mark the document modified.
        s.Document.Modified = false;

        QTest::keyClick(w.picIcon, Qt::Key_Delete);
        QCOMPARE(getPixel(s.Document.hDC, 2, 2), platform::kWhite);
        QCOMPARE(getPixel(s.Document.hDC, 5, 4), platform::kWhite);
        QCOMPARE(getPixel(s.Document.hDC, 6, 4), platform::kBlack);
        // Delete clears the selected cells but keeps the selection; Escape sets Cancelled and
        // drops it.
        QVERIFY(s.HasSel);
        QVERIFY(s.Document.Modified);

        QTest::keyClick(w.picIcon, Qt::Key_Escape);
        QVERIFY(s.Cancelled);
        QVERIFY(!s.HasSel);
    }

    void toolChoice_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<QString>("panel");
        // The option panel each tool shows, by tool number; "" means none. Tools 9, 10 and 11
        // share picTool9, and picTool8 is expected to stay hidden for every tool.
        const char *panels[12] = {"", "picTool1", "", "", "", "picTool5", "picTool6", "", "", "picTool9", "picTool9", "picTool9"};
        for (int menu = 0; menu < 2; ++menu)
            for (int tool = 0; tool < 12; ++tool)
                QTest::addRow("%s %d", menu ? "menu" : "button", tool) << tool << bool(menu) << QString(panels[tool]);
    }
    void toolChoice()
    {
        QFETCH(int, tool);
        QFETCH(bool, byMenu);
        QFETCH(QString, panel);
        frmMain &w = *m_window;
        // Start from another tool so every panel has to change.
        w.optTool_Click(tool == 6 ? 5 : 6);
        if (byMenu)
            w.MnuTool[std::size_t(tool)]->trigger();
        else
            QTest::mouseClick(w.optTool[std::size_t(tool)], Qt::LeftButton);
        QCOMPARE(core::state().CurrentTool, tool);
        for (int i = 0; i < 12; ++i) {
            // Exactly one menu item is checked and one button pressed: the chosen tool's.
            QCOMPARE(w.MnuTool[std::size_t(i)]->isChecked(), i == tool);
            QCOMPARE(w.optTool[std::size_t(i)]->pressed(), i == tool);
        }
        for (controls::PictureBox *p : {w.picTool1, w.picTool5, w.picTool6, w.picTool8, w.picTool9})
            QCOMPARE(p->isVisible(), p->objectName() == panel);
    }

    void choosingToolKeepsOrDropsSelection()
    {
        frmMain &w = *m_window;
        auto &s = core::state();
        // A selection is set by hand. Choosing tool 0 keeps it, and choosing tool 4 drops it.
        s.HasSel = true;
        s.SelX1 = 1;
        s.SelY1 = 1;
        s.SelX2 = 3;
        s.SelY2 = 3;
        w.optTool_Click(0);
        QVERIFY(s.HasSel);
        w.optTool_Click(4);
        QVERIFY(!s.HasSel);
    }

    void panelsStartOnFirstChoice()
    {
        frmMain &w = *m_window;
        const auto &s = core::state();
        // Every panel setting starts at its first choice, 0.
        QCOMPARE(s.EraserSize, 0);
        QCOMPARE(s.BrushShape, 0);
        QCOMPARE(s.SpraySize, 0);
        QCOMPARE(s.LineWidth, 0);
        QCOMPARE(s.RectStyle, 0);
        // The first cell is inverted, the second is not.
        const QImage before = w.picTool1->surface().constImage().copy();
        // A press at y 20 moves the highlight to the second cell. Pixels in both cells change, and
        // the eraser size becomes 1.
        w.picTool1_MouseDown(1, 0, 0, 20);
        const QImage after = w.picTool1->surface().constImage();
        QVERIFY(before.pixel(1, 1) != after.pixel(1, 1));
        QVERIFY(before.pixel(1, 20) != after.pixel(1, 20));
        QCOMPARE(s.EraserSize, 1);
        // 43 by 68 pixels; the test below uses y 67, the bottom border row.
        QCOMPARE(w.picTool1->size(), QSize(43, 68));
    }

    void panelPresses()
    {
        frmMain &w = *m_window;
        auto &s = core::state();
        w.optTool_Click(5);
        // The panel has a 1-pixel border: the press lands on inner pixel (39, 65), which chooses
        // brush shape 11.
        QTest::mouseClick(w.picTool5, Qt::LeftButton, {}, QPoint(40, 66)); // inner (39, 65)
        QCOMPARE(s.BrushShape, 11);
        // A right click on picTool5 chooses nothing.
        QTest::mouseClick(w.picTool5, Qt::RightButton, {}, QPoint(2, 2));
        QCOMPARE(s.BrushShape, 11);
        // The bottom border pixel still gives the last row.
        w.optTool_Click(1);
        QTest::mouseClick(w.picTool1, Qt::LeftButton, {}, QPoint(10, 67));
        QCOMPARE(s.EraserSize, 3);
        // Each shape tool keeps its own style; every button chooses.
        w.optTool_Click(10);
        // On the ellipse panel a right click also chooses: style 2 goes to EllipseStyle only, and
        // RectStyle keeps its own value.
        QTest::mouseClick(w.picTool9, Qt::RightButton, {}, QPoint(10, 60));
        QCOMPARE(s.EllipseStyle, 2);
        QCOMPARE(s.RectStyle, 0);
    }

private:
    void setCanvasSide(int side)
    {
        // processEvents lets the window handle the resize before any drawing or clicking relies on
        // the new size.
        m_window->picIcon->setGeometry(64, 25, side, side);
        QCoreApplication::processEvents();
    }
    static void sendMove(frmMain &w, Qt::MouseButtons held, QPoint at)
    {
        // As in real moves, the event's own button is NoButton, and the buttons being held go in
        // the buttons field.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), w.picIcon->mapToGlobal(QPointF(at)), Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w.picIcon, &move);
    }

    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(FrmMainToolsTest)
#include "frm_main_tools_test.moc"
