/*
 * Implements the shared frame of the effect dialogs. The constructor sets up the fixed window and
 * the two picture boxes. The first showing runs Form_Load once, which sizes the boxes from the
 * host, runs the derived language step, computes the first preview through redraw and then calls
 * afterLoad. picOrg always paints straight from the document and picSample from m_preview. OK
 * recomputes the preview, takes the host's backup, copies m_preview over the document, drops the
 * mask and reports the change.
 */
#include "effects/effect_dialog.h"

#include "core/editor_state.h"
#include "platform/numbers.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace effects {

using namespace platform::gdi;

// Returns left, top, right and bottom with the corners sorted, so a selection dragged up or left
// gives the same area. For example, corners (20,5) and (-4,40) give {0,5,20,40}, the -4 clamped to
// 0.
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

EffectDialog::EffectDialog(core::EditorHost &host, QWidget *owner, const char *name, const char *caption,
                           QSize client)
    : QDialog(owner)
    , m_preview(core::kIconSide, core::kIconSide)
    , m_host(host)
{
    setObjectName(name);
    setWindowTitle(QString::fromUtf8(caption));
    // The custom hint leaves only the title and the close button; the window cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setFixedSize(client);
    // Starts white, so a preview painted before the first redraw shows a blank picture.
    fillRect(m_preview, m_preview.rect(), Brush::solid(platform::kWhite));

    picOrg = new controls::PictureBox(this);
    picOrg->setObjectName("picOrg");
    picOrg->setBorder(controls::PictureBox::Border::Sunken);
    picOrg->setHasSurface(true);
    // Only the position counts here: Form_Load resizes both boxes to the host's preview size.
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
    // Runs before the base show, so the controls and preview are final when the window appears.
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
    // A dialog shown again, or loaded by hand before its first showing, keeps what its first load
    // set up.
    if (m_loaded)
        return;
    m_loaded = true;
    picOrg->resize(m_host.previewBoxSize());
    picSample->resize(m_host.previewBoxSize());
    // Texts come before the first preview, and afterLoad comes last, so anything it changes
    // redraws over a preview that already exists.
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
    // Paints into the box's surface first, then asks the box to show it.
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
    // The backup comes before the write, so undo restores the picture as it was before OK. The
    // redraw makes m_preview match the current document and controls even if no edit redrew it
    // since.
    m_host.CreateBackup();
    redraw();
    bitBlt(core::state().Document.hDC, 0, 0, core::kIconSide, core::kIconSide, m_preview, 0, 0, SRCCOPY);
    m_host.DestroyMask();
    m_host.PictureChanged();
    accept();
}

void EffectDialog::cmdCancel_Click()
{
    // Only m_preview was ever written, so the document stays as it was.
    reject();
}

} // namespace effects
