/*
 * Builds the Nocturne dialog on EffectDialog. The constructor lays out the labels, the tint swatch
 * and the buttons, and languageStep registers their texts. ReDrawDuo, reached through redraw,
 * recomputes the preview. It runs at load and again at OK, since no control here is connected to a
 * redraw.
 */
#include "effects/frm_duotone.h"

#include "platform/lang/modtrans.h"
#include "platform/controls/placed.h"
#include "core/editor_state.h"
#include "core/transforms.h"

#include <QLabel>
#include <QStyle>

namespace effects {

using namespace platform::gdi;

frmDuoTone::frmDuoTone(core::EditorHost &host, QWidget *owner)
    : EffectDialog(host, owner, "frmDuoTone", kCaption, {249, 187})
{
    Label1 = makeLabel("Label1", "Original :", {8, 8, 53, 13});
    Label2 = makeLabel("Label2", "Nocturne :", {72, 8, 60, 13});
    Label3 = makeLabel("Label3", "Nocturne color:", {8, 96, 88, 13});
    picDuoColor = new controls::PictureBox(this);
    picDuoColor->setObjectName("picDuoColor");
    // The starting tint. ReDrawDuo reads the swatch's back colour on every redraw, so whatever
    // colour the swatch holds is the tint used.
    picDuoColor->setBackColor(platform::rgb(255, 0, 0));
    picDuoColor->setBorder(controls::PictureBox::Border::Flat);
    picDuoColor->setGeometry(16, 120, 33, 17);
    cmdColor = makeButton("cmdColor", "...", {56, 120, 25, 17});
    cmdOK = makeButton("cmdOK", "&OK", {144, 120, 97, 25});
    cmdCancel = makeButton("cmdCancel", "&Annuler", {144, 152, 97, 25});
    cmdOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (auto *b : {cmdOK, cmdCancel})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    connect(cmdOK, &QToolButton::clicked, this, &frmDuoTone::cmdOK_Click);
    connect(cmdCancel, &QToolButton::clicked, this, &frmDuoTone::cmdCancel_Click);
}

void frmDuoTone::languageStep()
{
    lang::FormTexts texts(this);
    // Labels are registered as label texts; the remaining widgets take add's defaults.
    for (QLabel *l : {Label1, Label2, Label3})
        texts.add(l, l->objectName(), -1, lang::TextKind::Label);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdColor, cmdOK, cmdCancel})
        texts.add(w, w->objectName());
    lang::MODTrans::LanguageStep(texts);
    // Fitting runs after translation, so sizes follow the translated texts.
    controls::fitToTexts(this);
}

void frmDuoTone::afterLoad()
{
    // Gives OK the keyboard focus once the load has finished.
    cmdOK->setFocus();
}

void frmDuoTone::ReDrawDuo()
{
    // White source pixels keep the destination's colour, so the preview
    // starts as the picture itself.
    copyPicture();
    // The effect is given only the area's corner and size; outside it m_preview keeps the plain
    // copy made above.
    const Rect area = effectArea();
    core::NocturneBlt(core::state().Document.hDC, area.left, area.top, area.width(), area.height(),
                      picDuoColor->backColor(), m_preview);
    showPreview();
}

} // namespace effects
