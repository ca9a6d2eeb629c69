#include "dialogs/frm_extract.h"

#include "dialogs/common_dialogs.h"
#include "platform/lang/modtrans.h"
#include "core/blits.h"
#include "platform/controls/placed.h"
#include "platform/file_read.h"
#include "platform/numbers.h"
#include "platform/pe/icon_image.h"
#include "platform/pe/pe_icons.h"
#include "platform/shown_text.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace dialogs {

using platform::gdi::Brush;
using platform::gdi::Rect;
using platform::gdi::Surface;

namespace {

constexpr int kCell = 32;
constexpr int kPerRow = 3;

// The decoration at the left edge: a dusk gradient with a few icon frames.
QPixmap decoration(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(24, 40, 96));
    g.setColorAt(1, QColor(120, 160, 220));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(255, 255, 255, 160));
    for (int i = 0; i < 4; ++i)
        p.drawRect(22 + (i % 2) * 18, 40 + i * 44, 32, 32);
    return QPixmap::fromImage(img);
}

} // namespace

frmExtract::frmExtract(core::EditorHost &host, QWidget *owner)
    : QDialog(owner)
    , m_host(host)
{
    setObjectName("frmExtract");
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(486, 293);
    buildControls();

    // The lists start at the current folder.
    const QString here = QDir::currentPath();
    {
        const QSignalBlocker quiet(drvDrive);
        drvDrive->setDrive(here);
    }
    drDir->setPath(here);
    drDir_Change();
}

frmExtract::~frmExtract() = default;

