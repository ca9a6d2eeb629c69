// The tool buttons, the "&Outils" menu and the option panels.

#include "editor/canvas_input.h"
#include "editor/frm_main.h"
#include "editor/tools_panels.h"

#include <QAction>
#include <QMenu>

namespace editor {

using controls::PictureBox;
using namespace platform::gdi;

namespace {

constexpr int kToolCount = CanvasController::kToolCount;

constexpr const char *kToolCaptions[kToolCount] = {
    "&Sélection", "&Gomme",  "&Pot de peinture", "&Capture", "&Cryon",   "Pin&ceau",
    "&Moucheté",  "&Texte",  "T&rait",           "&Réctangle", "&Cercle", "&Rectangle arrondie",
};

// Clears a panel back to its picture and inverts the cell of its choice.
void showPanelMark(PictureBox *panel, OptionPanel kind, int choice)
{
    const float W = float(panel->scaleWidth());
    const float H = float(panel->scaleHeight());
    Surface &s = panel->surface();
    const Surface picture = Surface::fromImage(panelPicture(kind, panel->scaleWidth(), panel->scaleHeight()));
    bitBlt(s, 0, 0, s.width(), s.height(), picture, 0, 0, SRCCOPY);
    invertRect(s, panelMark(kind, choice, W, H));
    panel->refresh();
}

std::uint8_t *fillStyleOf(core::EditorState &s)
{
    switch (s.CurrentTool) {
    case 9: return &s.RectStyle;
    case 10: return &s.EllipseStyle;
    case 11: return &s.RoundRectStyle;
    default: return nullptr;
    }
}

} // namespace

void frmMain::buildTools()
{
    for (int i = 0; i < kToolCount; ++i) {
        auto *button = new controls::ButtonPlus(FramePlus1);
        button->setObjectName(QString("optTool(%1)").arg(i));
        button->setIcon(QIcon(QPixmap::fromImage(toolButtonPicture(i))));
        button->setIconSize(QSize(20, 20));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Two columns of six, rows 32 pixels apart.
        button->setGeometry(5 + 27 * (i % 2), 18 + 32 * (i / 2), 25, 25);
        connect(button, &QToolButton::clicked, this, [this, i] { optTool_Click(i); });
        optTool[std::size_t(i)] = button;

        QAction *item = mnuTools->addAction(QString::fromUtf8(kToolCaptions[i]));
        item->setObjectName(QString("MnuTool(%1)").arg(i));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { MnuTool_Click(i); });
        MnuTool[std::size_t(i)] = item;
    }

    auto makePanel = [this](const char *name) {
        auto *panel = new PictureBox(FramePlus2);
        panel->setObjectName(name);
        panel->setBorder(PictureBox::Border::Flat);
        panel->setGeometry(9, 24, kPanelWidth + 2, kPanelHeight + 2);
        // After the size is known, so the surface is made at that size even
        // while the panel is hidden.
        panel->setHasSurface(true);
        panel->hide();
        return panel;
    };
    picTool1 = makePanel("picTool1");
    picTool5 = makePanel("picTool5");
    picTool6 = makePanel("picTool6");
    picTool8 = makePanel("picTool8");
    picTool9 = makePanel("picTool9");
    auto pressOn = [this](PictureBox *panel, void (frmMain::*handler)(int, int, float, float)) {
        connect(panel, &PictureBox::MouseDown, this,
                [this, handler](int b, int s, int x, int y) { (this->*handler)(b, s, float(x), float(y)); });
    };
    pressOn(picTool1, &frmMain::picTool1_MouseDown);
    pressOn(picTool5, &frmMain::picTool5_MouseDown);
    pressOn(picTool6, &frmMain::picTool6_MouseDown);
    pressOn(picTool8, &frmMain::picTool8_MouseDown);
    pressOn(picTool9, &frmMain::picTool9_MouseDown);
    connect(picTool9, &PictureBox::Paint, this, &frmMain::picTool9_Paint);

    Canvas = new CanvasInput(*this);
    for (controls::ButtonPlus *button : optTool)
        Canvas->returnFocusFrom(button);
}

