#pragma once
// The "Nocturne" dialog: every pixel of the picture, or of the selected
// rectangle, that is not pure white keeps only the bits of its colour that
// the tint also has; white, the transparent colour, stays white. The tint
// is the colour of the swatch picDuoColor, red from the start.

#include "effects/effect_dialog.h"

namespace effects {

class frmDuoTone : public EffectDialog {
    Q_OBJECT
public:
    static constexpr char kCaption[] = "Velqor Glyphsmith 2.4 - Nocturne";

    explicit frmDuoTone(core::EditorHost &host, QWidget *owner = nullptr);

    void ReDrawDuo();

    QLabel *Label3 = nullptr;
    controls::PictureBox *picDuoColor = nullptr;
    // Offers no choice yet: its click does nothing.
    controls::ButtonPlus *cmdColor = nullptr;

protected:
    void redraw() override { ReDrawDuo(); }
    void languageStep() override;
    void afterLoad() override;
};

} // namespace effects
