#pragma once
// The print dialog: the 32 x 32 picture printed alone on one page of the
// default printer, centred, 100 % to 5000 % of 32 printer dots large, in
// portrait or landscape, with a paper preview of where it will land.

#include "platform/controls/button_plus.h"
#include "platform/controls/frame_plus.h"
#include "platform/controls/picture_box.h"
#include "platform/gdi/surface.h"

#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;

namespace dialogs {

// The printed side in printer dots for an entry of the size list: its
// numeric prefix x 32 / 100, to nearest (ties to even), never below 0.
int printedSize(const QString &entry);

// Where the picture goes on the printable area of a page, in printer dots,
// and how many dots one picture cell takes.
struct PagePlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double dotsPerCell = 0.0;
    friend bool operator==(const PagePlacement &, const PagePlacement &) = default;
};
PagePlacement pagePlacement(int printableWidth, int printableHeight, int size);

// Where the preview draws it on a sheet of sheetWidth x sheetHeight screen
// pixels standing for that printable area. Nothing when the printable area
// is empty.
struct SheetPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const SheetPlacement &, const SheetPlacement &) = default;
};
SheetPlacement sheetPlacement(double sheetWidth, double sheetHeight, int printableWidth, int printableHeight,
                              int size);

// Prints the picture on one page at `size` dots, centred; white pixels
// stay white paper. Answers "" on success, else the French text saying why.
QString printPicture(QPrinter &printer, const platform::gdi::Surface &picture, int size);

class frmPrint : public QDialog {
    Q_OBJECT
public:
    static constexpr char kDesignCaption[] = " Velqor Glyphsmith - Impression";
    static const std::array<const char *, 15> &sizeEntries();

    // Shows a new dialog modally over `owner`, printing on the program's
    // printer (the system's default one).
    static void Show(QWidget *owner);
    // The program's printer: it keeps the orientation chosen here from one
    // opening to the next.
    static QPrinter &Printer();

    // Prints on `printer` (the program's printer when null), which must
    // outlive the dialog.
    explicit frmPrint(QWidget *owner = nullptr, QPrinter *printer = nullptr);
    ~frmPrint() override;

    void Form_Load();
    void RedrawPrev();
    void optStyle_Click(int Index);
    void cmdPrint_Click();
    void cmdQuit_Click();

    QPrinter &printer() const { return *m_printer; }
    // The sheet's size in screen pixels, fractions kept.
    double sheetWidth() const { return m_sheetWidth; }
    double sheetHeight() const { return m_sheetHeight; }

    controls::FramePlus *FramePlus2 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cboStretch = nullptr;
    std::array<QRadioButton *, 2> optStyle{};
    controls::ButtonPlus *cmdPrint = nullptr;
    controls::ButtonPlus *cmdQuit = nullptr;
    controls::FramePlus *FramePlus1 = nullptr;
    controls::PictureBox *Picture1 = nullptr;
    controls::PictureBox *picPaper = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void placePaper(double left, double top, double width, double height);

    QPrinter *m_printer = nullptr;
    double m_sheetWidth = 344.0;
    double m_sheetHeight = 467.667;
    bool m_loaded = false;
};

} // namespace dialogs
