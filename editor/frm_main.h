#pragma once
// The editor's main window: tool bar, tool panel, zoomed canvas, colour bar
// and status bar. This file holds its life cycle and layout; the repaint,
// selection and undo primitives live in frm_main_repaint.cpp.

#include "core/editor_host.h"
#include "core/editor_state.h"
#include "platform/controls/button_plus.h"
#include "platform/controls/frame_plus.h"
#include "platform/controls/menu_painter.h"
#include "platform/controls/picture_box.h"
#include "platform/controls/quillstrip.h"
#include "platform/program_title.h"

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace lang {
class FormTexts;
}

namespace editor {

class ColourModel;
class CanvasInput;

class frmMain : public QMainWindow, public core::EditorHost {
    Q_OBJECT
public:
    static constexpr char kDesignCaption[] = "Velqor Glyphsmith 2.4 - Création professionnelle d'icones";
    static constexpr const char *kTitle = platform::kProgramTitle;

    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The default instance other windows reach, while one exists.
    static frmMain *instance();

    // The load handler: runs once, before the window is first shown.
    void Form_Load();
    bool isLoaded() const { return m_loaded; }
    // True once the window has unloaded: it is not shown again.
    bool isUnloaded() const { return m_unloaded; }
    // The window's translatable texts; declared by the load handler.
    lang::FormTexts *formTexts() const { return m_texts.get(); }

    // Repaint, selection and undo primitives; the first four, with the
    // preview's size, are what the dialogs and effect windows see of us.
    void RePaint() override;
    void DestroyMask() override;
    void CreateBackup() override;
    void PictureChanged() override;
    QSize previewBoxSize() const override;
    void ArrangeMask();
    void DrawMask();
    void RestoreBackup();

    // The layout, run on every resize of the client area.
    void Form_Resize();
    // Gives the panels' texts room once they are set (fitToTexts()).
    void fitTexts();

    // The file menu (frm_main_file.cpp). The command line names the file
    // to open at load; set it before Form_Load.
    void setCommandLine(const QString &commandLine) { m_commandLine = commandLine; }
    void mnuFile_Click(int Index);
    void exico_Click();
    void excur_Click();
    // The save-changes prompt: 255 cancels.
    std::uint8_t QuerySaveChanges();
    // mnuFile(0..17); null at the gap of the indexes.
    std::array<QAction *, 18> mnuFile{};
    // A recent item is at most this many average characters of the menu's
    // font wide: a longer path is shortened in the middle.
    static constexpr int kRecentItemChars = 60;
    QMenu *ex = nullptr;
    QAction *exico = nullptr;
    QAction *excur = nullptr;

    // Controls, under their design names.
    QWidget *client = nullptr;
    controls::Quillstrip *Toolbar1 = nullptr;
    controls::PictureBox *picLeft = nullptr;
    controls::FramePlus *FramePlus1 = nullptr;
    controls::FramePlus *FramePlus2 = nullptr;
    controls::PictureBox *picIcon = nullptr;
    controls::PictureBox *picColors = nullptr;
    controls::PictureBox *Picture2 = nullptr;
    controls::PictureBox *picLeftButton = nullptr;
    controls::PictureBox *picRightButton = nullptr;
    std::array<controls::PictureBox *, 21> picColor{};
    QLabel *Label1 = nullptr;
    controls::PictureBox *picPalette = nullptr;
    // The left, right and swatch colours the palette bar shows.
    ColourModel *Colours = nullptr;
    controls::PictureBox *picSmallIcon = nullptr;
    controls::PictureBox *picStatus = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *imgMaximize = nullptr;
    QTimer *tmrPoints = nullptr;

    // Menus.
    QMenu *mnuFilePop = nullptr;
    QMenu *mnuEditPop = nullptr;
    QMenu *Affi = nullptr;
    QMenu *mnuTools = nullptr;
    QMenu *mnuEffectsPop = nullptr;
    QMenu *mnuspecials = nullptr;
    QMenu *mnuHelpPop = nullptr;
    QAction *mnuEdit0 = nullptr; // mnuEdit(0), "&Annuler"
    // The edit menu (frm_main_edit.cpp): undo and the clipboard; the tool
    // bar calls it too. mnuEdit(0..4), item 1 the separator.
    std::array<QAction *, 5> mnuEdit{};
    void mnuEdit_Click(int Index);
    // The special menu (frm_main_special.cpp): mnuspecial(5..8), item 7 the
    // export submenu with mnuExport(0..2); the tool bar calls it too.
    std::array<QAction *, 9> mnuspecial{};
    std::array<QAction *, 3> mnuExport{};
    void mnuspecial_Click(int Index);
    void mnuExport_Click(int Index);
    // The effects menu (frm_main_effects.cpp): mnuEffects(0..9), whose items
    // 1, 2 and 7 open mnuFlip(0..1), mnuRotate(0..3) and mnuConvert(0..2).
    std::array<QAction *, 10> mnuEffects{};
    std::array<QAction *, 2> mnuFlip{};
    std::array<QAction *, 4> mnuRotate{};
    std::array<QAction *, 3> mnuConvert{};
    void mnuEffects_Click(int Index);
    void mnuFlip_Click(int Index);
    void mnuRotate_Click(int Index);
    void mnuConvert_Click(int Index);

