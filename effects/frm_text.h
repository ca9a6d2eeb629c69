#pragma once
// The text dialog: writes one line of text onto the picture with any
// installed font. The text tool sets the three public fields and shows it
// modally; "&Appliquer" writes into the document and keeps the dialog open,
// so one undo removes everything applied during one opening.
//
// Text is drawn without antialiasing: every pixel it changes takes exactly
// the text colour, so white text stays transparent and no blended edge
// turns into a near-white opaque pixel.

#include "core/editor_host.h"
#include "platform/colour.h"
#include "platform/controls/button_plus.h"
#include "platform/controls/picture_box.h"

#include <QDialog>
#include <QFont>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace effects {

// A typed offset: the numeric prefix rounded to the nearest integer (ties
// to even), saturated to the 32-bit range.
std::int32_t offsetFromText(const QString &text);

// The font choices of the dialog.
struct TextFont {
    QString family;
    double points = 8.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// The font to draw with: pixel size floor(points * 96 / 72 + 0.5), no
// antialiasing, no fallback family. Empty when there is no family to use.
std::optional<QFont> makeFont(const TextFont &choice);

// Prints one line with its top-left corner at (x, y) in colour c, leaving
// the background as it is. Only pixels at or right of x and at or below y
// change; a line that cannot reach the surface draws nothing, however far
// out the offsets are.
void printText(platform::gdi::Surface &s, const QFont &font, const QString &text, std::int64_t x,
               std::int64_t y, platform::Colour c);

class frmText : public QDialog {
    Q_OBJECT
public:
    static constexpr char kCaption[] = "Velqor Glyphsmith - Calligrafon";
    static constexpr char kSample[] = "AaBbYyZz";
    static const std::array<const char *, 31> &sizeEntries();

    explicit frmText(core::EditorHost &host, QWidget *owner = nullptr);
    ~frmText() override;

    // Set before the dialog is shown; OffX and OffY follow the offset boxes.
    platform::Colour NewForeColor = platform::kBlack;
    std::int32_t OffX = 0;
    std::int32_t OffY = 0;

    // The load handler; runs at the first showing unless called before.
    void Form_Load();
    // Fills the font list, each real family once by its plain name, and
    // selects "MS Sans Serif", else the family the desktop's font is drawn
    // in, else the first entry.
    void loadFonts(const QStringList &families);

    void RedrawMe();
    // The dialog's font choices, or nothing when no font can be used.
    std::optional<QFont> SetFont() const;
    TextFont fontChoice() const;
    // The picture with the text, as the next apply writes it.
    const platform::gdi::Surface &result() const { return m_result; }

    void cmdapply_Click();
    void cmdCancel_Click();

    QLabel *Label1 = nullptr;
    controls::PictureBox *picOrg = nullptr;
    QLabel *Label2 = nullptr;
    controls::PictureBox *picResult = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtText = nullptr;
    QGroupBox *Frame4 = nullptr;
    QComboBox *cmbFonts = nullptr;
    QComboBox *cmbFontSize = nullptr;
    QGroupBox *Frame2 = nullptr;
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;
    QCheckBox *chkUnderlined = nullptr;
    QCheckBox *chkStrikeThrough = nullptr;
    QGroupBox *Frame1 = nullptr;
    controls::PictureBox *picPreview = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtOffX = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtOffY = nullptr;
    controls::ButtonPlus *cmdapply = nullptr;
    controls::ButtonPlus *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void languageStep();
    void picOrg_Paint();
    void txtOffX_Change();
    void txtOffY_Change();

    // Told of every apply; its preview's size is the two pictures'.
    core::EditorHost &m_host;
    bool m_loaded = false;
    platform::gdi::Surface m_result;
};

} // namespace effects
