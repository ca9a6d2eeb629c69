#include "app/frm_splash.h"

#include "platform/controls/placed.h"
#include "platform/controls/progressbar/property_bag.h"
#include "platform/controls/progressbar/xp_progressbar.h"
#include "editor/frm_main.h"
#include "platform/numbers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace app {

namespace {

// The splash artwork: a deep blue band with the program's name over a white
// ground, dark enough at the top right for the white year to read.
QPixmap splashArtwork()
{
    QPixmap art(FrmSplash::kClientWidth, FrmSplash::kClientHeight);
    art.fill(Qt::white);
    QPainter p(&art);
    QLinearGradient band(0, 0, 0, 150);
    band.setColorAt(0, QColor(0x1E, 0x3C, 0x78));
    band.setColorAt(1, QColor(0x33, 0x5E, 0xA8));
    p.fillRect(QRect(0, 0, FrmSplash::kClientWidth, 150), band);
    // A small picture grid, the editor's subject.
    static constexpr QRgb cells[4][4] = {
        {0xFFE0402C, 0xFFF2A33A, 0xFFF7D548, 0xFF7BC043},
        {0xFFF2A33A, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF3E9BD6},
        {0xFFF7D548, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF6A4CB3},
        {0xFF7BC043, 0xFF3E9BD6, 0xFF6A4CB3, 0xFFE0402C},
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            p.fillRect(QRect(24 + x * 18, 28 + y * 18, 17, 17), QColor::fromRgb(cells[y][x]));
    }
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(24, 112, 300, 34), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(editor::frmMain::kTitle));
    p.setPen(QColor(0x33, 0x5E, 0xA8));
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(12);
    p.setFont(small);
    p.drawText(QRect(24, 228, 210, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Chargement…"));
    return art;
}

} // namespace

CoverPicture::CoverPicture(QWidget *parent)
    : QWidget(parent)
{
}

void CoverPicture::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void CoverPicture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF art = m_picture.deviceIndependentSize();
    const double scale = std::max(width() / art.width(), height() / art.height());
    // The part of the picture that covers the control, from its top-left
    // corner, in the picture's own pixels.
    const double dpr = m_picture.devicePixelRatio();
    const QRectF shown(0, 0, width() / scale * dpr, height() / scale * dpr);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF(rect()), m_picture, shown);
}

void centreOnScreen(QWidget &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect r = window.frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    window.move(r.topLeft());
}

FrmSplash::FrmSplash(editor::frmMain &mainWindow, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_main(&mainWindow)
{
    setObjectName(QStringLiteral("FrmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kClientWidth, kClientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    // Where the year needs more room than its design place, the whole
    // splash grows in proportion, so that the year stays on the picture's
    // banner and the bar beside its loading text: the picture covers it
    // whole (see Form_Load), leaving no band of bare window.
    controls::keepsProportions(this);
    Image1 = new CoverPicture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kClientWidth, kClientHeight);
    Image1->setPicture(splashArtwork());

    Label1 = new QLabel(QStringLiteral("2008"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(328, 40, 143, 58);
    // The design face may be missing: any decorative face, then a serif.
    QFont year;
    year.setFamilies({QStringLiteral("Magneto"), QStringLiteral("URW Chancery L"), QStringLiteral("serif")});
    year.setPointSize(36);
    year.setBold(true);
    Label1->setFont(year);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label1->raise();

    bar = new controls::XP_ProgressBar(this);
    bar->setObjectName(QStringLiteral("bar"));
    bar->setGeometry(248, 232, 217, 9);
    // The bar's saved settings; the others are its defaults.
    controls::PropertyBag settings;
    QFont barFont(QStringLiteral("Arial"));
    barFont.setPointSizeF(8.25);
    settings.WriteProperty("Font", QVariant::fromValue(barFont));
    settings.WriteProperty("BrushStyle", 0, 4);
    settings.WriteProperty("Color", QVariant::fromValue<quint32>(0x00A85E33u));
    settings.WriteProperty("Scrolling", controls::XP_ProgressBar::Flat, 0);
    bar->ReadProperties(settings);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerInterval);
    connect(Timer1, &QTimer::timeout, this, &FrmSplash::Timer1_Timer);
}

FrmSplash::~FrmSplash() = default;

void FrmSplash::Form_Load()
{
    m_texts = std::make_unique<lang::FormTexts>(this);
    m_texts->add(Label1, QStringLiteral("Label1"), -1, lang::TextKind::Label);
    m_texts->add(bar, QStringLiteral("bar"), -1, lang::TextKind::ToolTip);
    lang::MODTrans::LanguageStep(*m_texts);
    controls::fitToTexts(this);
    // The picture is the whole window, whatever room the fit gave the year.
    Image1->setGeometry(rect());
    // Centred at the size the fit gave it, which is the size it is seen at.
    centreOnScreen(*this);
    // The editor's whole start-up runs here, before the splash is seen.
    if (m_main && !m_main->isLoaded())
        m_main->Form_Load();
}

void FrmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The bar fills only once the splash is on screen.
    if (!Timer1->isActive())
        Timer1->start();
}

void FrmSplash::Timer1_Timer()
{
    // Adding 5.5 with ties to even adds 6 at every tick from 0.
    bar->setValue(platform::roundToInt32(bar->Value() + 5.5));
    if (bar->Value() < 100)
        return;
    handOver();
    close();
}

void FrmSplash::handOver()
{
    if (m_handedOver)
        return;
    m_handedOver = true;
    Timer1->stop();
    // A main window that has already unloaded (the program is closing)
    // stays closed.
    if (m_main && !m_main->isUnloaded()) {
        centreOnScreen(*m_main);
        m_main->show();
    }
}

void FrmSplash::closeEvent(QCloseEvent *event)
{
    // Closed before the bar is full (Alt+F4, the window manager's close
    // request): the editor is ready, so it comes at once rather than never.
    handOver();
    QWidget::closeEvent(event);
}

} // namespace app
