// The palette bar: swatch colours and places, picking the left and right
// colours with the mouse, and redefining a swatch through the colour dialog.

#include "editor/colour_model.h"
#include "editor/frm_main.h"

#include <QColorDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using editor::ColourModel;
using editor::frmMain;
using platform::Colour;
using platform::rgb;

namespace {

// The colour a box shows at its centre, as painted inside the palette bar.
Colour shownAtCentre(frmMain &w, QWidget *box)
{
    // The whole bar is grabbed, not the box alone, so the pixel is the one the bar shows there.
    // The box centre is mapped into bar coordinates: a 17 x 17 box's rect().center() is (8, 8).
    const QImage bar = w.picColors->grab().toImage();
    const QPoint centre = box->mapTo(w.picColors, box->rect().center());
    return platform::fromQRgb(bar.pixel(centre));
}

// Answers the next modal colour dialog with `colour`, or cancels it when
// colour is invalid. Counts the dialogs it saw.
struct ColourDialogAnswer {
    // The reply for the next dialog; an invalid QColor makes answer() reject instead.
    QColor colour;
    // Dialogs actually answered. arm() leaves it alone; only cleanup() sets it back to 0.
    int seen = 0;
    // Polls spent waiting for a dialog. Reaching 100 means the wait gave up.
    int tries = 0;
    void arm(QColor reply)
    {
        colour = reply;
        tries = 0;
        // A zero-delay timer only fires once an event loop runs, such as the one inside a modal
        // dialog. The answer therefore comes after the test's blocking click or emit has opened
        // the dialog.
        QTimer::singleShot(0, [this] { answer(); });
    }
    void answer()
    {
        auto *dlg = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dlg) {
            // Polls every 10 ms, at most 100 times, then stops silently with seen unchanged.
            if (++tries < 100)
                QTimer::singleShot(10, [this] { answer(); });
            return;
        }
        ++seen;
        if (colour.isValid()) {
            dlg->setCurrentColor(colour);
            dlg->accept();
        } else {
            dlg->reject();
        }
    }
};

} // namespace

class FrmMainColoursTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        // Let a pending dialog answer run out while the test object lives.
        QTRY_VERIFY(m_answer.seen > 0 || m_answer.tries >= 100);
        // Resetting tries to 100 lets the next cleanup's wait pass at once when that test never
        // arms an answer.
        m_answer = {QColor(), 0, 100};
    }

    // Swatches pair up by index: even indices sit in the top row (y 8) and odd ones in the bottom
    // row (y 24). The x is 48 + 16 * (index / 2), so index 10 gives 48 + 16 * 5 = 128. Boxes are
    // 17 wide on a 16 step, so neighbours share one pixel column. Swatch 20 breaks the pattern at
    // (244, 24).
    void swatchesAtTheirPlaces_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<Colour>("colour");
        QTest::newRow("0, first of the top row") << 0 << QPoint(48, 8) << rgb(255, 0, 0);
        QTest::newRow("1, first of the bottom row") << 1 << QPoint(48, 24) << rgb(0, 128, 255);
        QTest::newRow("3") << 3 << QPoint(64, 24) << rgb(236, 187, 19);
        QTest::newRow("10") << 10 << QPoint(128, 8) << rgb(128, 0, 0);
        QTest::newRow("17") << 17 << QPoint(176, 24) << rgb(192, 192, 192);
        QTest::newRow("18, white") << 18 << QPoint(192, 8) << rgb(255, 255, 255);
        QTest::newRow("19, last of the bottom row") << 19 << QPoint(192, 24) << rgb(0, 0, 0);
        QTest::newRow("20, transparent, white after load") << 20 << QPoint(244, 24) << rgb(255, 255, 255);
    }
    void swatchesAtTheirPlaces()
    {
        QFETCH(int, index);
        QFETCH(QPoint, place);
        QFETCH(Colour, colour);
        frmMain &w = *m_window;
        QWidget *box = w.picColor[std::size_t(index)];
        // Geometry, model and painted pixel are each checked, so the model, the layout and the
        // painting must agree.
        QCOMPARE(box->geometry(), QRect(place, QSize(17, 17)));
        QCOMPARE(w.Colours->swatch(index), colour);
        QCOMPARE(shownAtCentre(w, box), colour);
    }

    void leftAndRightStartBlackAndWhite()
    {
        frmMain &w = *m_window;
        QCOMPARE(w.picLeftButton->geometry(), QRect(4, 4, 17, 17));
        QCOMPARE(w.picRightButton->geometry(), QRect(10, 10, 17, 17));
        QCOMPARE(w.picLeftButton->backColor(), platform::kBlack);
        QCOMPARE(w.picRightButton->backColor(), platform::kWhite);
        QCOMPARE(w.Label1->text(), QString("Transparent:"));
        QCOMPARE(w.Label1->pos(), QPoint(224, 8));
    }

    void releaseTakesColour_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Colour>("left");
        QTest::addColumn<Colour>("right");
        const Colour L = rgb(4, 5, 6);
        const Colour R = rgb(1, 2, 3);
        QTest::newRow("left button takes swatch 0 as left") << 0 << Qt::LeftButton << rgb(255, 0, 0) << R;
        QTest::newRow("right button takes swatch 5 as right") << 5 << Qt::RightButton << L << rgb(34, 221, 44);
        // The transparent swatch gives white to whichever side the button picks.
        QTest::newRow("right button on the transparent swatch gives white") << 20 << Qt::RightButton << L << platform::kWhite;
        QTest::newRow("left button on the transparent swatch gives white") << 20 << Qt::LeftButton << platform::kWhite << R;
        QTest::newRow("middle button changes nothing") << 9 << Qt::MiddleButton << L << R;
    }
    void releaseTakesColour()
    {
        QFETCH(int, index);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Colour, left);
        QFETCH(Colour, right);
        frmMain &w = *m_window;
        // Neither black nor white, so that picking those shows.
        w.Colours->setLeft(rgb(4, 5, 6));
        w.Colours->setRight(rgb(1, 2, 3));
        QTest::mouseClick(w.picColor[std::size_t(index)], button);
        QCOMPARE(w.picLeftButton->backColor(), left);
        QCOMPARE(w.picRightButton->backColor(), right);
        QCOMPARE(shownAtCentre(w, w.picLeftButton), left);
    }

    // The colour is taken on release. After the press the left colour is still black; after the
    // release it is swatch 0's red.
    void pressAloneTakesNothing()
    {
        frmMain &w = *m_window;
        QTest::mousePress(w.picColor[0], Qt::LeftButton);
        QCOMPARE(w.picLeftButton->backColor(), platform::kBlack);
        QTest::mouseRelease(w.picColor[0], Qt::LeftButton);
        QCOMPARE(w.picLeftButton->backColor(), rgb(255, 0, 0));
    }

    void doubleClickRedefinesSwatch()
    {
        frmMain &w = *m_window;
        // Armed before clicking because the double-click blocks in the modal dialog. seen is
        // checked with no wait right after.
        m_answer.arm(QColor(10, 20, 30));
        // The first click, then the second press that makes it a double-click.
        QTest::mouseClick(w.picColor[3], Qt::LeftButton);
        QTest::mouseDClick(w.picColor[3], Qt::LeftButton);
        QCOMPARE(m_answer.seen, 1);
        QCOMPARE(w.Colours->swatch(3), rgb(10, 20, 30));
        QCOMPARE(shownAtCentre(w, w.picColor[3]), rgb(10, 20, 30));
        // The first click's release already took the old colour; the
        // dialog's answer does not reach the left colour.
        QCOMPARE(w.picLeftButton->backColor(), rgb(236, 187, 19));
        // A left-button pick leaves the right colour at its startup white.
        QCOMPARE(w.picRightButton->backColor(), platform::kWhite);
    }

    void cancelledDialogKeepsSwatch()
    {
        frmMain &w = *m_window;
        m_answer.arm(QColor());
        // Emitting the signal skips the clicks, so the left and right colours play no part here.
        emit w.picColor[7]->DblClick();
        QCOMPARE(m_answer.seen, 1);
        QCOMPARE(w.Colours->swatch(7), rgb(0, 255, 255));
    }

    void transparentSwatchOpensNoDialog()
    {
        frmMain &w = *m_window;
        m_answer.arm(QColor(10, 20, 30));
        // No dialog appears, so the armed answer polls out its 100 tries. cleanup() waits for that
        // before the next test.
        emit w.picColor[20]->DblClick();
        QCOMPARE(m_answer.seen, 0);
        QCOMPARE(w.Colours->swatch(20), platform::kWhite);
    }

private:
    std::unique_ptr<frmMain> m_window;
    // Starts with tries at 100, so cleanup() of a test that never armed an answer does not wait.
    ColourDialogAnswer m_answer{QColor(), 0, 100};
};

int main(int argc, char **argv)
{
    // The colour dialog keeps its custom colours in the user's settings.
    QTemporaryDir config;
    // The temporary directory lives until main returns and is removed with it. Settings writes
    // from the colour dialog therefore do not outlast the run.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    FrmMainColoursTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_main_colours_test.moc"
