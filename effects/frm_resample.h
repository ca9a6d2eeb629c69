#pragma once
// The resample-and-move dialog: the selected rectangle, or the whole
// picture, is lifted from its place (which turns white, the transparent
// colour) and drawn again at the position and size the user types,
// stretched with the halftone average. The preview follows every edit;
// OK writes it into the document as one undoable step.

#include "effects/effect_dialog.h"
#include "platform/controls/frame_plus.h"

#include <cstdint>

class QLabel;
class QLineEdit;

namespace effects {

// A typed position or size: the numeric prefix rounded to the nearest
// integer (ties to even), saturated to the 32-bit range.
std::int32_t resampleNumber(const QString &text);

class frmResample : public EffectDialog {
    Q_OBJECT
public:
    static constexpr char kCaption[] = "Changer la taille de l'icone";

    explicit frmResample(core::EditorHost &host, QWidget *owner = nullptr);
    ~frmResample() override;

    // Recomputes the preview from the document and the four boxes.
    void ReDrawResample();

    controls::FramePlus *FramePlus1 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtOffX = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtOffY = nullptr;
    controls::FramePlus *FramePlus2 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtNewWidth = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *txtNewHeight = nullptr;

protected:
    void redraw() override { ReDrawResample(); }
    void languageStep() override;
    // With a selection the four boxes start from its corner and size.
    void afterLoad() override;

private:
    void buildControls();
};

} // namespace effects
