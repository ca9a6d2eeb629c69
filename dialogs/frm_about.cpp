/*
 * Builds the about box at fixed positions and fills it in two steps: buildControls lays out the
 * banner, texts, memory labels, link and OK button, then Form_Load applies the language texts and
 * writes the memory figures after them. ShowModal runs the whole life of one box, from
 * construction through Form_Load and exec to deletion. The link label is watched through
 * eventFilter, whose left-button release opens the caption only when IsWebAddress accepts it. The
 * file-scope opener and memory source take the place of the desktop's opener and
 * GlobalMemoryStatus while they hold a function, and every address or document opened here passes
 * through openUrl.
 */
#include "dialogs/frm_about.h"

#include "platform/lang/modtrans.h"
#include "platform/controls/placed.h"
#include "platform/ini/settings_store.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QUrl>

namespace dialogs {

namespace {

// Empty until SetUrlOpener gives it a function; openUrl tests it on each call, so a new opener
// takes effect at once.
UrlOpener g_opener;
// Same rule as the opener: Form_Load calls it while it holds a function, else GlobalMemoryStatus.
frmAbout::MemorySource g_memorySource;

bool openUrl(const QUrl &url)
{
    return g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
}

// The banner across the top: a soft gradient the decoration sits on.
QPixmap makeBanner(const QSize &size)
{
    // The painter fills every pixel of the image with the gradient, so the RGB32 image needs no
    // clearing first.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(36, 60, 130));
    g.setColorAt(1, QColor(150, 180, 235));
    p.fillRect(img.rect(), g);
    return QPixmap::fromImage(img);
}

} // namespace

void SetUrlOpener(UrlOpener opener)
{
    // Moving an empty function in hands openUrl back to QDesktopServices.
    g_opener = std::move(opener);
}

bool IsWebAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

QString WebAddress()
{
    const QString stored = platform::SettingsStore().getString(QStringLiteral("WEB"), QStringLiteral("Address"));
    // A stored value is returned trimmed; an empty value, or any that fails IsWebAddress, gives
    // the default address.
    return IsWebAddress(stored) ? stored.trimmed() : QString::fromLatin1(kDefaultWebAddress);
}

bool OpenWebAddress(const QString &text)
{
    if (!IsWebAddress(text))
        return false;
    // Parsed again from the same trimmed text in the same mode, so the address opened is the one
    // just checked.
    return openUrl(QUrl(text.trimmed(), QUrl::StrictMode));
}

bool OpenDocument(const QString &path)
{
    const QFileInfo info(path);
    // isFile is false for folders and missing paths, so neither reaches the desktop.
    if (!info.isFile())
        return false;
    // absoluteFilePath resolves a relative path against the current folder before it becomes a
    // file URL.
    return openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner)
{
    setObjectName("frmAbout");
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(464, 350);
    buildControls();
    // Centred on the screen rather than over the owner.
    if (QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmAbout::~frmAbout() = default;

void frmAbout::buildControls()
{
    auto *banner = new QLabel(this);
    banner->setPixmap(makeBanner(QSize(464, 105)));
    // A gradient: it stretches with the window when the texts widen it.
    banner->setScaledContents(true);
    banner->setGeometry(0, 0, 464, 105);

    auto *icon = new QLabel(this);
    // The icon is the owner's window icon, or the application's when the box has no parent.
    const QIcon windowIcon = parentWidget() ? parentWidget()->windowIcon() : QApplication::windowIcon();
    icon->setPixmap(windowIcon.pixmap(32, 32));
    icon->setGeometry(24, 36, 32, 32);

    auto *title = new QLabel(QStringLiteral("Velqor Glyphsmith 2.4"), this);
    QFont titleFont("Verdana");
    titleFont.setPointSizeF(15.75);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white"));
    title->setGeometry(72, 32, 300, 40);

    Label3 = new QLabel(QStringLiteral("2008"), this);
    Label3->setObjectName("Label3");
    QFont corsiva("Monotype Corsiva");
    corsiva.setPointSizeF(14.25);
    corsiva.setItalic(true);
    Label3->setFont(corsiva);
    Label3->setStyleSheet(QStringLiteral("color: white"));
    Label3->setGeometry(392, 72, 56, 25);

    auto *line1 = new QFrame(this);
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    line1->setGeometry(0, 105, 464, 2);
    auto *line2 = new QFrame(this);
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);
    line2->setGeometry(16, 316, 432, 2);

    FramePlus1 = new controls::FramePlus(QStringLiteral("A propos "), this);
    FramePlus1->setObjectName("FramePlus1");
    FramePlus1->setGeometry(16, 120, 441, 193);

    Label5 = new QLabel(QString::fromUtf8("C'est un logiciel qui vous permet de créer des icons et même des curseurs "
                                          "comme des professionnels. Son utilisation est très simple et ne "
                                          "nécessite pas beaucoup d'apprentissages."),
                        FramePlus1);
    Label5->setObjectName("Label5");
    QFont verdana975("Verdana");
    verdana975.setPointSizeF(9.75);
    Label5->setFont(verdana975);
    Label5->setWordWrap(true);
    Label5->setGeometry(8, 32, 417, 57);

    QFont verdana825("Verdana");
    verdana825.setPointSizeF(8.25);

    Label4 = new QLabel(QString::fromUtf8("Conception et programmation : l'équipe Velqor"), FramePlus1);
    Label4->setObjectName("Label4");
    Label4->setFont(verdana825);
    Label4->setGeometry(8, 96, 417, 16);
    Label7 = new QLabel(QString::fromUtf8("© 2008 Velqor. Tous droits réservés."), FramePlus1);
    Label7->setObjectName("Label7");
    Label7->setFont(verdana825);
    Label7->setGeometry(8, 112, 417, 16);

    Label1 = new QLabel(QString::fromUtf8("Mémoire totale :"), FramePlus1);
    Label1->setObjectName("Label1");
    Label1->setFont(verdana825);
    Label1->move(208, 136);
    Label1->adjustSize();
    lblTotMem = new QLabel(FramePlus1);
    lblTotMem->setObjectName("lblTotMem");
    lblTotMem->setFont(verdana825);
    lblTotMem->setGeometry(312, 136, 115, 13);

    Label2 = new QLabel(QStringLiteral("Ram Libre :"), FramePlus1);
    Label2->setObjectName("Label2");
    Label2->setFont(verdana825);
    Label2->move(208, 160);
    Label2->adjustSize();
    lblAvail = new QLabel(FramePlus1);
    lblAvail->setObjectName("lblAvail");
    lblAvail->setFont(verdana825);
    lblAvail->setGeometry(312, 160, 120, 13);

    // The link: blue text and a hand over it.
    Label6 = new QLabel(WebAddress(), FramePlus1);
    Label6->setObjectName("Label6");
    Label6->setFont(verdana825);
    Label6->setStyleSheet(QStringLiteral("color: #0000ff"));
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->setGeometry(8, 168, 196, 16);
    Label6->installEventFilter(this);

    cmdOK = new controls::ButtonPlus(this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setText(QStringLiteral("&Ok"));
    cmdOK->setGeometry(360, 321, 97, 25);
    connect(cmdOK, &QToolButton::clicked, this, [this] { cmdOK_Click(); });

    // Every label, those inside FramePlus1 included since findChildren searches recursively, shows
    // its text as plain text, so a language file's text is never read as markup.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
}

void frmAbout::SetMemorySource(MemorySource source)
{
    g_memorySource = std::move(source);
}

QString frmAbout::TotalMemoryText(std::uint64_t totalBytes)
{
    // Integer division by 1048576 rounds down: 8589934592 bytes gives "8192 Mb", and one and a
    // half megabytes gives "1 Mb".
    return QString::number(totalBytes / 1048576) + QStringLiteral(" Mb");
}

QString frmAbout::AvailableText(std::uint32_t memoryLoad)
{
    // The load is capped at 100 before the unsigned subtraction, so 37 gives "63%" and an
    // out-of-range 120 gives "0%" instead of a wrapped number.
    return QString::number(100 - std::min<std::uint32_t>(memoryLoad, 100)) + u'%';
}

void frmAbout::Form_Load()
{
    // The list of translated controls is built on the first load only; later calls reuse it and
    // just run the language step again.
    if (!m_texts) {
        m_texts = std::make_unique<lang::FormTexts>(this);
        m_texts->add(FramePlus1, QStringLiteral("FramePlus1"));
        for (QLabel *label : {Label5, Label4, Label7, Label1, lblTotMem, Label2, lblAvail, Label6, Label3})
            m_texts->add(label, label->objectName(), -1, lang::TextKind::Label);
        m_texts->add(cmdOK, QStringLiteral("cmdOK"));
    }
    lang::MODTrans::LanguageStep(*m_texts);

    // The figures come after the texts, so no language file replaces them.
    const auto status = g_memorySource ? g_memorySource() : platform::GlobalMemoryStatus();
    // With no status both figures are left empty rather than showing a made-up value.
    if (status) {
        lblTotMem->setText(TotalMemoryText(status->TotalPhys));
        lblAvail->setText(AvailableText(status->dwMemoryLoad));
    } else {
        lblTotMem->clear();
        lblAvail->clear();
    }
    // Fitting runs last, so the window takes the size of the translated texts and the figures; the
    // banner stretches with it.
    controls::fitToTexts(this);
}

void frmAbout::Label6_Click()
{
    // The caption may come from a language file: only a web address leaves
    // the program.
    OpenWebAddress(Label6->text());
}

void frmAbout::cmdOK_Click()
{
    accept();
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release inside the label counts, so pressing on the link and releasing
    // elsewhere opens nothing.
    if (watched == Label6 && event->type() == QEvent::MouseButtonRelease) {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton && Label6->rect().contains(e->position().toPoint()))
            Label6_Click();
    }
    // The event always goes on to the base filter, so the label still receives it.
    return QDialog::eventFilter(watched, event);
}

void frmAbout::ShowModal(QWidget *owner)
{
    // QPointer turns null if the box is destroyed while exec runs, so the delete below then acts
    // on null instead of deleting twice.
    QPointer<frmAbout> box = new frmAbout(owner);
    box->Form_Load();
    box->exec();
    delete box.data();
}

} // namespace dialogs
