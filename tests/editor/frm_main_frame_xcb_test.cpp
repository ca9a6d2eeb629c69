// The main window framed by a real window manager, on an X server: the
// 500 x 400 minimum counts the frame it gets, at every scale (the ctest
// entries run it at 1 and at 1.5).

#include "editor/frm_main.h"

#include <QtTest>

#include <cmath>

using editor::frmMain;

class FrmMainFrameXcbTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs an X server with a window manager (run under xvfb-run and "
                  "tests/support/with_window_manager.sh, with QT_QPA_PLATFORM=xcb)");
    }

    // The frame comes once the window is shown, with a move or, where the
    // client area's device size came out one pixel off its size at a
    // fractional scale, with a resize: either way the least size a user can
    // drag the window to is 500 x 400 with its frame, the width more only
    // where a widened text needs it. The window opens as tall as its tool
    // panel needs, which depends on the fonts: four heights in a row stand
    // for all (at 1.5 their device sizes are whole or half pixels, and some
    // of them round off when the window is made).
    void minimumCountsTheFrame_data()
    {
        QTest::addColumn<int>("extraHeight");
        for (int extra = 0; extra < 4; ++extra)
            QTest::addRow("height 4n + %d", extra) << extra;
    }
    void minimumCountsTheFrame()
    {
        QFETCH(int, extraHeight);
        frmMain w;
        w.Form_Load();
        w.resize(w.width(), (w.height() & ~3) + extraHeight);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY2(w.frameGeometry().size() != w.geometry().size(),
                     "no window manager framed the window");
        // Whatever else the window manager sends on mapping it.
        QTest::qWait(200);
        const QSize frame = w.frameGeometry().size() - w.geometry().size();
        const QSize least = w.minimumSize() + frame;
        QVERIFY2(least.height() == 400 && least.width() >= 500,
                 qPrintable(QString("the least window is %1 x %2 with a frame of %3 x %4 (scale %5)")
                                .arg(least.width())
                                .arg(least.height())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(w.devicePixelRatioF())));
        // Made as small as it goes, the framed window stops there. At a
        // fractional scale Qt gives a border of one device pixel as a whole
        // pixel of its own, so the frame it reports may be a pixel off.
        w.resize(1, 1);
        QTRY_COMPARE(w.size(), w.minimumSize());
        QTest::qWait(200);
        const int slack = w.devicePixelRatioF() == std::floor(w.devicePixelRatioF()) ? 0 : 1;
        const QSize stopped = w.frameGeometry().size();
        QVERIFY2(std::abs(stopped.width() - least.width()) <= slack
                     && std::abs(stopped.height() - least.height()) <= slack,
                 qPrintable(QString("stopped at %1 x %2, not %3 x %4")
                                .arg(stopped.width())
                                .arg(stopped.height())
                                .arg(least.width())
                                .arg(least.height())));
    }
};

QTEST_MAIN(FrmMainFrameXcbTest)
#include "frm_main_frame_xcb_test.moc"
