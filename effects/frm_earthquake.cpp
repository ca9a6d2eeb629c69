/*
 * Builds the Tirage dialog on EffectDialog. The intensity box and chkEnds both redraw the preview
 * on every change. ReDrawQuake starts each time from a fresh copy of the picture, so successive
 * edits never pile up on each other. chkEnds's state is passed to TirageBlt as its last argument,
 * and OK writes the preview through the base class.
 */
#include "effects/frm_earthquake.h"

#include "platform/lang/modtrans.h"
#include "platform/controls/placed.h"
#include "core/editor_state.h"
#include "core/transforms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace effects {

using namespace platform::gdi;

frmEarthQuake::frmEarthQuake(core::EditorHost &host, QWidget *owner)
    : EffectDialog(host, owner, "frmEarthQuake", kCaption, {247, 162})
{
    Label1 = makeLabel("Label1", "Original :", {8, 8, 53, 13});
    Label2 = makeLabel("Label2", "Tirage :", {80, 8, 45, 13});
    Label5 = makeLabel("Label5", "Intensité:", {8, 88, 55, 13});
    // The starting intensity is 3.
    txtIntense = new QLineEdit(QStringLiteral("3"), this);
    txtIntense->setObjectName("txtIntense");
    txtIntense->setGeometry(8, 104, 41, 19);
    chkEnds = new QCheckBox(QString::fromUtf8("Aperçu"), this);
    chkEnds->setObjectName("chkEnds");
    chkEnds->setGeometry(8, 136, 65, 17);
    // Starts checked; ReDrawQuake passes this state to the effect.
    chkEnds->setChecked(true);
    // Takes the labels' font, set by makeLabel, so the check box matches them.
    chkEnds->setFont(Label1->font());
    cmdOK = makeButton("cmdOK", "&OK", {136, 96, 97, 25});
    cmdCancel = makeButton("cmdCancel", "&Annuler", {136, 128, 97, 25});
    cmdOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (auto *b : {cmdOK, cmdCancel})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // Connected after the controls get their starting values, so construction triggers no redraw.
    // clicked fires only on user clicks, not on setChecked.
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
    // The preview restarts from the picture itself, then the effect draws over the area.
    copyPicture();
    // The typed text is rounded ties to even: "2.5" gives intensity 2 and "3.5" gives 4, and "7px"
    // gives 7 from its numeric prefix.
    const Rect area = effectArea();
    // The area lies within the picture, so its sides fit 16 bits.
    core::TirageBlt(core::state().Document.hDC, area.left, area.top, std::int16_t(area.width()),
                    std::int16_t(area.height()), intensityFromText(txtIntense->text()), m_preview,
                    chkEnds->isChecked());
    showPreview();
}

} // namespace effects
