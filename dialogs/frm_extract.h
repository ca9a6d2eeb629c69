#pragma once
// The icon extraction dialog: a two-page wizard. Page one browses to a
// file; page two shows every icon the file carries in a grid of 32 x 32
// cells, three to a row, and "&Extraire" makes the chosen one the picture.
// A file without icons of its own offers the icon that goes with it.

#include "core/editor_host.h"
#include "dialogs/file_lists.h"
#include "platform/controls/button_plus.h"
#include "platform/controls/frame_plus.h"
#include "platform/controls/picture_box.h"
#include "platform/gdi/surface.h"
#include "platform/pe/pe_icons.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QScrollBar;

namespace dialogs {

class frmExtract : public QDialog {
    Q_OBJECT
public:
    static constexpr char kCaption[] = "Velqor Glyphsmith 2.4 - extraire icons depuis un fichiers";
    // The grid's limits, which the walk through a file is fuzzed with too.
    static constexpr int kMaxGridIcons = platform::pe::kGridMaxIcons;
    static constexpr std::uint64_t kGridPixelBudget = platform::pe::kGridPixelBudget;

    // The host is repainted after an extraction.
    explicit frmExtract(core::EditorHost &host, QWidget *owner = nullptr);
    ~frmExtract() override;

    struct IconGridInfo {
        platform::gdi::Rect SelRect; // the highlighted cell, empty for none
        std::int32_t SelIndex = 0;   // the chosen icon of the file
        std::int32_t IconCount = 0;  // cells below this index can be chosen
    };
    const IconGridInfo &grid() const { return Grid; }
    // What drawing the grid of the last file shown read and decoded.
    const platform::pe::IconSetWork &gridWork() const { return m_gridWork; }

    // The load handler; runs at the first showing unless called before.
    void Form_Load();

    void drvDrive_Change();
    void drDir_Change();
    void fleFile_Click();
    void ButtonPlus1_Click();
    void picIcons_MouseMove(int Button, int Shift, int X, int Y);
    void picIcons_MouseUp(int Button, int Shift, int X, int Y);
    void scrPreview_Change();
    void cmdExtract_Click();
    void cmdCancel_Click();

    QLabel *Image1 = nullptr;
    controls::FramePlus *FramePlus1 = nullptr;
    QLabel *Label1 = nullptr;
    controls::FramePlus *FramePlus2 = nullptr;
    DriveList *drvDrive = nullptr;
    DirList *drDir = nullptr;
    FileList *fleFile = nullptr;
    controls::FramePlus *FramePlus3 = nullptr;
    controls::PictureBox *picPreview = nullptr;
    controls::PictureBox *picIcons = nullptr;
    QScrollBar *scrPreview = nullptr;
    QLabel *Label2 = nullptr;
    controls::ButtonPlus *cmdExtract = nullptr;
    QLabel *Label4 = nullptr;
    // Shown under the instruction when the grid does not show every icon of
    // the file: past what the walk reads or what the grid holds.
    QLabel *lblNotShown = nullptr;
    controls::ButtonPlus *ButtonPlus1 = nullptr;
    controls::ButtonPlus *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void chooseCell(int Button, int X, int Y);
    // Draws an icon into the cell at (x, y) over what the grid holds there.
    void drawCell(int x, int y, const std::function<bool(platform::gdi::Surface &)> &draw);
    // The grid box's top-left in the viewport's pixels.
    void moveGrid(int x, int y);
    // Why the icons of the file at `path`, listed as `icons`, cannot be
    // taken: "" when they can.
    QString refusal(const QString &path, const platform::pe::IconSet &icons) const;
    void showGridOfOne(const platform::pe::IconSet &icons);

    IconGridInfo Grid;
    platform::pe::IconSetWork m_gridWork;
    QWidget *m_viewport = nullptr;
    // The icons of its own the file shown in the grid had then.
    int m_shownIcons = 0;
    core::EditorHost &m_host;
    bool m_loaded = false;
};

} // namespace dialogs
