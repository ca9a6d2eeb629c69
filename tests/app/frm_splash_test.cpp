// The splash window: its language step, the main window it loads hidden,
// the bar its timer fills and the hand-over to the main window.

#include "app/frm_splash.h"
#include "platform/controls/placed.h"
#include "platform/controls/progressbar/xp_progressbar.h"
#include "editor/frm_main.h"
#include "platform/ini/settings_store.h"
#include "tests/temporary_program.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <cstdlib>

using app::FrmSplash;
using editor::frmMain;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class FrmSplashTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(testing_program::useTemporaryProgram(m_program, m_config));
        m_main = std::make_unique<frmMain>();
    }
    void cleanup()
    {
        if (m_splash)
            delete m_splash.data();
        m_main.reset();
        lang::MODTrans::SetProgramFolder({});
    }

    // The design's places, as the fit rule scales them where the year
    // needs more room than its design place in this machine's fonts.
    void design()
    {
        start();
        const controls::DesignScale scale = controls::designScale(m_splash);
        QCOMPARE(m_splash->objectName(), QString("FrmSplash"));
        QCOMPARE(m_splash->size(), controls::scaledRect(QRect(0, 0, 475, 270), scale).size());
        QVERIFY(m_splash->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(m_splash->bar->geometry(), controls::scaledRect(QRect(248, 232, 217, 9), scale));
        QCOMPARE(m_splash->bar->Color(), platform::Colour(0x00A85E33));
        QCOMPARE(m_splash->bar->Scrolling(), int(controls::XP_ProgressBar::Flat));
        QCOMPARE(m_splash->bar->BrushStyle(), 0);
        QCOMPARE(m_splash->bar->Max(), 100);
        QCOMPARE(m_splash->bar->Min(), 0);
        QCOMPARE(m_splash->bar->Value(), 0);
        QCOMPARE(m_splash->bar->ShowText(), false);
        QCOMPARE(m_splash->bar->Font().family(), QString("Arial"));
        QCOMPARE(m_splash->Label1->text(), QString("2008"));
        QCOMPARE(m_splash->Label1->geometry(), controls::scaledRect(QRect(328, 40, 143, 58), scale));
        QCOMPARE(m_splash->Timer1->interval(), 300);
    }

    // Where the year needs more room than its design place, the splash
    // grows in proportion, up to the screen: it is centred at the size it
    // grows to, and its picture covers it whole, scaled the same across and
    // down (the banner from the top row, the logo square), with no band of
    // bare window.
    void pictureCoversTheCentredSplash_data()
    {
        QTest::addColumn<int>("yearPixels"); // 0: the splash's own font
        QTest::addColumn<QByteArray>("languageFile"); // empty: none chosen
        QTest::newRow("own font") << 0 << QByteArray();
        QTest::newRow("taller year") << 80 << QByteArray();
        QTest::newRow("far larger year") << 200 << QByteArray();
        // Windows-1252, as the language files are written.
        QTest::newRow("long year from a language file") << 0 << QByteArray("[FrmSplash]\r\nLabel1.Caption=An 2008\r\n");
        QTest::newRow("year too long for the screen")
            << 0 << QByteArray("[FrmSplash]\r\nLabel1.Caption=\xC9" "dition 2008, \xE9" "dition sp\xE9" "ciale\r\n");
    }
    void pictureCoversTheCentredSplash()
    {
        QFETCH(int, yearPixels);
        QFETCH(QByteArray, languageFile);
        if (!languageFile.isEmpty()) {
            const QString chosen = m_program->filePath("Lang/Long.lng");
            writeFile(chosen, languageFile);
            platform::SettingsStore().setString("FILES", "LNG", chosen);
        }
        m_splash = new FrmSplash(*m_main);
        if (yearPixels > 0) {
            // A face whose year needs more room than the design's, as a
            // desktop's fonts may give it.
            QFont year = m_splash->Label1->font();
            year.setPixelSize(yearPixels);
            m_splash->Label1->setFont(year);
        }
        m_splash->Form_Load();
        if (yearPixels > 0)
            QVERIFY(m_splash->height() > 270);
        const QRect free = m_splash->screen()->availableGeometry();
        if (!languageFile.isEmpty()) {
            QVERIFY(m_splash->width() > 475);
            // The whole year where the screen has room for the splash grown
            // in proportion; else the splash stops at the screen and the
            // year is cut.
            const QString year = QString::fromLatin1(languageFile.mid(languageFile.indexOf('=') + 1).chopped(2));
            if (m_splash->Label1->text() != year) {
                QVERIFY(m_splash->Label1->text().endsWith(QChar(0x2026)));
                QVERIFY(m_splash->width() == free.width() || m_splash->height() == free.height());
            }
            QCOMPARE(QTest::currentDataTag() == QByteArray("year too long for the screen"),
                     m_splash->Label1->text() != year);
        }
        QVERIFY(free.contains(m_splash->frameGeometry()) || m_splash->frameGeometry().size() == free.size());
        QCOMPARE(m_splash->Image1->geometry(), m_splash->rect());

        // Centred on the screen's free area at the size it is shown at,
        // before it is shown and once it is.
        // Where the splash's frame stands on the screen's free area, when it
        // is not in the middle of it.
        auto offCentre = [&]() -> QString {
            const QRect frame = m_splash->frameGeometry();
            if (std::abs(frame.center().x() - free.center().x()) <= 1
                && std::abs(frame.center().y() - free.center().y()) <= 1)
                return {};
            return QString("a splash of %1 x %2 at %3, %4 on a free area of %5 x %6 at %7, %8")
                .arg(frame.width())
                .arg(frame.height())
                .arg(frame.x())
                .arg(frame.y())
                .arg(free.width())
                .arg(free.height())
                .arg(free.x())
                .arg(free.y());
        };
        QVERIFY2(offCentre().isEmpty(), qPrintable(offCentre()));
        m_splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_splash.data()));
        QVERIFY2(offCentre().isEmpty(), qPrintable(offCentre()));

        const QImage shot = m_splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double dpr = shot.devicePixelRatio();
        auto banner = [](QRgb c) { return qBlue(c) >= 100 && qRed(c) <= 80; };
        // The banner's top rows, above the year, from edge to edge (the
        // splash's whole device pixels: at a fractional ratio the last
        // column of the shot may lie half outside it).
        for (int y = 0; y < int(8 * dpr); ++y)
            for (int x = 0; x < int(m_splash->width() * dpr); ++x)
                QVERIFY2(banner(shot.pixel(x, y)),
                         qPrintable(QString("%1,%2 is %3 in a splash of %4 x %5")
                                        .arg(x)
                                        .arg(y)
                                        .arg(shot.pixel(x, y), 6, 16)
                                        .arg(m_splash->width())
                                        .arg(m_splash->height())));

        // The logo's two red cells, at its top-left and bottom-right corners,
        // span a 71-pixel square of the artwork from (24, 28): drawn, it is
        // that square at the one scale at which the picture covers the
        // splash, from the same corner.
        const double scale = std::max(m_splash->width() / 475.0, m_splash->height() / 270.0);
        const QImage picture = m_splash->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        auto red = [](QRgb c) {
            return std::abs(qRed(c) - 0xE0) <= 24 && std::abs(qGreen(c) - 0x40) <= 24
                   && std::abs(qBlue(c) - 0x2C) <= 24;
        };
        QRect cells;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (red(picture.pixel(x, y)))
                    cells |= QRect(x, y, 1, 1);
        const QRectF expected(24 * scale * dpr, 28 * scale * dpr, 71 * scale * dpr, 71 * scale * dpr);
        // Smoothing blends each cell's edge into its neighbour over about a
        // pixel of the artwork.
        const double slack = (1 + scale / 2) * dpr;
        QVERIFY2(std::abs(cells.left() - expected.left()) <= slack && std::abs(cells.top() - expected.top()) <= slack
                     && std::abs(cells.right() + 1 - expected.right()) <= slack
                     && std::abs(cells.bottom() + 1 - expected.bottom()) <= slack,
                 qPrintable(QString("the logo is %1 x %2 at %3, %4, not %5 x %6 at %7, %8 in a splash of %9 x %10")
                                .arg(cells.width())
                                .arg(cells.height())
                                .arg(cells.x())
                                .arg(cells.y())
                                .arg(expected.width())
                                .arg(expected.height())
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(m_splash->width())
                                .arg(m_splash->height())));

        // The splash grows in proportion: the loading text is still beside
        // the bar, the ink below the banner within the rows the bar takes.
        const QRect bar = m_splash->bar->geometry();
        int inkTop = -1;
        int inkBottom = -1;
        for (int y = int(std::ceil(160 * scale * dpr)); y < shot.height(); ++y)
            for (int x = 0; x < int(bar.left() * dpr); ++x)
                if (shot.pixel(x, y) != qRgb(255, 255, 255)) {
                    if (inkTop < 0)
                        inkTop = y;
                    inkBottom = y;
                    break;
                }
        QVERIFY2(inkTop >= 0, "no loading text under the banner");
        QVERIFY2(inkTop <= (bar.bottom() + 1) * dpr && inkBottom >= bar.top() * dpr,
                 qPrintable(QString("loading text in rows %1 to %2, the bar in %3 to %4")
                                .arg(inkTop)
                                .arg(inkBottom)
                                .arg(bar.top())
                                .arg(bar.bottom())));
    }

    void loadTranslatesAndLoadsTheMainWindowHidden()
    {
        start();
        const QByteArray bytes = readAll(reference());
        // The splash's section comes first: it is the first window to load.
        QVERIFY(bytes.startsWith("[FrmSplash]\r\nForm.Caption=\r\nLabel1.Caption=2008\r\n"));
        QVERIFY(bytes.contains("\r\n[frmMain]\r\n"));
        QVERIFY(m_main->isLoaded());
        QVERIFY(!m_main->isVisible());
        // The bar waits for the splash to be seen.
        QVERIFY(!m_splash->Timer1->isActive());
        m_splash->show();
        QVERIFY(m_splash->Timer1->isActive());
        QVERIFY(!m_main->isVisible());
    }

    void chosenLanguageFile_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no such file
        QTest::addColumn<QString>("year");
        QTest::newRow("translated") << QByteArray("[FrmSplash]\r\nLabel1.Caption=MMVIII\r\n") << "MMVIII";
        QTest::newRow("other windows only") << QByteArray("[frmMain]\r\nLabel1.Caption=Other\r\n") << "2008";
        QTest::newRow("missing file") << QByteArray() << "2008";
    }
    void chosenLanguageFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, year);
        const QString chosen = m_program->filePath("Lang/Latin.lng");
        if (!contents.isEmpty())
            writeFile(chosen, contents);
        platform::SettingsStore().setString("FILES", "LNG", chosen);
        start();
        QCOMPARE(m_splash->Label1->text(), year);
        QCOMPARE(lang::MODTrans::LangFile, chosen);
        // The reference file keeps the design text.
        QVERIFY(readAll(reference()).contains("\r\nLabel1.Caption=2008\r\n"));
    }

    void commandLineFileIsOpenBeforeTheMainWindowShows()
    {
        const QString icon = QStringLiteral(VG_SOURCE_DIR "/tests/fixtures/pe/red.ico");
        m_main->setCommandLine(icon);
        start();
        QCOMPARE(m_main->windowTitle(), icon + " - Velqor Glyphsmith");
        QVERIFY(!m_main->isVisible());
    }

    void timerFillsTheBarThenHandsOver_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("first tick") << 1 << 6 << false;
        QTest::newRow("second tick") << 2 << 12 << false;
        QTest::newRow("16th tick") << 16 << 96 << false;
        QTest::newRow("17th tick") << 17 << 100 << true;
    }
    void timerFillsTheBarThenHandsOver()
    {
        QFETCH(int, ticks);
        QFETCH(int, value);
        QFETCH(bool, handedOver);
        start();
        m_splash->show();
        controls::XP_ProgressBar *bar = m_splash->bar;
        for (int i = 0; i < ticks; ++i)
            m_splash->Timer1_Timer();
        QCOMPARE(bar->Value(), value);
        QCOMPARE(bar->Percent(), value);
        QCOMPARE(m_main->isVisible(), handedOver);
        QCOMPARE(m_splash->isVisible(), !handedOver);
        QCOMPARE(m_splash->Timer1->isActive(), !handedOver);
        flushDeletes();
        QCOMPARE(m_splash.isNull(), handedOver);
    }

    // The real timer drives the same steps; the last tick unloads the
    // splash without ending the program's loop.
    void realTimerHandsOverOnce()
    {
        start();
        m_splash->Timer1->setInterval(1);
        m_splash->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_main->isVisible(), 5000);
        flushDeletes();
        QVERIFY(m_splash.isNull());
    }

    // Closed by the window system before its bar is full, the splash hands
    // over at once: the main window shows, as at the end of the timer.
    void closedEarlyHandsOverAtOnce()
    {
        start();
        m_splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_splash.data()));
        m_splash->Timer1_Timer();
        QVERIFY(!m_main->isVisible());
        // The request a window manager sends for Alt+F4 or its close button.
        QVERIFY(m_splash->windowHandle()->close());
        QVERIFY(m_main->isVisible());
        flushDeletes();
        QVERIFY(m_splash.isNull());
    }

    // The program closing while the splash is up closes the splash too,
    // and the main window, already unloaded, is not shown again.
    void closedWithTheMainWindowShowsNothing()
    {
        start();
        m_splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_splash.data()));
        QVERIFY(m_main->close());
        flushDeletes();
        QVERIFY(m_splash.isNull());
        QVERIFY(!m_main->isVisible());
    }

private:
    void start()
    {
        m_splash = new FrmSplash(*m_main);
        m_splash->Form_Load();
    }
    QString reference() const { return m_program->filePath("Lang/Francais.lng"); }

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<frmMain> m_main;
    QPointer<FrmSplash> m_splash;
};

QTEST_MAIN(FrmSplashTest)
#include "frm_splash_test.moc"
