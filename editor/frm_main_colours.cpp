// The palette bar: the left and right colours, the 21 swatches and the
// small colour strip that opens the colour field. The boxes only paint the
// colour model; every pick goes through it.

#include "editor/colour_model.h"
#include "editor/frm_main.h"

#include "dialogs/common_dialogs.h"
#include "effects/frm_palette.h"

namespace editor {

using controls::PictureBox;

// Creates the colour model, seeds the transparent swatch from the desktop palette, and paints the
// left, right and swatch boxes from it. Each changed signal then repaints only the box of the slot
// it names, so the boxes never hold colours of their own. Swatch clicks carry their index to
// handlers that pass picks to the model. Moving over the strip opens the palette window, which
// writes its pick back into the model.
void frmMain::wireColours()
{
    Colours = new ColourModel(this);
    Colours->setObjectName("Colours");
    // The transparent swatch starts with the window colour of the desktop.
    Colours->setSwatch(ColourModel::kTransparentSwatch,
                       platform::fromQRgb(palette().color(QPalette::Base).rgb()));

    // Slot numbers other than the left and right constants are taken as swatch indices into
    // picColor.
    auto boxOf = [this](int slot) -> PictureBox * {
        if (slot == ColourModel::kLeftSlot)
            return picLeftButton;
        if (slot == ColourModel::kRightSlot)
            return picRightButton;
        return picColor[std::size_t(slot)];
    };
    auto colourOf = [this](int slot) {
        if (slot == ColourModel::kLeftSlot)
            return Colours->left();
        if (slot == ColourModel::kRightSlot)
            return Colours->right();
        return Colours->swatch(slot);
    };
    auto paintSlot = [boxOf, colourOf](int slot) { boxOf(slot)->setBackColor(colourOf(slot)); };
    paintSlot(ColourModel::kLeftSlot);
    paintSlot(ColourModel::kRightSlot);
    for (int i = 0; i < ColourModel::kSwatchCount; ++i)
        paintSlot(i);
    connect(Colours, &ColourModel::changed, this, paintSlot);

    for (int i = 0; i < ColourModel::kSwatchCount; ++i) {
        PictureBox *box = picColor[std::size_t(i)];
        connect(box, &PictureBox::MouseUp, this,
                [this, i](int button, int shift, int x, int y) { picColor_MouseUp(i, button, shift, x, y); });
        connect(box, &PictureBox::DblClick, this, [this, i] { picColor_DblClick(i); });
    }
    // With tracking on, moves with no button held reach MouseMove, so hovering the strip is enough
    // to open the palette.
    picPalette->setMouseTracking(true);
    connect(picPalette, &PictureBox::MouseMove, this, &frmMain::picPalette_MouseMove);
}

void frmMain::picColor_MouseUp(int Index, int Button, int, int, int)
{
    Colours->swatchReleased(Index, Button);
}

void frmMain::picColor_DblClick(int Index)
{
    // A swatch the model will not let be redefined ignores the double click, and no dialog opens.
    if (!ColourModel::canRedefine(Index))
        return;
    Colours->redefineSwatch(Index, dialogs::ShowColorDialog(this));
}

void frmMain::picPalette_MouseMove(int, int, int, int)
{
    effects::PaletteTarget target;
    target.strip = picPalette;
    target.focusBack = this;
    // The palette window may outlive the model, and the guarded pointer lets a late pick be
    // dropped.
    QPointer<ColourModel> colours = Colours;
    target.setColour = [colours](int button, platform::Colour c) {
        if (!colours)
            return;
        // Button 1 sets the left colour and button 2 the right; any other button changes nothing.
        if (button == 1)
            colours->setLeft(c);
        else if (button == 2)
            colours->setRight(c);
    };
    effects::frmPalette::Show(target);
}

} // namespace editor
