// The colour field on a real X server: where it appears, picking while a
// button is held, and the pointer grab that lets it see the pointer leave.

#include "editor/colour_model.h"
#include "editor/frm_main.h"
#include "effects/frm_palette.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using editor::frmMain;
using effects::frmPalette;
using platform::rgb;

class FrmPaletteXcbTest : public QObject {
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
        m_window->move(60, 280);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The pointer comes onto the strip from elsewhere, as the user's does.
        // (Qt drops a move to where it last saw the pointer, so it first
        // goes to the middle of the window.)
        QCursor::setPos(m_window->geometry().center());
        QTest::qWait(50);
        QCursor::setPos(stripCentre());
        QTRY_VERIFY(frmPalette::instance());
        QVERIFY(QTest::qWaitForWindowExposed(frmPalette::instance()));
    }
    void cleanup()
    {
        if (frmPalette *p = frmPalette::instance())
            p->close();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void placedOverTheStrip()
    {
        frmPalette *field = frmPalette::instance();
        const QWidget *strip = m_window->picPalette;
        QCOMPARE(field->frameGeometry().size(), QSize(202, 131));
        QCOMPARE(field->frameGeometry().bottomLeft(), strip->mapToGlobal(QPoint(0, strip->height() - 1)));
        QVERIFY(field->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(field->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!field->parentWidget());
    }

    void picksGreenWithButton2()
    {
        frmPalette *field = frmPalette::instance();
        QTest::mousePress(field->picPalette, Qt::RightButton, {}, QPoint(20, 65));
        QTest::mouseMove(field->picPalette, QPoint(67, 65));
        QTest::mouseRelease(field->picPalette, Qt::RightButton, {}, QPoint(67, 65));
        QCOMPARE(m_window->picRightButton->backColor(), rgb(0, 255, 0));
        QCOMPARE(m_window->picLeftButton->backColor(), platform::kBlack);
        QCOMPARE(frmPalette::instance(), field);
    }

    void closesWhenThePointerLeaves()
    {
        frmPalette *field = frmPalette::instance();
        // A move inside takes the pointer; the real pointer then leaves far
        // to the left, where only the grab can report it.
        QCursor::setPos(field->picPalette->mapToGlobal(QPoint(100, 60)));
        QTRY_COMPARE(QWidget::mouseGrabber(), static_cast<QWidget *>(field->picPalette));
        QCursor::setPos(m_window->mapToGlobal(QPoint(-40, 10)));
        QTRY_VERIFY(!frmPalette::instance());
        QVERIFY(!QWidget::mouseGrabber());
        QTRY_VERIFY(m_window->isActiveWindow());
    }

private:
    QPoint stripCentre() const
    {
        const QWidget *strip = m_window->picPalette;
        return strip->mapToGlobal(strip->rect().center());
    }

    std::unique_ptr<frmMain> m_window;
};

int main(int argc, char **argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    FrmPaletteXcbTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_palette_xcb_test.moc"