void frmMain::selectFirstPanelChoices()
{
    picTool1_MouseDown(1, 0, 0, 0);
    picTool5_MouseDown(1, 0, 0, 0);
    picTool6_MouseDown(1, 0, 0, 0);
    picTool8_MouseDown(1, 0, 0, 0);
    picTool9_MouseDown(1, 0, 0, 0);
}

void frmMain::optTool_Click(int Index)
{
    if (Index < 0 || Index >= kToolCount)
        return;
    auto &s = core::state();
    for (QAction *item : MnuTool)
        item->setChecked(false);
    MnuTool[std::size_t(Index)]->setChecked(true);
    for (PictureBox *panel : {picTool1, picTool5, picTool6, picTool8, picTool9})
        panel->hide();
    s.CurrentTool = Index;
    // The line tool's width panel stays hidden: the line is always thin.
    if (Index == 1)
        picTool1->show();
    else if (Index == 5)
        picTool5->show();
    else if (Index == 6)
        picTool6->show();
    else if (Index >= 9)
        picTool9->show();
    // One tool button down at a time.
    for (int i = 0; i < kToolCount; ++i)
        optTool[std::size_t(i)]->setPressed(i == Index);
    // The selection lives with the selection tool only.
    if (Index != 0) {
        DestroyMask();
        RePaint();
    }
}

void frmMain::MnuTool_Click(int Index)
{
    if (Index < 0 || Index >= kToolCount)
        return;
    // Our button does not click itself when the program presses it, so the
    // menu runs the button's click in its place.
    optTool[std::size_t(Index)]->setPressed(true);
    optTool_Click(Index);
    for (QAction *item : MnuTool)
        item->setChecked(false);
    MnuTool[std::size_t(Index)]->setChecked(true);
}

void frmMain::picTool1_MouseDown(int Button, int, float X, float Y)
{
    if (Button != 1)
        return;
    const int v = panelChoice(OptionPanel::Eraser, float(picTool1->scaleWidth()), float(picTool1->scaleHeight()), X, Y);
    core::state().EraserSize = std::uint8_t(v);
    showPanelMark(picTool1, OptionPanel::Eraser, v);
}

void frmMain::picTool5_MouseDown(int Button, int, float X, float Y)
{
    if (Button != 1)
        return;
    const int v = panelChoice(OptionPanel::Brush, float(picTool5->scaleWidth()), float(picTool5->scaleHeight()), X, Y);
    core::state().BrushShape = std::uint8_t(v);
    showPanelMark(picTool5, OptionPanel::Brush, v);
}

void frmMain::picTool6_MouseDown(int Button, int, float X, float Y)
{
    if (Button != 1)
        return;
    const int v = panelChoice(OptionPanel::Spray, float(picTool6->scaleWidth()), float(picTool6->scaleHeight()), X, Y);
    core::state().SpraySize = std::uint8_t(v);
    showPanelMark(picTool6, OptionPanel::Spray, v);
}

void frmMain::picTool8_MouseDown(int Button, int, float X, float Y)
{
    if (Button != 1)
        return;
    const int v = panelChoice(OptionPanel::Line, float(picTool8->scaleWidth()), float(picTool8->scaleHeight()), X, Y);
    core::state().LineWidth = std::uint8_t(v);
    showPanelMark(picTool8, OptionPanel::Line, v);
}

// Every button chooses here; the row is stored for the shape tool in use
// and marked whatever the tool.
void frmMain::picTool9_MouseDown(int, int, float X, float Y)
{
    const int v = panelChoice(OptionPanel::Fill, float(picTool9->scaleWidth()), float(picTool9->scaleHeight()), X, Y);
    if (std::uint8_t *style = fillStyleOf(core::state()))
        *style = std::uint8_t(v);
    showPanelMark(picTool9, OptionPanel::Fill, v);
}

// The three shape tools share this panel: each shows its own style.
void frmMain::picTool9_Paint()
{
    const std::uint8_t *style = fillStyleOf(core::state());
    showPanelMark(picTool9, OptionPanel::Fill, style ? *style : 0);
}

} // namespace editor
