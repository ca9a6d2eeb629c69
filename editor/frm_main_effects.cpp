// The main window's effects menu: resizing, mirrors, rotations, inversion,
// the row-shear and colour-filter dialogs, colour replacement, colour
// reduction, pixelation and the zigzag pattern. Every item that changes
// the picture takes the undo copy first and marks the picture modified, so
// that closing or starting anew asks before the change is lost; a refused
// answer or a cancelled dialog leaves the flag alone. None touches the file
// name or the selection (the dialogs drop the selection on OK).

#include "editor/frm_main.h"

#include "core/blits.h"
#include "core/rotation.h"
#include "core/transforms.h"
#include "editor/colour_model.h"
#include "effects/frm_duotone.h"
#include "effects/frm_earthquake.h"
#include "effects/frm_resample.h"
#include "platform/numbers.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace editor {

using namespace platform::gdi;

namespace {

struct EffectsMenuItem {
    int index;
    const char *caption;
};

constexpr EffectsMenuItem kEffectsMenu[] = {
    {0, "Taille"},   {1, "Miroire"},           {2, "Rotation"},      {3, "Inverser"}, {4, "Tirage"},
    {5, "Nocturne"}, {6, "Remplacer couleur"}, {7, "Convertir en"}, {8, "Pixelage"}, {9, "Zigzag"},
};
constexpr const char *kFlipMenu[] = {"Horizontale", "Verticale"};
constexpr const char *kRotateMenu[] = {"90° horloge", "90° Contre horloge", "180°", "Personnaliser..."};
constexpr const char *kConvertMenu[] = {"Noir/Blanc (1bit)", "16 Couleurs (4bit)", "256 Couleurs (8bit)"};

constexpr int kResize = 0;
constexpr int kFlipSubmenu = 1;
constexpr int kRotateSubmenu = 2;
constexpr int kInvert = 3;
constexpr int kShear = 4;
constexpr int kFilter = 5;
constexpr int kReplace = 6;
constexpr int kConvertSubmenu = 7;
constexpr int kPixelate = 8;
constexpr int kZigzag = 9;

const char kAnglePrompt[] = "Entrez un angle pour tourner avec (degrees) :";
const char kBlockPrompt[] = "Entrez SVP l'intensité :";

// The question box: the numeric prefix of the answer; Cancel gives 0.
double askNumber(QWidget *owner, const char *prompt, const char *defaultAnswer)
{
    QInputDialog box(owner);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(QString::fromUtf8(frmMain::kTitle));
    box.setLabelText(QString::fromUtf8(prompt));
    box.setTextValue(QString::fromUtf8(defaultAnswer));
    if (box.exec() != QDialog::Accepted)
        return 0.0;
    return platform::numericPrefix(box.textValue());
}

// The zigzag's highlight colour is the desktop's, not the classic one.
platform::Colour desktopSystemColour(int index)
{
    if (index == 13)
        return platform::fromQRgb(QGuiApplication::palette().color(QPalette::Highlight).rgb());
    return platform::classicSystemColour(index);
}

QMenu *addSubmenu(QMenu *parent, const char *name, int index, const char *caption)
{
    QMenu *submenu = parent->addMenu(QString::fromUtf8(caption));
    const QString objectName = QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
    submenu->setObjectName(objectName);
    submenu->menuAction()->setObjectName(objectName);
    return submenu;
}

} // namespace

void frmMain::buildEffectsMenu()
{
    for (const EffectsMenuItem &item : kEffectsMenu) {
        const int index = item.index;
        QAction *action = nullptr;
        QMenu *submenu = nullptr;
        if (index == kFlipSubmenu || index == kRotateSubmenu || index == kConvertSubmenu) {
            submenu = addSubmenu(mnuEffectsPop, "mnuEffects", index, item.caption);
            action = submenu->menuAction();
        } else {
            action = mnuEffectsPop->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QStringLiteral("mnuEffects(%1)").arg(index));
            connect(action, &QAction::triggered, this, [this, index] { mnuEffects_Click(index); });
        }
        mnuEffects[std::size_t(index)] = action;

        auto fill = [this, submenu](const char *name, auto &captions, auto &actions, auto handler) {
            for (std::size_t i = 0; i < std::size(captions); ++i) {
                QAction *sub = submenu->addAction(QString::fromUtf8(captions[i]));
                sub->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
                const int subIndex = int(i);
                connect(sub, &QAction::triggered, this, [this, handler, subIndex] { (this->*handler)(subIndex); });
                actions[i] = sub;
            }
        };
        if (index == kFlipSubmenu)
            fill("mnuFlip", kFlipMenu, mnuFlip, &frmMain::mnuFlip_Click);
        else if (index == kRotateSubmenu)
            fill("mnuRotate", kRotateMenu, mnuRotate, &frmMain::mnuRotate_Click);
        else if (index == kConvertSubmenu)
            fill("mnuConvert", kConvertMenu, mnuConvert, &frmMain::mnuConvert_Click);
    }
}

