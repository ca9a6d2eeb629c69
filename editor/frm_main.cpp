#include "editor/frm_main.h"

#include "platform/lang/modtrans.h"
#include "platform/controls/placed.h"
#include "platform/program_icon.h"
#include "editor/canvas_input.h"
#include "editor/colour_model.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace editor {

using controls::PictureBox;
using platform::rgb;

namespace {

frmMain *g_instance = nullptr;

// Swatch colours at design time, as (red, green, blue).
constexpr std::array<platform::Colour, 20> kSwatchColours = {
    rgb(255, 0, 0),     rgb(0, 128, 255),   rgb(117, 186, 255), rgb(236, 187, 19),
    rgb(221, 232, 23),  rgb(34, 221, 44),   rgb(0, 0, 255),     rgb(0, 255, 255),
    rgb(114, 184, 184), rgb(255, 0, 128),   rgb(128, 0, 0),     rgb(43, 255, 43),
    rgb(157, 157, 255), rgb(244, 0, 122),   rgb(197, 197, 226), rgb(193, 239, 143),
    rgb(132, 215, 255), rgb(192, 192, 192), rgb(255, 255, 255), rgb(0, 0, 0),
};

platform::Colour paletteColour(const QWidget *w, QPalette::ColorRole role)
{
    return platform::fromQRgb(w->palette().color(role).rgb());
}

// The size grip: three diagonal rows of dots, 12 x 12.
QPixmap makeSizeGrip(const QPalette &pal)
{
    QImage img(12, 12, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i + j < 2)
                continue;
            p.fillRect(2 + 4 * i, 2 + 4 * j, 2, 2, pal.color(QPalette::Light));
            p.fillRect(1 + 4 * i, 1 + 4 * j, 2, 2, pal.color(QPalette::Dark));
        }
    }
    return QPixmap::fromImage(img);
}

// The colour strip shown on picPalette: hue across, light to dark downwards.
void paintColourStrip(QPainter &p, const QRect &r)
{
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const int hue = r.width() > 1 ? x * 359 / (r.width() - 1) : 0;
            const int light = r.height() > 1 ? 255 - y * 255 / (r.height() - 1) : 128;
            p.setPen(QColor::fromHsl(hue, 255, light));
            p.drawPoint(r.left() + x, r.top() + y);
        }
    }
}

// The window opens tall enough for the whole tool panel, the tools' option
// panels included, above the colour bar: at the design's height a new user
// would see little of the widths and styles of the line and the shapes.
// The panel's frames are placed at the scale their texts need, so this
// runs once they are fitted.
void openTallEnoughForTheToolPanel(frmMain &w)
{
    int panelBottom = 0;
    for (QObject *child : w.picLeft->children()) {
        if (auto *control = qobject_cast<QWidget *>(child); control && !control->isHidden())
            panelBottom = std::max(panelBottom, control->geometry().bottom() + 1);
    }
    // Never taller than its screen.
    const int height = std::min(panelBottom + frmMain::kColorsHeight + frmMain::kStatusHeight
                                    + w.menuBar()->sizeHint().height(),
                                controls::screenRoom(&w).height());
    if (w.height() < height)
        w.resize(w.width(), height);
}

} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    g_instance = this;
    core::resetState();
    setObjectName("frmMain");
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    setWindowIcon(platform::programIcon());
    setFont(controls::designFont());
    buildControls();
    wireColours();
    buildMenus();
    buildTools();
    // Design client area 487 x 388, but never below the minimum size.
    resize(487, 388 + menuBar()->sizeHint().height());
    applyMinimumSize();
    controls::keepsOnScreen(this);
}

frmMain::~frmMain()
{
    // The canvas input goes first. Tearing the window down still sends
    // deactivation and focus events, and its filter would take them for a
    // window whose own part is already gone.
    delete Canvas;
    Canvas = nullptr;
    if (g_instance == this)
        g_instance = nullptr;
}

frmMain *frmMain::instance()
{
    return g_instance;
}