    static constexpr int kStatusHeight = 21;
    static constexpr int kColorsHeight = 48;
    static constexpr int kLeftWidth = 64;
    // The canvas never starts higher than this, nor under the tool bar.
    static constexpr int kCanvasTop = 25;

    // ---- Tools, option panels and canvas input (frm_main_tools.cpp) ----
public:
    std::array<controls::ButtonPlus *, 12> optTool{};
    std::array<QAction *, 12> MnuTool{};
    controls::PictureBox *picTool1 = nullptr;
    controls::PictureBox *picTool5 = nullptr;
    controls::PictureBox *picTool6 = nullptr;
    controls::PictureBox *picTool8 = nullptr;
    controls::PictureBox *picTool9 = nullptr;
    // The canvas's input state machine and its cursors.
    CanvasInput *Canvas = nullptr;
    void optTool_Click(int Index);
    void MnuTool_Click(int Index);
    void picTool1_MouseDown(int Button, int Shift, float X, float Y);
    void picTool5_MouseDown(int Button, int Shift, float X, float Y);
    void picTool6_MouseDown(int Button, int Shift, float X, float Y);
    void picTool8_MouseDown(int Button, int Shift, float X, float Y);
    void picTool9_MouseDown(int Button, int Shift, float X, float Y);
    void picTool9_Paint();

private:
    void buildTools();
    // ---- end of tools ----

    // ---- The view menu, zoom and the tool bar (frm_main_view.cpp) ----
public:
    QMenu *Mnutype = nullptr;
    QAction *mnuxp = nullptr;
    QAction *mnu2003 = nullptr;
    QMenu *ToolBar = nullptr;
    std::array<QAction *, 6> MnuTb{};
    QMenu *zoom = nullptr;
    QAction *zooAv = nullptr;
    QAction *ZooAr = nullptr;
    controls::MenuPainter *ctxHookMenu1 = nullptr;
    // The canvas never zooms below one pixel per cell, nor above 64.
    static constexpr float kMinZoomSide = 32.0f;
    static constexpr float kMaxZoomSide = 2048.0f;
    void mnuxp_Click();
    void mnu2003_Click();
    void MnuTb_Click(int Index);
    void zooAv_Click();
    void ZooAr_Click();
    void Toolbar1_ButtonClick(int Index);

private:
    void buildViewMenu();
    QSizeF canvasSize() const;
    void setCanvasSize(QSizeF size);
    // The zoomed canvas size with its fraction, and the whole pixels it
    // was shown at: zooming again goes on from the fraction.
    QSizeF m_zoomSize;
    QSize m_zoomShown;
    // ---- end of the view menu ----

    // ---- The language and help menus (frm_main_help.cpp) ----
public:
    QMenu *mnuLng = nullptr;
    // MNlangueChoice(0..n-1): item 0 exists from the start, the others are
    // made as language files appear and never removed.
    std::vector<QAction *> MNlangueChoice;
    QAction *hlp = nullptr;
    std::array<QAction *, 2> mnuHelp{};
    void MNlangueChoice_Click(int Index);
    void hlp_Click();
    void mnuHelp_Click(int Index);

private:
    void buildHelpMenus();
    // ---- end of the language and help menus ----

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The palette bar's colours and handlers (frm_main_colours.cpp).
    void wireColours();
    void picColor_MouseUp(int Index, int Button, int Shift, int X, int Y);
    void picColor_DblClick(int Index);
    void picPalette_MouseMove(int Button, int Shift, int X, int Y);
    void buildMenus();
    void layoutAlignedBoxes();
    // The least width the window's outer size may take.
    int leastWidth() const;
    void applyMinimumSize();
    void followFrame();
    QWidget *messageOwner();

    // Event handlers.
    bool Form_QueryUnload();
    void Form_Unload();
    void Form_Paint(QPainter &p);
    void picLeft_Paint(QPainter &p);
    void picColors_Paint(QPainter &p);
    void Form_MouseMove();
    void imgMaximize_MouseMove(int button);

    // Steps of the load and unload handlers that later parts of the editor
    // fill in (frm_main_lang.cpp, frm_main_file.cpp, frm_main_tools.cpp).
    void declareTexts();
    void languageStep();
    void LoadLanguageMenu();
    void selectFirstPanelChoices();
    void LoadRecentFiles();
    void openCommandLineFile();
    void UpdateRecentMenu();
    void SaveRecentFiles();
    void buildFileMenu();
    void buildEditMenu();
    void buildSpecialMenu();
    void buildEffectsMenu();
    void openIconFile(const QString &fileName);
    void addRecentFile(const QString &fileName);
    bool saveCurrentFile();

    QString m_commandLine;
    // The frame width the layout last placed the preview and the grip by.
    int m_laidOutFrameWidth = -1;
    // What the frame added to the window when the minimum size was last
    // worked out.
    QSize m_minimumFrame{-1, -1};
    // The current file when it was read as a cursor, with its hotspot: saving
    // it under its own name writes a cursor again.
    QString m_cursorFile;
    std::int16_t m_cursorHotX = 0;
    std::int16_t m_cursorHotY = 0;

    // The window's translatable texts, declared at load (frm_main_lang.cpp).
    std::unique_ptr<lang::FormTexts> m_texts;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace editor
