#include "effects/frm_earthquake.h"

#include "platform/lang/modtrans.h"
#include "platform/controls/placed.h"
#include "core/editor_state.h"
#include "core/transforms.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace effects {

using namespace platform::gdi;

Rect effectArea()
{
    const auto &s = core::state();
    if (!s.HasSel)
        return {0, 0, core::kIconSide, core::kIconSide};
    // Only cells of the picture can be worked on, whatever the corners say.
    auto cell = [](std::int32_t v) { return std::clamp(v, 0, core::kIconSide); };
    return {cell(std::min(s.SelX1, s.SelX2)), cell(std::min(s.SelY1, s.SelY2)), cell(std::max(s.SelX1, s.SelX2)),
            cell(std::max(s.SelY1, s.SelY2))};
}

std::int16_t intensityFromText(const QString &text)
{
    return platform::roundToInt16(platform::numericPrefix(text));
}

EffectDialog::EffectDialog(QWidget *owner, const char *name, const char *caption, QSize client)
    : QDialog(owner)
    , m_preview(core::kIconSide, core::kIconSide)
{
    setObjectName(name);
    setWindowTitle(QString::fromUtf8(caption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setFixedSize(client);
    fillRect(m_preview, m_preview.rect(), Brush::solid(platform::kWhite));

    picOrg = new controls::PictureBox(this);
    picOrg->setObjectName("picOrg");
    picOrg->setBorder(controls::PictureBox::Border::Sunken);
    picOrg->setHasSurface(true);
    picOrg->setGeometry(16, 32, 36, 36);
    picSample = new controls::PictureBox(this);
    picSample->setObjectName("picSample");
    picSample->setBorder(controls::PictureBox::Border::Sunken);
    picSample->setHasSurface(true);
    picSample->setGeometry(80, 32, 36, 36);
    connect(picOrg, &controls::PictureBox::Paint, this, &EffectDialog::picOrg_Paint);
    connect(picSample, &controls::PictureBox::Paint, this, &EffectDialog::picSample_Paint);
}

QLabel *EffectDialog::makeLabel(const char *name, const char *text, QRect geometry)
{
    auto *l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    QFont verdana("Verdana");
    verdana.setPointSizeF(8.25);
    l->setFont(verdana);
    return l;
}

controls::ButtonPlus *EffectDialog::makeButton(const char *name, const char *text, QRect geometry)
{
    auto *b = new controls::ButtonPlus(this);
    b->setObjectName(name);
    b->setText(QString::fromUtf8(text));
    b->setGeometry(geometry);
    return b;
}

void EffectDialog::showEvent(QShowEvent *event)
{
    Form_Load();
    // Centred on the screen rather than on the owner.
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void EffectDialog::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    picOrg->resize(host.previewBoxSize);
    picSample->resize(host.previewBoxSize);
    languageStep();
    redraw();
    afterLoad();
}

void EffectDialog::copyPicture()
{
    bitBlt(m_preview, 0, 0, core::kIconSide, core::kIconSide, core::state().Document.hDC, 0, 0, SRCCOPY);
}

void EffectDialog::showPreview()
{
    picSample_Paint();
    picSample->refresh();
}

void EffectDialog::picOrg_Paint()
{
    bitBlt(picOrg->surface(), 0, 0, core::kIconSide, core::kIconSide, core::state().Document.hDC, 0, 0, SRCCOPY);
}

void EffectDialog::picSample_Paint()
{
    // The preview is kept in an image of the picture's own size, so what OK
    // writes never depends on the size of the box that shows it.
    bitBlt(picSample->surface(), 0, 0, core::kIconSide, core::kIconSide, m_preview, 0, 0, SRCCOPY);
}

void EffectDialog::cmdOK_Click()
{
    if (host.CreateBackup)
        host.CreateBackup();
    redraw();
    auto &doc = core::state().Document;
    bitBlt(doc.hDC, 0, 0, core::kIconSide, core::kIconSide, m_preview, 0, 0, SRCCOPY);
    // The picture no longer matches its file.
    doc.Modified = true;
    if (host.DestroyMask)
        host.DestroyMask();
    if (host.RePaint)
        host.RePaint();
    accept();
}

void EffectDialog::cmdCancel_Click()
{
    reject();
}

frmEarthQuake::frmEarthQuake(QWidget *owner)
    : EffectDialog(owner, "frmEarthQuake", kCaption, {247, 162})
{
    Label1 = makeLabel("Label1", "Original :", {8, 8, 53, 13});
    Label2 = makeLabel("Label2", "Tirage :", {80, 8, 45, 13});
    Label5 = makeLabel("Label5", "Intensité:", {8, 88, 55, 13});
    txtIntense = new QLineEdit(QStringLiteral("3"), this);
    txtIntense->setObjectName("txtIntense");
    txtIntense->setGeometry(8, 104, 41, 19);
    chkEnds = new QCheckBox(QString::fromUtf8("Aperçu"), this);
    chkEnds->setObjectName("chkEnds");
    chkEnds->setGeometry(8, 136, 65, 17);
    chkEnds->setChecked(true);
    chkEnds->setFont(Label1->font());
    cmdOK = makeButton("cmdOK", "&OK", {136, 96, 97, 25});
    cmdCancel = makeButton("cmdCancel", "&Annuler", {136, 128, 97, 25});
    cmdOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (auto *b : {cmdOK, cmdCancel})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    connect(txtIntense, &QLineEdit::textChanged, this, &frmEarthQuake::ReDrawQuake);
    connect(chkEnds, &QCheckBox::clicked, this, &frmEarthQuake::ReDrawQuake);
    connect(cmdOK, &QToolButton::clicked, this, &frmEarthQuake::cmdOK_Click);
    connect(cmdCancel, &QToolButton::clicked, this, &frmEarthQuake::cmdCancel_Click);
}

void frmEarthQuake::languageStep()
{
    lang::FormTexts texts(this);
    for (QLabel *l : {Label1, Label2, Label5})
        texts.add(l, l->objectName(), -1, lang::TextKind::Label);
    for (QWidget *w : std::initializer_list<QWidget *>{chkEnds, cmdOK, cmdCancel})
        texts.add(w, w->objectName());
    lang::MODTrans::LanguageStep(texts);
    controls::fitToTexts(this);
}

void frmEarthQuake::ReDrawQuake()
{
    copyPicture();
    const Rect area = effectArea();
    // The area lies within the picture, so its sides fit 16 bits.
    core::TirageBlt(core::state().Document.hDC, area.left, area.top, std::int16_t(area.width()),
                    std::int16_t(area.height()), intensityFromText(txtIntense->text()), m_preview,
                    chkEnds->isChecked());
    showPreview();
}

} // namespace effects
