#pragma once
// The colour field: a frameless pop-up laid over the main window's small
// colour strip. Button 1 picks the left colour, button 2 the right colour,
// also while the button is held and dragged; the first move reported
// outside the field closes it and hands the keyboard focus back to the main
// window. It is the one window that keeps no texts of its own.
//
// To see the move that leaves the field it grabs the pointer on every move
// inside. Where the window system refuses pointer grabs, leaving the field
// closes it all the same.

#include "platform/colour.h"
#include "platform/controls/picture_box.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace effects {

// What the field works on, in the main window.
struct PaletteTarget {
    // The strip the field covers: its bottom-left corner is the field's,
    // as far as the screen has room for the field.
    QPointer<QWidget> strip;
    // Gets the keyboard focus back when the field closes.
    QPointer<QWidget> focusBack;
    // Button 1 sets the left colour, button 2 the right colour.
    std::function<void(int button, platform::Colour colour)> setColour;
};

class frmPalette : public QWidget {
    Q_OBJECT
public:
    // The field's picture, and the window's outer size.
    static constexpr int kFieldWidth = 202;
    static constexpr int kFieldHeight = 131;
    // The one-pixel border hides the last two columns and rows.
    static constexpr int kBorder = 1;
    static constexpr int kVisibleWidth = kFieldWidth - 2 * kBorder;
    static constexpr int kVisibleHeight = kFieldHeight - 2 * kBorder;

    // The loaded pop-up, or null.
    static frmPalette *instance();
    // Loads the pop-up (placing it over the strip) when it is not loaded,
    // then shows it; a loaded pop-up stays where it is.
    static frmPalette *Show(const PaletteTarget &target);

    // The colour field: hue from red through yellow, green, cyan, blue and
    // magenta back to red across; from almost white along the top row
    // through the pure colours (row 65) to almost black along the bottom.
    static const QImage &fieldPicture();
    // The colour a box pixel shows, or kInvalidColour where the border
    // hides it or it lies off the field.
    static platform::Colour shownColour(int x, int y);

    controls::PictureBox *picPalette = nullptr;

    // Event handlers, in box pixels.
    void picPalette_MouseDown(int Button, int Shift, int X, int Y);
    void picPalette_MouseMove(int Button, int Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmPalette(const PaletteTarget &target);
    ~frmPalette() override;

    void Form_Load();
    void Form_Activate();
    void pickAt(int button, int X, int Y);
    void capture();
    void unloadAndRefocus();

    PaletteTarget m_target;
    // Whether the window system gave us the pointer at the last capture.
    bool m_pointerGrabbed = false;
    bool m_closing = false;
};

} // namespace effects
