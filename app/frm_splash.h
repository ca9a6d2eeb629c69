#pragma once
// The window the program starts with: it translates itself, loads the main
// window hidden (which runs the editor's whole start-up), then fills its
// bar in about five seconds, shows the main window and goes away. Closed
// earlier by the window system, it shows the main window at once.

#include "platform/lang/modtrans.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QTimer;

namespace editor {
class frmMain;
}
namespace controls {
class XP_ProgressBar;
}

namespace app {

// The splash artwork as the image control shows it: scaled until it covers
// the whole control, the same factor across and down so the logo keeps its
// shape, the overflow cut off at the right or the bottom. The top-left
// corner stays put, so the banner stays under the year and the logo and
// the loading text keep their margin from the left edge.
class CoverPicture : public QWidget {
    Q_OBJECT
public:
    explicit CoverPicture(QWidget *parent = nullptr);
    void setPicture(const QPixmap &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 475;
    static constexpr int kClientHeight = 270;
    static constexpr int kTimerInterval = 300;

    // mainWindow is loaded by Form_Load and shown at the end; the splash
    // does not own it. The splash deletes itself when it unloads.
    explicit FrmSplash(editor::frmMain &mainWindow, QWidget *parent = nullptr);
    ~FrmSplash() override;

    // The load handler: the language step, then the main window's load
    // handler, the main window staying hidden.
    void Form_Load();
    // Every 300 ms while the splash is shown.
    void Timer1_Timer();

    CoverPicture *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    controls::XP_ProgressBar *bar = nullptr;
    QTimer *Timer1 = nullptr;

    lang::FormTexts *formTexts() const { return m_texts.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Shows the main window, once.
    void handOver();

    QPointer<editor::frmMain> m_main;
    bool m_handedOver = false;
    std::unique_ptr<lang::FormTexts> m_texts;
};

// Moves a window so that it stands in the middle of its screen's free area.
void centreOnScreen(QWidget &window);

} // namespace app
