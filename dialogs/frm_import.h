#pragma once
// The picture import dialog: the user picks a BMP, DIB, GIF or JPEG file,
// marks a crop rectangle on it (a rubber band or four typed corners), and
// "&Importer" stretches that rectangle with halftone averaging into the
// 32 x 32 picture. Every opening starts afresh and asks for a picture at
// once; choosing none closes it.
//
// The file is read by core/formats/picture_reader.h; a picture that cannot
// be loaded leaves both the dialog's current picture and the document as
// they were.

#include "core/editor_host.h"
#include "platform/controls/button_plus.h"
#include "platform/controls/picture_box.h"
#include "platform/gdi/surface.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace dialogs {

class frmImport : public QDialog {
    Q_OBJECT
public:
    static constexpr char kDesignCaption[] = "Velqor Glyphsmith 2.4 -  Importation d'image";
    static constexpr char kOpenTitle[] = "Import Picture";

    // Shows a new dialog modally over `owner`: the picture choice comes at
    // once, and "&Importer" writes the document and tells the host the
    // picture changed. The caller asks to save changes first.
    static void Show(core::EditorHost &host, QWidget *owner);

    explicit frmImport(core::EditorHost &host, QWidget *owner = nullptr);
    ~frmImport() override;

    // Repaints the picture and, with ShowRect, the crop rectangle and the
    // preview.
    void ReDraw(bool ShowRect);
    // Puts the corners in order: X1 <= X2, then Y1 <= Y2.
    static void ArrangeNumbers(std::int32_t &nX1, std::int32_t &nY1, std::int32_t &nX2, std::int32_t &nY2);

    // Handlers, public so that tests can drive them as the user would.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void cmdSelect_Click();
    void cmdImport_Click();
    void picFull_MouseDown(int Button, int Shift, int X, int Y);
    void picFull_MouseMove(int Button, int Shift, int X, int Y);
    void picFull_MouseUp(int Button, int Shift, int X, int Y);

    // The loaded picture (null before the first successful choice).
    bool hasPicture() const { return !m_picture.isNull(); }
    const platform::gdi::Surface &picture() const { return m_picture; }
    // The corners as entered (the boxes' values, or the rubber band's);
    // they are put in order wherever they are used.
    std::int32_t X1 = 0;
    std::int32_t Y1 = 0;
    std::int32_t X2 = 0;
    std::int32_t Y2 = 0;
    // How many times the language step ran (at each activation).
    int languageSteps() const { return m_languageSteps; }

    QLabel *Label1 = nullptr;
    controls::PictureBox *Picture1 = nullptr;
    controls::PictureBox *picFull = nullptr;
    QScrollBar *scrHorizontal = nullptr;
    QScrollBar *scrVertical = nullptr;
    QLabel *Label2 = nullptr;
    controls::PictureBox *picResult = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtLeft = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtTop = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtWidth = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *txtHeight = nullptr;
    controls::ButtonPlus *cmdSelect = nullptr;
    controls::ButtonPlus *cmdImport = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void applyMinimumSize();
    // The right-hand column's width: its boxes, or its widest label.
    int columnWidth() const;
    void languageStep();
    void setScrollRanges();
    void drawBand(int width);
    void numberBoxChanged(QLineEdit *box, std::int32_t &corner);
    struct Corners {
        std::int32_t x1, y1, x2, y2;
    };
    Corners arranged() const;

    platform::gdi::Surface m_picture;
    // The inner area of Picture1, inside its border.
    QWidget *m_view = nullptr;
    int m_penWidth = 1;
    // Told when "&Importer" changes the picture; its preview's size is ours.
    core::EditorHost &m_host;
    bool m_loaded = false;
    bool m_activating = false;
    bool m_activationQueued = false;
    int m_languageSteps = 0;
    // Own file dialogs and message boxes open, and where the focus was.
    int m_childDepth = 0;
    bool m_focusWasHere = false;
    bool m_focusWasChild = false;
};

} // namespace dialogs
