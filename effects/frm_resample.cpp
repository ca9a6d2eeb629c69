#include "effects/frm_resample.h"

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "editor/frm_main.h"
#include "platform/controls/placed.h"
#include "platform/numbers.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

namespace effects {

using platform::gdi::Rect;
using platform::gdi::StretchMode;
using platform::gdi::Surface;

std::int32_t resampleNumber(const QString &text)
{
    return platform::roundToInt32(platform::numericPrefix(text));
}

void frmResample::Show(QWidget *owner)
{
    editor::frmMain *ownerMain = qobject_cast<editor::frmMain *>(owner);
    QPointer<editor::frmMain> main = ownerMain ? ownerMain : editor::frmMain::instance();
    // Owned by its owner, which may go away while the dialog is open.
    QPointer<frmResample> dlg = new frmResample(owner);
    if (main) {
        dlg->host.previewBoxSize = main->picSmallIcon->size();
        dlg->host.CreateBackup = [main] {
            if (main)
                main->CreateBackup();
        };
        dlg->host.DestroyMask = [main] {
            if (main)
                main->DestroyMask();
        };
        dlg->host.RePaint = [main] {
            if (main)
                main->RePaint();
        };
    }
    dlg->exec();
    delete dlg.data();
}

frmResample::frmResample(QWidget *owner)
    : QDialog(owner)
    , m_preview(core::kIconSide, core::kIconSide)
{
    setObjectName("frmResample");
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(259, 188);
    buildControls();
}

frmResample::~frmResample() = default;

void frmResample::buildControls()
{
    auto label = [](QWidget *parent, const char *name, const char *text, QRect geometry) {
        return controls::plainLabel(parent, name, QString::fromUtf8(text), geometry);
    };
    auto box = [this](const char *name, QRect geometry) {
        auto *b = new controls::PictureBox(this);
        b->setObjectName(name);
        b->setBorder(controls::PictureBox::Border::Sunken);
        b->setHasSurface(true);
        b->setGeometry(geometry);
        return b;
    };
    auto frame = [this](const char *name, const char *caption, QRect geometry) {
        return controls::placed(new controls::FramePlus(QString::fromUtf8(caption), this), name, geometry);
    };
    auto edit = [](QWidget *parent, const char *name, const char *text, QRect geometry) {
        return controls::placed(new QLineEdit(QString::fromUtf8(text), parent), name, geometry);
    };
    auto button = [this](const char *name, const char *text, QRect geometry) {
        return controls::designButton(this, name, QString::fromUtf8(text), geometry);
    };

    Label1 = label(this, "Label1", "Originale :", {8, 8, 60, 13});
    Label2 = label(this, "Label2", "Changée :", {80, 8, 60, 13});
    picOrg = box("picOrg", {8, 32, 36, 36});
    picSample = box("picSample", {88, 32, 36, 36});

    FramePlus1 = frame("FramePlus1", "Image Position", {152, 16, 97, 89});
    Label3 = label(FramePlus1, "Label3", "X:", {8, 27, 13, 13});
    txtOffX = edit(FramePlus1, "txtOffX", "0", {32, 24, 49, 19});
    Label4 = label(FramePlus1, "Label4", "Y:", {8, 59, 12, 13});
    txtOffY = edit(FramePlus1, "txtOffY", "0", {32, 56, 49, 19});

    FramePlus2 = frame("FramePlus2", " Taille d'image ", {16, 88, 113, 89});
    Label5 = label(FramePlus2, "Label5", "Largeur:", {8, 34, 49, 13});
    txtNewWidth = edit(FramePlus2, "txtNewWidth", "32", {72, 32, 33, 19});
    Label6 = label(FramePlus2, "Label6", "Longueur:", {8, 58, 58, 13});
    txtNewHeight = edit(FramePlus2, "txtNewHeight", "32", {72, 56, 33, 19});

    cmdOK = button("cmdOK", "&OK", {152, 120, 97, 25});
    cmdCancel = button("cmdCancel", "&Annuler", {152, 152, 97, 25});

    // Every edit of any of the four boxes redraws the preview at once.
    for (QLineEdit *e : {txtOffX, txtOffY, txtNewWidth, txtNewHeight})
        connect(e, &QLineEdit::textChanged, this, &frmResample::ReDrawResample);
    connect(picOrg, &controls::PictureBox::Paint, this, &frmResample::picOrg_Paint);
    connect(cmdOK, &QToolButton::clicked, this, &frmResample::cmdOK_Click);
    connect(cmdCancel, &QToolButton::clicked, this, &frmResample::cmdCancel_Click);
}

void frmResample::showEvent(QShowEvent *event)
{
    Form_Load();
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}

void frmResample::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    picOrg->resize(host.previewBoxSize);
    picSample->resize(host.previewBoxSize);