void frmExtract::buildControls()
{
    auto label = [](QWidget *parent, const char *name, const QString &text, QRect geometry) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(geometry);
        return l;
    };
    auto frame = [](QWidget *parent, const char *name, const char *caption, QRect geometry) {
        return controls::placed(new controls::FramePlus(QString::fromUtf8(caption), parent), name, geometry);
    };
    auto button = [](QWidget *parent, const char *name, const char *caption, QRect geometry) {
        return controls::designButton(parent, name, QString::fromUtf8(caption), geometry);
    };

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 92, 258);
    Image1->setPixmap(decoration(Image1->size()));

    FramePlus1 = frame(this, "FramePlus1", "Bienvenue", {96, 8, 385, 249});
    Label1 = label(FramePlus1, "Label1",
                   QString::fromUtf8("Choisisser un fichier pour extraire les icons, souvent c'est des "
                                     "exécutables et des dlls."),
                   {16, 32, 345, 33});
    FramePlus2 = frame(FramePlus1, "FramePlus2", "Choisisser un fichier", {24, 72, 321, 161});
    drvDrive = new DriveList(FramePlus2);
    drvDrive->setObjectName("drvDrive");
    drvDrive->setGeometry(8, 32, 145, 21);
    drDir = new DirList(FramePlus2);
    drDir->setObjectName("drDir");
    drDir->setGeometry(8, 56, 145, 96);
    fleFile = new FileList(FramePlus2);
    fleFile->setObjectName("fleFile");
    fleFile->setGeometry(160, 32, 145, 119);

    FramePlus3 = frame(this, "FramePlus3", "Icons contenus dans le fichier :", {96, 8, 385, 249});
    FramePlus3->hide();
    picPreview = new controls::PictureBox(FramePlus3);
    picPreview->setObjectName("picPreview");
    picPreview->setBorder(controls::PictureBox::Border::Sunken);
    picPreview->setGeometry(16, 32, 141, 140);
    // The inner area of the box; it clips the grid as it scrolls.
    const int b = picPreview->borderWidth();
    m_viewport = new QWidget(picPreview);
    m_viewport->setGeometry(b, b, picPreview->scaleWidth(), picPreview->scaleHeight());
    picIcons = new controls::PictureBox(m_viewport);
    picIcons->setObjectName("picIcons");
    picIcons->setBackColor(platform::kWhite);
    picIcons->setGeometry(8, 0, 96, 136);
    picIcons->setHasSurface(true);
    scrPreview = new QScrollBar(Qt::Vertical, m_viewport);
    scrPreview->setObjectName("scrPreview");
    scrPreview->setGeometry(120, 0, 17, 136);
    scrPreview->setRange(0, 0);
    scrPreview->setEnabled(false);
    // Only a finished change moves the grid: not every step of a drag.
    scrPreview->setTracking(false);

    Label2 = label(FramePlus3, "Label2",
                   QString::fromUtf8("Choisisser une icon dans la liste et cliquer sur 'Extraire' pour l'importer"),
                   {168, 32, 206, 37});
    cmdExtract = button(FramePlus3, "cmdExtract", "&Extraire", {216, 112, 113, 41});
    // Its blanks mean "the sentence starts on the next line", whatever the font.
    Label4 = controls::noteLabel(
        FramePlus3, "Label4",
        QString::fromUtf8("Important :") + QString(73, u' ')
            + QString::fromUtf8("Si vous voulez extraire d'autres types de fichier utilisez notre "
                                "freeware Velqor Scavenger qui se trouve sur notre site web"),
        {8, 192, 366, 45});
    lblNotShown = label(FramePlus3, "lblNotShown",
                        QString::fromUtf8("Ce fichier a d'autres icônes, qui ne sont pas montrées."),
                        {168, 72, 206, 37});
    lblNotShown->hide();
    ButtonPlus1 = button(this, "ButtonPlus1", "&Suivant", {272, 264, 97, 25});
    cmdCancel = button(this, "cmdCancel", "&Annuler", {384, 264, 97, 25});

    connect(drvDrive, &DriveList::Change, this, &frmExtract::drvDrive_Change);
    connect(drDir, &DirList::Change, this, &frmExtract::drDir_Change);
    connect(fleFile, &FileList::Click, this, &frmExtract::fleFile_Click);
    connect(ButtonPlus1, &QAbstractButton::clicked, this, &frmExtract::ButtonPlus1_Click);
    connect(picIcons, &controls::PictureBox::MouseMove, this,
            [this](int button, int shift, int x, int y) { picIcons_MouseMove(button, shift, x, y); });
    connect(picIcons, &controls::PictureBox::MouseUp, this,
            [this](int button, int shift, int x, int y) { picIcons_MouseUp(button, shift, x, y); });
    connect(scrPreview, &QScrollBar::valueChanged, this, &frmExtract::scrPreview_Change);
    connect(cmdExtract, &QAbstractButton::clicked, this, &frmExtract::cmdExtract_Click);
    connect(cmdCancel, &QAbstractButton::clicked, this, &frmExtract::cmdCancel_Click);
}

void frmExtract::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        Form_Load();
        if (const QScreen *screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void frmExtract::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Grid.SelRect = {};
    lang::FormTexts texts(this);
    for (QLabel *l : {Label1, Label2, Label4, lblNotShown})
        texts.add(l, l->objectName(), -1, lang::TextKind::Label);
    for (QWidget *w : std::initializer_list<QWidget *>{FramePlus1, FramePlus2, FramePlus3, cmdExtract, ButtonPlus1,
                                                       cmdCancel})
        texts.add(w, w->objectName());
    lang::MODTrans::LanguageStep(texts);
    controls::fitToTexts(this);
}

void frmExtract::drvDrive_Change()
{
    const QString error = drDir->setPath(drvDrive->drive());
    if (error.isEmpty())
        return;
    showMessage(this, QMessageBox::Critical, error);
    // Back to the root, unless the root itself failed: that would ask forever.
    if (drvDrive->drive() != QDir::rootPath())
        drvDrive->setDrive(QDir::rootPath());
}

void frmExtract::drDir_Change()
{
    fleFile->setPath(drDir->path()); // a folder that cannot be listed keeps the old list
}

void frmExtract::moveGrid(int x, int y)
{
    picIcons->move(x, y);
}