void frmMain::buildControls()
{
    client = new QWidget(this);
    client->setObjectName("client");
    client->setMouseTracking(true);
    client->installEventFilter(this);
    setCentralWidget(client);

    picLeft = new PictureBox(client);
    picLeft->setObjectName("picLeft");
    picLeft->setBackColor(paletteColour(this, QPalette::Button));
    picLeft->onPaint = [this](QPainter &p) { picLeft_Paint(p); };
    picLeft->resize(kLeftWidth, 0);

    FramePlus1 = new controls::FramePlus(QString::fromUtf8("Barre d'outils"), picLeft);
    FramePlus1->setObjectName("FramePlus1");
    FramePlus1->setGeometry(0, 37, 62, 217);
    FramePlus2 = new controls::FramePlus(QString::fromUtf8("Détails :"), picLeft);
    FramePlus2->setObjectName("FramePlus2");
    FramePlus2->setGeometry(0, 268, 62, 113);

    picIcon = new PictureBox(client);
    picIcon->setObjectName("picIcon");
    picIcon->setBackColor(platform::kWhite);
    picIcon->setHasSurface(true);
    picIcon->setGeometry(64, 28, 273, 281);
    connect(picIcon, &PictureBox::Paint, this, &frmMain::RePaint);

    picColors = new PictureBox(client);
    picColors->setObjectName("picColors");
    picColors->setBackColor(paletteColour(this, QPalette::Button));
    picColors->onPaint = [this](QPainter &p) { picColors_Paint(p); };

    Picture2 = new PictureBox(picColors);
    Picture2->setObjectName("Picture2");
    Picture2->setBackColor(paletteColour(this, QPalette::Button));
    Picture2->setBorder(PictureBox::Border::Sunken);
    Picture2->setGeometry(8, 8, 33, 33);
    picRightButton = new PictureBox(Picture2);
    picRightButton->setObjectName("picRightButton");
    picRightButton->setBackColor(platform::kWhite);
    picRightButton->setBorder(PictureBox::Border::Flat);
    picRightButton->setGeometry(10, 10, 17, 17);
    picLeftButton = new PictureBox(Picture2);
    picLeftButton->setObjectName("picLeftButton");
    picLeftButton->setBackColor(platform::kBlack);
    picLeftButton->setBorder(PictureBox::Border::Flat);
    picLeftButton->setGeometry(4, 4, 17, 17);

    for (int i = 0; i < 21; ++i) {
        auto *box = new PictureBox(picColors);
        box->setObjectName(QString("picColor(%1)").arg(i));
        box->setBorder(PictureBox::Border::Flat);
        if (i < 20) {
            box->setBackColor(kSwatchColours[std::size_t(i)]);
            box->setGeometry(48 + 16 * (i / 2), i % 2 == 0 ? 8 : 24, 17, 17);
        } else {
            box->setBackColor(paletteColour(this, QPalette::Base));
            box->setGeometry(244, 24, 17, 17);
        }
        picColor[std::size_t(i)] = box;
    }

    Label1 = new QLabel("Transparent:", picColors);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    QFont verdana("Verdana");
    verdana.setPixelSize(11);
    Label1->setFont(verdana);
    Label1->move(224, 8);
    Label1->adjustSize();

    picPalette = new PictureBox(picColors);
    picPalette->setObjectName("picPalette");
    picPalette->setGeometry(328, 5, 49, 40);
    picPalette->onPaint = [](QPainter &p) { paintColourStrip(p, QRect(1, 0, 47, 40)); };

    picSmallIcon = new PictureBox(picColors);
    picSmallIcon->setObjectName("picSmallIcon");
    picSmallIcon->setBackColor(paletteColour(this, QPalette::Button));
    picSmallIcon->setBorder(PictureBox::Border::Sunken);
    picSmallIcon->setHasSurface(true);
    picSmallIcon->setGeometry(384, 8, 36, 36);

    picStatus = new PictureBox(client);
    picStatus->setObjectName("picStatus");
    picStatus->setBackColor(paletteColour(this, QPalette::Button));
    picStatus->setBorder(PictureBox::Border::Flat);

    lblStatus = new QLabel(picStatus);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setAttribute(Qt::WA_TranslucentBackground);
    lblStatus->setGeometry(2, 2, 433, 17);

    imgMaximize = new QLabel(picStatus);
    imgMaximize->setObjectName("imgMaximize");
    imgMaximize->setPixmap(makeSizeGrip(palette()));
    imgMaximize->setGeometry(449, 5, 12, 12);
    imgMaximize->setCursor(Qt::SizeFDiagCursor);
    imgMaximize->setMouseTracking(true);
    imgMaximize->installEventFilter(this);

    // Above the tool panel, as on the design.
    Toolbar1 = new controls::Quillstrip(client);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setGeometry(0, 0, 480, controls::Quillstrip::kHeight);

    tmrPoints = new QTimer(this);
    tmrPoints->setObjectName("tmrPoints");
    tmrPoints->setInterval(100);
}

