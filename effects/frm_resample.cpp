#include "effects/frm_resample.h"

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "platform/controls/placed.h"
#include "platform/numbers.h"

#include <QLabel>
#include <QLineEdit>

namespace effects {

using platform::gdi::Rect;
using platform::gdi::StretchMode;
using platform::gdi::Surface;

std::int32_t resampleNumber(const QString &text)
{
    return platform::roundToInt32(platform::numericPrefix(text));
}

frmResample::frmResample(core::EditorHost &host, QWidget *owner)
    : EffectDialog(host, owner, "frmResample", kCaption, {259, 188})
{
    // A plain fixed-size dialog, without the thin border of the others.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    buildControls();
}

frmResample::~frmResample() = default;

void frmResample::buildControls()
{
    auto label = [](QWidget *parent, const char *name, const char *text, QRect geometry) {
        return controls::plainLabel(parent, name, QString::fromUtf8(text), geometry);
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
    picOrg->setGeometry(8, 32, 36, 36);
    picSample->setGeometry(88, 32, 36, 36);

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
    connect(cmdOK, &QToolButton::clicked, this, &frmResample::cmdOK_Click);
    connect(cmdCancel, &QToolButton::clicked, this, &frmResample::cmdCancel_Click);
}

void frmResample::afterLoad()
{
    const auto &s = core::state();
    if (!s.HasSel)
        return;
    // One box at a time: each change redraws with the boxes as they stand,
    // as the user would see while they fill in.
    txtOffX->setText(QString::number(s.SelX1));
    txtOffY->setText(QString::number(s.SelY1));
    txtNewWidth->setText(QString::number(std::int64_t(s.SelX2) - s.SelX1));
    txtNewHeight->setText(QString::number(std::int64_t(s.SelY2) - s.SelY1));
    ReDrawResample();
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

    showPreview();
}

} // namespace effects
