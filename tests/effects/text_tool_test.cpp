// The text tool in the main window: a press on the canvas opens the text
// dialog at the pressed cell, applying writes into the picture, and the
// edit menu's undo takes everything back to the picture of the press.

#include "core/editor_state.h"
#include "editor/canvas_input.h"
#include "editor/colour_model.h"
#include "editor/frm_main.h"
#include "effects/frm_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using editor::frmMain;
using effects::frmText;
using namespace platform::gdi;
using platform::rgb;

namespace {

// Snapshots the 32 x 32 picture into a new surface with a SRCCOPY blit, so later drawing on the
// document leaves the snapshot as it was.
Surface copyOf(const Surface &s)
{
    Surface c(32, 32);
    bitBlt(c, 0, 0, 32, 32, s, 0, 0, SRCCOPY);
    return c;
}

// Counts the cells of the 32 x 32 picture whose colours differ; 0 means the two pictures match
// everywhere.
int changedPixels(const Surface &a, const Surface &b)
{
    int n = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            n += getPixel(a, x, y) != getPixel(b, x, y) ? 1 : 0;
    return n;
}

} // namespace

class TextToolTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a new window, and cleanup destroys it, so no dialog or window state
        // carries over from one test to the next.
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->resize(700, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        core::state().CurrentTool = 7;
    }
    void cleanup() { m_window.reset(); }

    void rightClickOpensDialogAndUndoTakesAllBack()
    {
        frmMain &w = *m_window;
        const auto text = rgb(0, 0, 200);
        w.Colours->setRight(text);
        Surface &doc = core::state().Document.hDC;
        // A green diagonal makes the picture before the press differ from a blank one, so the
        // checks below can tell text pixels from the background.
        for (int i = 0; i < 32; ++i)
            setPixel(doc, i, i, rgb(10, 200, 10));
        const Surface beforePress = copyOf(doc);

        bool done = false;
        Surface once;
        Surface twice;
        // Armed before the click: the dialog is modal and runs its own event loop, so its checks
        // must come from a timer that fires inside that loop.
        whenDialogOpens([&](frmText &dlg) {
            // The offsets are the pressed cell, 7 and 9. The foreground is the right-hand colour
            // because the right button was pressed.
            QCOMPARE(dlg.txtOffX->text(), QString("7"));
            QCOMPARE(dlg.txtOffY->text(), QString("9"));
            QCOMPARE(dlg.NewForeColor, text);
            QVERIFY(dlg.parentWidget() == &w);
            // The dialog opened after the press had returned: the release
            // reached the canvas instead of being lost to the dialog.
            QCOMPARE(w.Canvas->controller().trackedButtons(), 0);
            dlg.cmbFonts->setCurrentIndex(dlg.cmbFonts->findText("DejaVu Sans", Qt::MatchExactly));
            dlg.txtText->setText("Ab");
            // Applied twice so the test can check that the second apply leaves the picture exactly
            // as the first one made it.
            dlg.cmdapply_Click();
            once = copyOf(core::state().Document.hDC);
            dlg.cmdapply_Click();
            twice = copyOf(core::state().Document.hDC);
            // Cancel closes the dialog; the document must still hold the applied text afterwards.
            QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
            done = true;
        });
        // cell is the on-screen size of one picture cell. With a scale width of 320 it is 10, so
        // the press lands at 75 and 95 plus the border, the centre of cell (7, 9).
        const double cell = w.picIcon->scaleWidth() / 32.0;
        const QPoint at(int((7 + 0.5) * cell) + w.picIcon->borderWidth(), int((9 + 0.5) * cell) + w.picIcon->borderWidth());
        QTest::mouseClick(w.picIcon, Qt::RightButton, {}, at);
        // Waits for the timer callback to finish its checks, then for the modal dialog to close.
        QTRY_VERIFY(done);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        QVERIFY(changedPixels(once, beforePress) > 0);
        QCOMPARE(changedPixels(twice, once), 0);
        // Every changed pixel has the text colour and lies at or right of and below the pressed
        // cell.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (getPixel(once, x, y) != getPixel(beforePress, x, y)) {
                    QCOMPARE(getPixel(once, x, y), text);
                    QVERIFY(x >= 7 && y >= 9);
                }
        QCOMPARE(changedPixels(doc, twice), 0);
        QVERIFY(core::state().Document.Modified);

        // A single undo takes the document back to the press picture, across both applies.
        QVERIFY(w.mnuEdit0->isEnabled());
        w.mnuEdit0->trigger();
        QCOMPARE(changedPixels(doc, beforePress), 0);
    }

private:
    // Runs `act` on the text dialog once it is the active modal window.
    void whenDialogOpens(std::function<void(frmText &)> act)
    {
        // Polls every 10 ms, re-arming itself until the active modal widget is a frmText, then
        // runs act once.
        QTimer::singleShot(10, this, [this, act] {
            auto *dlg = qobject_cast<frmText *>(QApplication::activeModalWidget());
            if (!dlg) {
                whenDialogOpens(act);
                return;
            }
            act(*dlg);
        });
    }

    std::unique_ptr<frmMain> m_window;
};

int main(int argc, char **argv)
{
    // The temporary folder becomes the settings home before the application starts, so settings
    // from other runs are not read and none are written to the user's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TextToolTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "text_tool_test.moc"