void frmExtract::drawCell(int x, int y, const std::function<bool(Surface &)> &draw)
{
    Surface &s = picIcons->surface();
    // Drawn over what the grid holds there, so the mask shows the white.
    Surface cell(kCell, kCell);
    platform::gdi::bitBlt(cell, 0, 0, kCell, kCell, s, x, y, platform::gdi::SRCCOPY);
    if (draw(cell))
        platform::gdi::bitBlt(s, x, y, kCell, kCell, cell, 0, 0, platform::gdi::SRCCOPY);
}

QString frmExtract::refusal(const QString &path, const platform::pe::IconSet &icons) const
{
    using platform::pe::IconListing;
    // One too large to read is one that cannot be read, as one the system
    // refuses: no white picture comes from it.
    if (icons.listing() == IconListing::Unreadable) {
        const QString why = icons.error().isEmpty() ? QString::fromUtf8("il est tronqué ou endommagé.") : icons.error();
        return platform::cannotReadText(QFileInfo(path).fileName(), why);
    }
    const QString name = platform::shownName(QFileInfo(path).fileName());
    if (icons.listing() == IconListing::Limited && icons.count() == 0)
        return QString::fromUtf8("Le fichier « %1 » ne peut pas être lu :\nil a trop d'entrées pour que ses icônes "
                                 "soient listées.")
            .arg(name);
    // The grid showed icons the file no longer has: what it holds now is
    // not what was chosen.
    if (m_shownIcons > 0 && Grid.SelIndex >= icons.count())
        return QString::fromUtf8("Le fichier « %1 » a changé depuis que ses icônes ont été montrées : choisissez-le "
                                 "de nouveau.")
            .arg(name);
    return {};
}

// A grid of one cell at most (an icon file's own icon, "No icons", or
// nothing for a file that could not be read): no page to scroll, nothing
// chosen yet.
void frmExtract::showGridOfOne(const platform::pe::IconSet &icons)
{
    scrPreview->setMaximum(0);
    m_gridWork = icons.work();
    Grid.SelRect = {};
    Grid.SelIndex = 0;
    picIcons->refresh();
}

void frmExtract::fleFile_Click()
{
    const QString path = fleFile->fullPath();
    // The file is read once for the whole grid; an image many icons share
    // is decoded once.
    platform::pe::IconSet icons(path, kGridPixelBudget);
    m_shownIcons = 0;
    const QString refused = refusal(path, icons);
    const int n = refused.isEmpty() ? std::clamp(icons.count(), 0, kMaxGridIcons) : 0;
    lblNotShown->setVisible(n > 0 && (n < icons.count() || icons.listing() == platform::pe::IconListing::Limited));

    if (n > 9) {
        scrPreview->setValue(0);
        scrPreview->setEnabled(true);
        // The grid keeps its left and only grows, by whole rows.
        const int rows = (n + kPerRow - 1) / kPerRow;
        if (picIcons->height() < rows * kCell)
            picIcons->resize(picIcons->width(), rows * kCell);
    } else {
        picIcons->setGeometry(0, 0, 3 * kCell, 3 * kCell);
        scrPreview->setEnabled(false);
    }
    Surface &s = picIcons->surface();
    platform::gdi::fillRect(s, s.rect(), Brush::solid(platform::kWhite));

    if (!refused.isEmpty()) {
        // Neither an icon nor "no icons": the grid stays empty and nothing
        // can be chosen in it.
        Grid.IconCount = 0;
        showGridOfOne(icons);
        showMessage(this, QMessageBox::Critical, refused);
        return;
    }
    if (n == 0) {
        if (const auto icon = platform::pe::associatedIconFile(path)) {
            drawCell(0, 0, [&](Surface &cell) { return platform::pe::drawIconFile(cell, *icon); });
            Grid.IconCount = 1;
        } else {
            QImage img = s.image();
            QPainter p(&img);
            p.setPen(Qt::black);
            p.setFont(font());
            const int line = p.fontMetrics().lineSpacing();
            p.drawText(0, p.fontMetrics().ascent(), QStringLiteral(" No icons"));
            p.drawText(0, line + p.fontMetrics().ascent(), QStringLiteral(" available"));
            Grid.IconCount = 0;
        }
        showGridOfOne(icons);
        return;
    }

    Grid.IconCount = n;
    m_shownIcons = n;
    int x = 0, y = 0;
    for (int i = 0; i < n; ++i) {
        drawCell(x, y, [&](Surface &cell) { return icons.draw(i, cell); }); // unreadable: left empty
        if (picIcons->width() <= x + kCell) {
            x = 0;
            y += kCell;
        } else {
            x += kCell;
        }
    }
    // Whole rows past the three that show; never below 0, where the range
    // would run backwards.
    const double rows = double(y + kCell - picPreview->scaleHeight()) / kCell;
    scrPreview->setMaximum(std::max<int>(0, platform::roundToInt16(rows)));
    Grid.SelRect = {};
    Grid.SelIndex = 0;
    m_gridWork = icons.work();
    picIcons->refresh();
}

