#pragma once
// The "Tirage" dialog: alternate rows of the picture, or of the selected
// rectangle, slide sideways in opposite directions. It shows the picture
// and a live preview; OK writes the preview into the document as one
// undoable step and drops the selection, Cancel changes nothing.

#include "effects/effect_dialog.h"

class QCheckBox;
class QLineEdit;

namespace effects {

class frmEarthQuake : public EffectDialog {
    Q_OBJECT
public:
    static constexpr char kCaption[] = "Velqor Glyphsmith 2.4 - Tirage";

    explicit frmEarthQuake(core::EditorHost &host, QWidget *owner = nullptr);

    void ReDrawQuake();

    QLabel *Label5 = nullptr;
    QLineEdit *txtIntense = nullptr;
    QCheckBox *chkEnds = nullptr;

protected:
    void redraw() override { ReDrawQuake(); }
    void languageStep() override;
};

} // namespace effects
