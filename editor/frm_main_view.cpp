// The main window's view menu: how the menus and the tool bar are painted,
// and the zoom of the canvas; and the tool bar's buttons.

#include "editor/frm_main.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

// The tool bar's colour items, in the order of the bar's schemes.
constexpr const char *kToolBarCaptions[] = {
    "&Bleu", "Gris", "&Vert", "Visual Studio.net", "&Symantac", "&Détection automatique",
};

// The tool bar's items and what they stand for.
enum ToolbarItem {
    kNewPicture = 1,
    kOpen = 2,
    kSave = 3,
    kCopy = 5,
    kCut = 6,
    kPaste = 7,
    kUndo = 8,
    kImport = 10,
    kExtract = 11,
    kZoomIn = 13,
    kZoomOut = 14,
    kPrint = 16,
    kWebSite = 18,
    kHelp = 19,
};

// One zoom step up: a tenth more, in single precision like the sizes the
// canvas has always been given, but never past `limit`. A side already at or
// past the limit stays as it is.
float grow(float side, float limit)
{
    if (side >= limit)
        return side;
    return std::min(side + side / 10, limit);
}

} // namespace

void frmMain::buildViewMenu()
{
    // Items of this menu made elsewhere (the language submenu) stay last.
    QAction *before = Affi->actions().value(0, nullptr);
    auto submenu = [&](const char *name, const char *caption) {
        auto *menu = new QMenu(QString::fromUtf8(caption), Affi);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        Affi->insertMenu(before, menu);
        return menu;
    };
    auto item = [this](QMenu *menu, const QString &name, const char *caption) {
        auto *action = new QAction(QString::fromUtf8(caption), this);
        action->setObjectName(name);
        menu->addAction(action);
        return action;
    };
    auto separator = [&](const char *name) {
        auto *action = new QAction(QStringLiteral("-"), this);
        action->setObjectName(name);
        action->setSeparator(true);
        Affi->insertAction(before, action);
    };

    Mnutype = submenu("Mnutype", "Type du menu");
    mnuxp = item(Mnutype, QStringLiteral("mnuxp"), "&Menu Office Xp");
    mnu2003 = item(Mnutype, QStringLiteral("mnu2003"), "&Menu Office 2003");
    mnuxp->setCheckable(true);
    mnu2003->setCheckable(true);
    mnu2003->setChecked(true);
    connect(mnuxp, &QAction::triggered, this, &frmMain::mnuxp_Click);
    connect(mnu2003, &QAction::triggered, this, &frmMain::mnu2003_Click);

    ToolBar = submenu("ToolBar", "&Type de la barre d'outils");
    for (int i = 0; i < 6; ++i) {
        QAction *a = item(ToolBar, QStringLiteral("MnuTb(%1)").arg(i), kToolBarCaptions[i]);
        a->setCheckable(true);
        a->setChecked(i == 0);
        connect(a, &QAction::triggered, this, [this, i] { MnuTb_Click(i); });
        MnuTb[std::size_t(i)] = a;
    }
    separator("sepxp");

    zoom = submenu("zoom", "Zoom");
    zooAv = item(zoom, QStringLiteral("zooAv"), "Zoom Avant (+)");
    ZooAr = item(zoom, QStringLiteral("ZooAr"), "Zoom Arrière (-)");
    connect(zooAv, &QAction::triggered, this, &frmMain::zooAv_Click);
    connect(ZooAr, &QAction::triggered, this, &frmMain::ZooAr_Click);
    separator("sepzoom");

    // Every start shows the gradient menus and the blue tool bar.
    ctxHookMenu1 = new controls::MenuPainter(menuBar(), this);
    ctxHookMenu1->setObjectName("ctxHookMenu1");
    ctxHookMenu1->setMenuLook(controls::MenuPainter::kLookGradient);
    Toolbar1->setColorScheme(controls::Quillstrip::Blue);
    connect(Toolbar1, &controls::Quillstrip::ButtonClick, this, &frmMain::Toolbar1_ButtonClick);
}

void frmMain::mnuxp_Click()
{
    ctxHookMenu1->setMenuLook(controls::MenuPainter::kLookFlat);
    mnuxp->setChecked(true);
    mnu2003->setChecked(false);
}

void frmMain::mnu2003_Click()
{
    ctxHookMenu1->setMenuLook(controls::MenuPainter::kLookGradient);
    mnuxp->setChecked(false);
    mnu2003->setChecked(true);
}

void frmMain::MnuTb_Click(int Index)
{
    if (Index < 0 || Index >= int(MnuTb.size()))
        return;
    for (QAction *a : MnuTb)
        a->setChecked(false);
    MnuTb[std::size_t(Index)]->setChecked(true);
    Toolbar1->setColorScheme(Index);
}

QSizeF frmMain::canvasSize() const
{
    // A zoom leaves a fraction of a pixel that the canvas cannot show; it is
    // used again as long as nothing else has sized the canvas since.
    if (!m_zoomSize.isEmpty() && picIcon->size() == m_zoomShown)
        return m_zoomSize;
    return QSizeF(picIcon->size());
}

void frmMain::setCanvasSize(QSizeF size)
{
    m_zoomSize = size;
    m_zoomShown = QSize(int(std::nearbyint(size.width())), int(std::nearbyint(size.height())));
    // The canvas keeps its top-left corner; its paint handler shows the
    // picture at the new size.
    picIcon->resize(m_zoomShown);
}

void frmMain::zooAv_Click()
{
    const QSizeF now = canvasSize();
    setCanvasSize(QSizeF(grow(float(now.width()), kMaxZoomSide), grow(float(now.height()), kMaxZoomSide)));
}

// Down to 0.8, shown once, then a tenth more: 0.88 in all, so a zoom out
// and a zoom in do not give the old size back. The canvas never goes below
// one pixel per cell, and a zoom out never makes it larger.
void frmMain::ZooAr_Click()
{
    const QSizeF now = canvasSize();
    const float w = float(now.width());
    const float h = float(now.height());
    auto shrunk = [](float side) { return side - (side + side) / 10; };
    auto atLeast = [](float side, float value) { return std::max(value, std::min(side, kMinZoomSide)); };
    const float w1 = shrunk(w);
    const float h1 = shrunk(h);
    setCanvasSize(QSizeF(atLeast(w, w1), atLeast(h, h1)));
    // Input is held back meanwhile, so no second command starts in the
    // middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    setCanvasSize(QSizeF(atLeast(w, w1 + w1 / 10), atLeast(h, h1 + h1 / 10)));
}

void frmMain::Toolbar1_ButtonClick(int Index)
{
    switch (Index) {
    case kNewPicture:
        mnuFile_Click(0);
        break;
    case kOpen:
        mnuFile_Click(1);
        break;
    case kSave:
        mnuFile_Click(2);
        break;
    case kCopy:
        mnuEdit_Click(3);
        break;
    case kCut:
        mnuEdit_Click(2);
        break;
    case kPaste:
        mnuEdit_Click(4);
        break;
    case kUndo:
        mnuEdit_Click(0);
        break;
    case kZoomIn:
        zooAv_Click();
        break;
    case kZoomOut:
        ZooAr_Click();
        break;
    case kImport:
        mnuspecial_Click(6);
        break;
    case kExtract:
        mnuspecial_Click(5);
        break;
    case kPrint:
        mnuFile_Click(10);
        break;
    case kWebSite:
        mnuHelp_Click(0);
        break;
    case kHelp:
        hlp_Click();
        break;
    default:
        break;
    }
}

} // namespace editor