void frmMain::buildMenus()
{
    auto addTop = [this](const char *name, const char *caption) {
        QMenu *m = menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    mnuFilePop = addTop("mnuFilePop", "&Fichier");
    mnuEditPop = addTop("mnuEditPop", "&Edition");
    Affi = addTop("Affi", "&Affichage");
    mnuTools = addTop("mnuTools", "&Outils");
    mnuEffectsPop = addTop("mnuEffectsPop", "E&ffets");
    mnuspecials = addTop("mnuspecials", "&Spéciale");
    mnuHelpPop = addTop("mnuHelpPop", "&Aide");
    buildFileMenu();
    buildHelpMenus();

    mnuEdit0 = mnuEditPop->addAction(QString::fromUtf8("&Annuler"));
    mnuEdit0->setObjectName("mnuEdit(0)");
    mnuEdit0->setEnabled(false);
    connect(mnuEdit0, &QAction::triggered, this, &frmMain::RestoreBackup);
    buildEditMenu();
    buildSpecialMenu();
    buildEffectsMenu();
    buildViewMenu();
}

namespace {

// How far right the controls of a bar reach, but for the one the layout
// keeps at the window's right edge.
int reachOf(const QWidget *bar, const QWidget *rightEdged)
{
    int reach = 0;
    for (QObject *child : bar->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (control && control != rightEdged && !control->isHidden())
            reach = std::max(reach, control->geometry().right() + 1);
    }
    return reach;
}

} // namespace

int frmMain::leastWidth() const
{
    // The preview and the grip follow the right edge, while the fit may
    // have widened what stands left of them: the window is never so narrow
    // that they come onto it.
    constexpr int kGap = 5;
    return std::max({500, reachOf(picColors, picSmallIcon) + kGap + picSmallIcon->width() + 15,
                     reachOf(picStatus, imgMaximize) + kGap + imgMaximize->width() + 12});
}

void frmMain::applyMinimumSize()
{
    // The 500 x 400 minimum counts the frame; Qt's minimum does not.
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    m_minimumFrame = frameExtra;
    setMinimumSize(std::max(0, leastWidth() - frameExtra.width()), std::max(0, 400 - frameExtra.height()));
}

void frmMain::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    auto &s = core::state();

    applyMinimumSize();
    languageStep();
    openTallEnoughForTheToolPanel(*this);
    LoadLanguageMenu();
    s.CustColors.fill(0);
    selectFirstPanelChoices();
    Colours->setSwatch(ColourModel::kTransparentSwatch, platform::kWhite);
    s.hWhiteBrush = platform::gdi::Brush::solid(platform::kWhite);
    core::newDocument(s);
    LoadRecentFiles();
    openCommandLineFile();
    UpdateRecentMenu();
}

bool frmMain::Form_QueryUnload()
{
    return QuerySaveChanges() != 255;
}

void frmMain::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Nothing may run on the picture once it is gone: timers first, then
    // every other window, then the document itself.
    for (QTimer *t : findChildren<QTimer *>())
        t->stop();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->isWindow())
            w->close();
    }
    auto &s = core::state();
    s.Document.hDC = {};
    s.hdcBackup = {};
    s.CanUndo = false;
    s.hdcSnap = {};
    SaveRecentFiles();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded && !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    applyMinimumSize();
}

void frmMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    followFrame();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    followFrame();
}

// The window manager frames the window once it is shown. The frame comes
// with a move, or with a resize where the window was made a device pixel
// off its size at a fractional scale (that resize lays the window out with
// the new frame, so the layout alone cannot tell whether the minimum has
// it): the minimum and the layout follow the frame the window has now.
void frmMain::followFrame()
{
    if (frameGeometry().size() - geometry().size() != m_minimumFrame) {
        applyMinimumSize();
        // Sized before it had a frame, the window may now reach past its
        // screen with it.
        const QSize room = controls::screenRoom(this);
        if (width() > room.width() || height() > room.height())
            resize(size().boundedTo(room));
    }
    if (frameGeometry().width() != m_laidOutFrameWidth)
        Form_Resize();
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client) {
        switch (event->type()) {
        case QEvent::Resize:
            layoutAlignedBoxes();
            Form_Resize();
            break;
        case QEvent::Paint: {
            QPainter p(client);
            Form_Paint(p);
            break;
        }
        case QEvent::MouseMove:
            Form_MouseMove();
            break;
        default:
            break;
        }
    } else if (watched == imgMaximize && event->type() == QEvent::MouseMove) {
        imgMaximize_MouseMove(PictureBox::buttonsCode(static_cast<QMouseEvent *>(event)->buttons()));
    }
    return QMainWindow::eventFilter(watched, event);
}