void frmMain::mnuEffects_Click(int Index)
{
    auto &s = core::state();
    Surface &doc = s.Document.hDC;
    const Rect area = effects::effectArea();

    switch (Index) {
    case kResize:
    case kShear:
    case kFilter: {
        // A fresh dialog at each showing: it always starts from its design
        // values. It may go away with the main window while it is open.
        QPointer<effects::EffectDialog> dlg;
        if (Index == kResize)
            dlg = new effects::frmResample(*this, this);
        else if (Index == kShear)
            dlg = new effects::frmEarthQuake(*this, this);
        else
            dlg = new effects::frmDuoTone(*this, this);
        dlg->exec();
        delete dlg.data();
        break;
    }
    case kInvert:
        CreateBackup();
        invertRect(doc, area);
        // White turned black: make it white again so the transparent
        // pixels stay transparent. Pixels that were black end up white too.
        core::ReplaceColor(doc, area.left, area.top, area.width(), area.height(), platform::kBlack,
                           platform::kWhite, doc);
        PictureChanged();
        break;
    case kReplace:
        CreateBackup();
        core::ReplaceColor(doc, area.left, area.top, area.width(), area.height(), Colours->left(),
                           Colours->right(), doc);
        PictureChanged();
        break;
    case kPixelate: {
        const double value = askNumber(this, kBlockPrompt, "2");
        // Answers of 0.5 or less round to no block at all and are refused
        // like any other answer that is not positive; larger ones than the
        // picture simply make one block of it.
        if (!(value > 0.0))
            break;
        const std::int32_t block = platform::roundToInt32(value);
        if (block < 1)
            break;
        CreateBackup();
        core::PixelateBlt(doc, core::kIconSide, core::kIconSide, block, doc);
        PictureChanged();
        break;
    }
    case kZigzag: {
        CreateBackup();
        const platform::SystemColourTable classic = doc.systemColours;
        doc.systemColours = desktopSystemColour;
        core::ZigzagBlt(doc, area.left, area.top, area.width(), area.height(), true, platform::kWhite);
        doc.systemColours = classic;
        PictureChanged();
        break;
    }
    default:
        break;
    }
}

void frmMain::mnuFlip_Click(int Index)
{
    auto &s = core::state();
    CreateBackup();
    core::FlipImage(s.Document.hDC, Index == 0 ? core::FlipDirection::Horizontale : core::FlipDirection::Verticale);
    PictureChanged();
}

void frmMain::mnuRotate_Click(int Index)
{
    const core::RGBTriple back = core::SplitRGB(Colours->right());
    CreateBackup();
    auto &s = core::state();
    Surface &doc = s.Document.hDC;
    // An angle worth 0 turns nothing, though the undo copy is taken.
    bool turned = true;
    switch (Index) {
    case 0:
        core::RotateRightAngle(doc, 90);
        break;
    case 1:
        core::RotateRightAngle(doc, 270);
        break;
    case 2:
        core::RotateRightAngle(doc, 180);
        break;
    default:
        if (const double angle = askNumber(this, kAnglePrompt, "0"); angle != 0.0)
            core::RotateImage(doc, angle, back);
        else
            turned = false;
        break;
    }
    if (turned)
        PictureChanged();
}

void frmMain::mnuConvert_Click(int Index)
{
    CreateBackup();
    static constexpr int kDepths[] = {1, 4, 8};
    if (Index >= 0 && Index < int(std::size(kDepths))) {
        auto &s = core::state();
        const DibBits reduced = getDIBits(s.Document.hDC, kDepths[Index]);
        setDIBits(s.Document.hDC, reduced.bitCount, reduced.bits, reduced.palette);
        PictureChanged();
    } else {
        RePaint();
    }
}

} // namespace editor