void frmExtract::ButtonPlus1_Click()
{
    if (fleFile->fileName().isEmpty())
        return;
    FramePlus1->hide();
    FramePlus3->show();
}

void frmExtract::chooseCell(int Button, int X, int Y)
{
    if (Button != 1 || X <= 0 || Y <= 0 || X >= picIcons->scaleWidth() || Y >= picIcons->scaleHeight())
        return;
    const int col = X / kCell;
    const int row = Y / kCell;
    if (row * kPerRow + col >= Grid.IconCount)
        return;
    Grid.SelIndex = row * kPerRow + col;
    Surface &s = picIcons->surface();
    platform::gdi::invertRect(s, Grid.SelRect);
    Grid.SelRect = {col * kCell, row * kCell, col * kCell + kCell, row * kCell + kCell};
    platform::gdi::invertRect(s, Grid.SelRect);
    picIcons->refresh();
}

void frmExtract::picIcons_MouseMove(int Button, int, int X, int Y)
{
    chooseCell(Button, X, Y);
}

void frmExtract::picIcons_MouseUp(int Button, int, int X, int Y)
{
    chooseCell(Button, X, Y);
}

void frmExtract::scrPreview_Change()
{
    moveGrid(picIcons->x(), platform::roundToInt16(-double(kCell) * scrPreview->value()));
}

void frmExtract::cmdExtract_Click()
{
    const QString path = fleFile->fullPath();
    // The file is listed again: it may have changed since its grid was
    // drawn. One that cannot be read, or no longer holds the icon chosen,
    // leaves the picture as it is; the dialog stays open for another choice.
    // A file that went away is told as missing below.
    const platform::pe::IconSet icons(path, 0);
    if (QFileInfo::exists(path)) {
        if (const QString refused = refusal(path, icons); !refused.isEmpty()) {
            showMessage(this, QMessageBox::Critical, refused);
            return;
        }
    }
    const int n = icons.count();
    const int result = n == 0 ? core::ExtractIconToImage(path, 1, 0)
                              : core::ExtractIconToImage(path, 2, Grid.SelIndex);
    if (result == core::kExtractMissing) {
        // The file went away since it was shown: the picture is as it was.
        showMessage(this, QMessageBox::Critical, QString::fromUtf8("Fichier non trouvé!"));
        return;
    }
    if (result == core::kExtractUnreadable) {
        // A damaged icon: the picture is as it was, another may be chosen.
        showMessage(this, QMessageBox::Critical,
                    QString::fromUtf8("L'icône ne peut pas être lue : le fichier « %1 » est endommagé.")
                        .arg(platform::shownName(QFileInfo(path).fileName())));
        return;
    }
    m_host.RePaint();
    accept();
}

void frmExtract::cmdCancel_Click()
{
    reject();
}

} // namespace dialogs