// The picture boxes aligned to the window's edges follow the client area.
void frmMain::layoutAlignedBoxes()
{
    const int W = client->width();
    const int H = client->height();
    picStatus->setGeometry(0, H - kStatusHeight, W, kStatusHeight);
    picColors->setGeometry(0, H - kStatusHeight - kColorsHeight, W, kColorsHeight);
    // The tool panel's width is its design width as fitToTexts() left it.
    picLeft->setGeometry(0, 0, picLeft->width(), std::max(0, H - kStatusHeight - kColorsHeight));
}

void frmMain::fitTexts()
{
    // The panels lie along the window's edges and the window lays them out
    // itself: each is fitted on its own, within what the screen leaves the
    // client area, where texts past it are cut as in the dialogs.
    const QSize before = size();
    const QSize room = controls::screenRoom(this) - QSize(0, menuBar()->sizeHint().height());
    controls::fitToTexts(picLeft, QSize(room.width(), room.height() - kColorsHeight - kStatusHeight));
    controls::fitToTexts(picStatus, room);
    // The colour bar's controls stand left of the preview, which follows
    // the window's right edge: the window's least width, which they set,
    // is the most the screen holds.
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() : QWIDGETSIZE_MAX;
    int across = room.width();
    for (int tries = 0; tries < 3; ++tries) {
        controls::fitToTexts(picColors, QSize(across, room.height()));
        const int past = leastWidth() - most;
        if (past <= 0)
            break;
        across -= past;
    }
    layoutAlignedBoxes();
    applyMinimumSize();
    Form_Resize();
    if (isVisible() && size() != before)
        controls::moveOnScreen(this);
}

void frmMain::Form_Resize()
{
    const int W = client->width();
    const int H = client->height();
    const int Wout = frameGeometry().width();
    m_laidOutFrameWidth = Wout;

    // The canvas starts below the tool bar, never under it, and its room is
    // what lies between there and the colour bar: when the height is the
    // limit, 2 pixels stay free above the colour bar and no picture row is
    // hidden behind it.
    const int toolBarBottom = Toolbar1->isHidden() ? 0 : Toolbar1->y() + Toolbar1->height();
    const int top = std::max(kCanvasTop, toolBarBottom);
    double side = std::nearbyint(double(W - picLeft->width() - 45));
    const int room = H - picColors->height() - picStatus->height() - top;
    if (room < side)
        side = std::nearbyint(double(room) - 2.0);
    side = std::floor(side / 32.0) * 32.0;

    imgMaximize->move(Wout - imgMaximize->width() - 12, imgMaximize->y());

    if (!(windowState() & Qt::WindowMinimized)) {
        // A side of zero or less would give the canvas a nonsense size: keep
        // the one it has.
        if (side > 0)
            picIcon->setGeometry(picLeft->width(), top, int(side), int(side));
        picSmallIcon->move(Wout - picSmallIcon->width() - 15, picSmallIcon->y());
    }
    imgMaximize->setVisible(!(windowState() & Qt::WindowMaximized));
    Toolbar1->resize(Wout, Toolbar1->height());
}

void frmMain::Form_Paint(QPainter &p)
{
    p.fillRect(QRect(QPoint(picLeft->scaleWidth(), 0), QPoint(client->width() - 1, 1)), Qt::black);
}

void frmMain::picLeft_Paint(QPainter &p)
{
    const int w = picLeft->scaleWidth();
    p.fillRect(QRect(QPoint(w - 2, 0), QPoint(w - 1, picLeft->scaleHeight() - 1)), Qt::black);
}

void frmMain::picColors_Paint(QPainter &p)
{
    p.fillRect(QRect(QPoint(picLeft->scaleWidth() - 2, 0), QPoint(picColors->scaleWidth() - 1, 1)), Qt::white);
}

void frmMain::Form_MouseMove()
{
    if (!lblStatus->text().isEmpty())
        lblStatus->setText(QString());
}

void frmMain::imgMaximize_MouseMove(int button)
{
    if (button != 1)
        return;
    // The window system resizes from the bottom-right corner while the
    // button is held.
    if (QWindow *w = windowHandle())
        w->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
}

} // namespace editor
