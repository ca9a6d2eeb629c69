// The colour field pop-up without a window system: its picture, what the
// buttons pick, and closing when the pointer leaves.

#include "editor/colour_model.h"
#include "editor/frm_main.h"
#include "effects/frm_palette.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using editor::frmMain;
using effects::frmPalette;
using platform::Colour;
using platform::rgb;

// Each test drives the pop-up through a fresh main window that init builds and cleanup tears down,
// so nothing carries over from one test to the next.
class ColourFieldTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Form_Load runs before the window is shown, so the palette strip exists before any test
        // hovers over it.
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->move(50, 300);
        m_window->show();
        // Geometry and mapToGlobal are only reliable once the window is exposed, and the placement
        // tests depend on both.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // A pop-up left open by one test is closed here, so frmPalette::instance() starts null in
        // the next test.
        if (frmPalette *p = frmPalette::instance())
            p->close();
        m_window.reset();
        // This runs pending deferred deletions now, so a closed pop-up and the old window are gone
        // before the next init.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void fieldPicture_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Colour>("colour");
        // Row 65 is the middle of the 131-pixel height, and the columns step by 67. At that row
        // the hues run from red through green and blue and back to red at x=201.
        QTest::newRow("red at the left of the middle row") << QPoint(0, 65) << rgb(255, 0, 0);
        QTest::newRow("green") << QPoint(67, 65) << rgb(0, 255, 0);
        QTest::newRow("blue") << QPoint(134, 65) << rgb(0, 0, 255);
        QTest::newRow("red again at the right") << QPoint(201, 65) << rgb(255, 0, 0);
        QTest::newRow("top row almost white") << QPoint(67, 0) << rgb(251, 255, 251);
        QTest::newRow("bottom row almost black") << QPoint(67, 130) << rgb(0, 4, 0);
    }
    void fieldPicture()
    {
        QFETCH(QPoint, at);
        QFETCH(Colour, colour);
        const QImage &field = frmPalette::fieldPicture();
        // The picture is 202 by 131, so x=201 and y=130 are its last column and row.
        QCOMPARE(field.size(), QSize(202, 131));
        QCOMPARE(platform::fromQRgb(field.pixel(at)), colour);
    }

    void picksWithTheButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Colour>("left");
        QTest::addColumn<Colour>("right");
        // L and R are the colours the main window's buttons start with. A row that expects them
        // asserts that nothing was picked.
        const Colour L = platform::kBlack;
        const Colour R = platform::kWhite;
        QTest::newRow("press 1 on green") << 1 << QPoint(67, 65) << rgb(0, 255, 0) << R;
        QTest::newRow("press 2 on blue") << 2 << QPoint(134, 65) << L << rgb(0, 0, 255);
        QTest::newRow("press 4 picks nothing") << 4 << QPoint(67, 65) << L << R;
        // Both points lie inside the 202 by 131 picture, yet the test expects neither button
        // colour to change.
        QTest::newRow("hidden column keeps the colour") << 1 << QPoint(200, 65) << L << R;
        QTest::newRow("hidden row keeps the colour") << 2 << QPoint(67, 129) << L << R;
    }
    void picksWithTheButtons()
    {
        QFETCH(int, button);
        QFETCH(QPoint, at);
        QFETCH(Colour, left);
        QFETCH(Colour, right);
        frmPalette *field = open();
        // The handler is called directly with a button mask. In these rows, 1 sets the left colour
        // and 2 sets the right one.
        field->picPalette_MouseDown(button, 0, at.x(), at.y());
        QCOMPARE(m_window->picLeftButton->backColor(), left);
        QCOMPARE(m_window->picRightButton->backColor(), right);
        // Picking a colour leaves the pop-up open.
        QCOMPARE(frmPalette::instance(), field);
    }

    void dragFollowsThePointer()
    {
        frmPalette *field = open();
        // These are real Qt mouse events. While the right button is held, each move repicks the
        // right colour, as the green and then blue checks show.
        QTest::mousePress(field->picPalette, Qt::RightButton, {}, QPoint(10, 65));
        QTest::mouseMove(field->picPalette, QPoint(67, 65));
        QCOMPARE(m_window->picRightButton->backColor(), rgb(0, 255, 0));
        QTest::mouseMove(field->picPalette, QPoint(134, 65));
        QCOMPARE(m_window->picRightButton->backColor(), rgb(0, 0, 255));
        QTest::mouseRelease(field->picPalette, Qt::RightButton, {}, QPoint(134, 65));
        QCOMPARE(m_window->picRightButton->backColor(), rgb(0, 0, 255));
        // Both buttons held: no colour changes.
        field->picPalette_MouseMove(3, 0, 67, 65);
        QCOMPARE(m_window->picLeftButton->backColor(), platform::kBlack);
        QCOMPARE(m_window->picRightButton->backColor(), rgb(0, 0, 255));
    }

    void movesOutsideClose_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("open");
        // Column 0 and row 0 count as outside, as do x of 202 or more and y of 131 or more. (1,1)
        // and (201,130) are the innermost corners that keep the pop-up open.
        QTest::newRow("first column") << QPoint(0, 50) << false;
        QTest::newRow("first row") << QPoint(50, 0) << false;
        QTest::newRow("beyond the right edge") << QPoint(202, 50) << false;
        QTest::newRow("beyond the bottom edge") << QPoint(50, 131) << false;
        QTest::newRow("left of the field") << QPoint(-3, 50) << false;
        QTest::newRow("second column stays open") << QPoint(1, 1) << true;
        QTest::newRow("hidden corner stays open") << QPoint(201, 130) << true;
    }
    void movesOutsideClose()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, open);
        frmPalette *field = this->open();
        field->picPalette_MouseMove(0, 0, at.x(), at.y());
        QCOMPARE(frmPalette::instance() != nullptr, open);
        if (!open)
            QTRY_VERIFY(m_window->isActiveWindow());
    }

    // Where the window system gives no pointer grab, leaving is enough.
    void leaveClosesWithoutGrab()
    {
        frmPalette *field = open();
        // The move to (20,20) is inside, so the pop-up stays open; the Leave event alone must then
        // close it.
        field->picPalette_MouseMove(0, 0, 20, 20);
        QEvent leave(QEvent::Leave);
        // sendEvent delivers the event synchronously, so the instance check right after it already
        // sees the close.
        QCoreApplication::sendEvent(field->picPalette, &leave);
        QVERIFY(!frmPalette::instance());
    }

    void placedOverTheStripAndFollowsTheWindow()
    {
        frmPalette *field = open();
        // The frame size equals the field size, so the pop-up has no frame margins.
        QCOMPARE(field->frameGeometry().size(), QSize(202, 131));
        QCOMPARE(field->frameGeometry().bottomLeft(), stripBottomLeft());
        // Shown again while loaded: it stays.
        const QPoint first = field->pos();
        // The main window moves by (40,20) while the pop-up is open, and QTRY waits until the
        // strip has actually moved.
        m_window->move(m_window->pos() + QPoint(40, 20));
        QTRY_VERIFY(stripBottomLeft() != field->frameGeometry().bottomLeft());
        emit m_window->picPalette->MouseMove(0, 0, 5, 5);
        QCOMPARE(frmPalette::instance(), field);
        QCOMPARE(field->pos(), first);
        // Loaded anew: it follows.
        field->picPalette_MouseMove(0, 0, -1, 5);
        field = open();
        QCOMPARE(field->frameGeometry().bottomLeft(), stripBottomLeft());
    }

    // Beside a main window at the screen's right edge the field would reach
    // past it: it opens on the screen, moved left by as much, its bottom
    // still on the strip's.
    void opensOnTheScreen()
    {
        const QRect screen = m_window->screen()->availableGeometry();
        // The main window's right frame edge is put on the screen's right edge. The check at the
        // next line waits for the window system to apply the move.
        m_window->move(screen.right() + 1 - m_window->frameGeometry().width(), m_window->y());
        QTRY_COMPARE(m_window->frameGeometry().right(), screen.right());
        // This asserts that the case applies at all: placed at the strip, the field would run past
        // the screen.
        QVERIFY(stripBottomLeft().x() + frmPalette::kFieldWidth > screen.right() + 1);
        frmPalette *field = open();
        QVERIFY(field);
        QVERIFY2(screen.contains(field->frameGeometry()),
                 qPrintable(QString("the field at %1,%2 %3 x %4 on a screen of %5 x %6")
                                .arg(field->frameGeometry().x())
                                .arg(field->frameGeometry().y())
                                .arg(field->frameGeometry().width())
                                .arg(field->frameGeometry().height())
                                .arg(screen.width())
                                .arg(screen.height())));
        QCOMPARE(field->frameGeometry().right(), screen.right());
        QCOMPARE(field->frameGeometry().bottom(), stripBottomLeft().y());
    }

private:
    // Emitting the strip's MouseMove at (5,5) acts as a hover that opens the pop-up. The result is
    // null if no pop-up appeared, or if it never became exposed.
    frmPalette *open()
    {
        emit m_window->picPalette->MouseMove(0, 0, 5, 5);
        frmPalette *field = frmPalette::instance();
        if (field && !QTest::qWaitForWindowExposed(field))
            return nullptr;
        return field;
    }
    QPoint stripBottomLeft() const
    {
        const QWidget *strip = m_window->picPalette;
        // The y is height - 1 because the last pixel row of the strip is at that index, not at
        // height.
        return strip->mapToGlobal(QPoint(0, strip->height() - 1));
    }

    std::unique_ptr<frmMain> m_window;
};

int main(int argc, char **argv)
{
    // A temporary config directory is set as XDG_CONFIG_HOME before QApplication starts, so
    // settings go to a fresh directory. The directory is removed when main returns.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    ColourFieldTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "colour_field_test.moc"