    const auto &s = core::state();
    if (s.HasSel) {
        // One box at a time: each change redraws with the boxes as they
        // stand, as the user would see while they fill in.
        txtOffX->setText(QString::number(s.SelX1));
        txtOffY->setText(QString::number(s.SelY1));
        txtNewWidth->setText(QString::number(std::int64_t(s.SelX2) - s.SelX1));
        txtNewHeight->setText(QString::number(std::int64_t(s.SelY2) - s.SelY1));
    }
    ReDrawResample();
    languageStep();
}

void frmResample::languageStep()
{
    lang::FormTexts texts(this);
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5, Label6})
        texts.add(l, l->objectName(), -1, lang::TextKind::Label);
    for (QWidget *w : std::initializer_list<QWidget *>{FramePlus1, FramePlus2, cmdOK, cmdCancel})
        texts.add(w, w->objectName());
    lang::MODTrans::LanguageStep(texts);
    controls::fitToTexts(this);
}

void frmResample::ReDrawResample()
{
    auto &s = core::state();
    Surface &doc = s.Document.hDC;
    // The document keeps this mode afterwards: later in-place stretches of
    // the picture (flips, right-angle turns) average the same way.
    doc.stretchMode = StretchMode::Halftone;
    m_preview.stretchMode = StretchMode::Halftone;

    Rect area{0, 0, core::kIconSide, core::kIconSide};
    if (s.HasSel) {
        platform::gdi::bitBlt(m_preview, 0, 0, core::kIconSide, core::kIconSide, doc, 0, 0, platform::gdi::SRCCOPY);
        area = {s.SelX1, s.SelY1, s.SelX2, s.SelY2};
    }
    platform::gdi::fillRect(m_preview, area, s.hWhiteBrush);

    const std::int32_t x = resampleNumber(txtOffX->text());
    const std::int32_t y = resampleNumber(txtOffY->text());
    const std::int32_t w = resampleNumber(txtNewWidth->text());
    const std::int32_t h = resampleNumber(txtNewHeight->text());
    // Any value goes to the stretch as typed: it clips to the picture and
    // works only over the pixels it can reach, so a huge size costs no
    // more than the picture; a zero size draws nothing. The white pixels of
    // the area are copied like the others, covering what lies beneath.
    platform::gdi::stretchBlt(m_preview, x, y, w, h, doc, area.left, area.top, area.width(), area.height(),
                              platform::gdi::SRCCOPY);

    platform::gdi::bitBlt(picSample->surface(), 0, 0, core::kIconSide, core::kIconSide, m_preview, 0, 0,
                          platform::gdi::SRCCOPY);
    picSample->refresh();
}

void frmResample::picOrg_Paint()
{
    platform::gdi::bitBlt(picOrg->surface(), 0, 0, core::kIconSide, core::kIconSide, core::state().Document.hDC, 0,
                          0, platform::gdi::SRCCOPY);
}

void frmResample::cmdOK_Click()
{
    if (host.CreateBackup)
        host.CreateBackup();
    ReDrawResample();
    // What the stretch drew beyond the 32 x 32 picture is not kept.
    auto &doc = core::state().Document;
    platform::gdi::bitBlt(doc.hDC, 0, 0, core::kIconSide, core::kIconSide, m_preview, 0, 0, platform::gdi::SRCCOPY);
    // The picture no longer matches its file.
    doc.Modified = true;
    if (host.DestroyMask)
        host.DestroyMask();
    if (host.RePaint)
        host.RePaint();
    accept();
}

void frmResample::cmdCancel_Click()
{
    reject();
}

} // namespace effects
