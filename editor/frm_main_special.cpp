// The special menu: the tool dialogs (icon extraction, picture import, the
// animated-cursor builder) and the exports. An export writes a copy of the
// picture: the current file, the modified flag and the recent files stay.

#include "editor/frm_main.h"

#include "dialogs/common_dialogs.h"
#include "dialogs/frm_ani.h"
#include "dialogs/frm_extract.h"
#include "dialogs/frm_import.h"
#include "editor/save_commands.h"

#include <QMenu>

namespace editor {

namespace {

// One export choice: the caption of its item in the export submenu, then the save dialog's title,
// filter label, pattern and default extension, and the function that writes the picture to the
// chosen name.
struct ExportItem {
    const char *caption;
    const char *title;
    const char *label;
    const char *pattern;
    const char *extension;
    SaveResult (*write)(frmMain *, const QString &);
};

// Wraps SaveCursor as the cursor entry's writer, with the table's writer type.
SaveResult writeCursor(frmMain *owner, const QString &fileName)
{
    return SaveCursor(owner, fileName);
}

// An entry's position is the index its item passes to mnuExport_Click and the mnuExport slot it
// fills, so reordering the table reorders both together.
const ExportItem kExports[] = {
    {"Curseur", "Save Cursor...", "Curseur (*.cur)", "*.cur", "cur", &writeCursor},
    {"Windows Bitmap", "Save Bitmap...", "Bitmap (*.bmp)", "*.bmp", "bmp", &SaveBitmap},
    {"Fichier PCX", "Save PCX...", "PCX (*.pcx)", "*.pcx", "pcx", &SavePCX},
};

} // namespace

// Items take slots 5, 6, 7 and 8 of mnuspecial in menu order, the export submenu's own action in
// slot 7; the "name(index)" object names are what designName splits when declareTexts lists the
// texts a language file can replace.
void frmMain::buildSpecialMenu()
{
    auto item = [this](int index, const char *caption) {
        QAction *action = mnuspecials->addAction(QString::fromUtf8(caption));
        action->setObjectName(QStringLiteral("mnuspecial(%1)").arg(index));
        connect(action, &QAction::triggered, this, [this, index] { mnuspecial_Click(index); });
        mnuspecial[std::size_t(index)] = action;
    };
    item(5, "Extraire d'un fichier");
    item(6, "Importer image");
    QMenu *exports = mnuspecials->addMenu(QString::fromUtf8("Exporter image"));
    exports->setObjectName("mnuspecial(7)");
    exports->menuAction()->setObjectName("mnuspecial(7)");
    mnuspecial[7] = exports->menuAction();
    for (int i = 0; i < int(std::size(kExports)); ++i) {
        QAction *action = exports->addAction(QString::fromUtf8(kExports[i].caption));
        action->setObjectName(QStringLiteral("mnuExport(%1)").arg(i));
        connect(action, &QAction::triggered, this, [this, i] { mnuExport_Click(i); });
        mnuExport[std::size_t(i)] = action;
    }
    item(8, "Créer curseur animé");
}

// Only indices 5, 6 and 8 act; 7 is the export submenu, whose items run mnuExport_Click instead.
void frmMain::mnuspecial_Click(int Index)
{
    switch (Index) {
    case 5: {
        // Both tool dialogs replace the picture: ask first.
        if (QuerySaveChanges() == 255)
            return;
        dialogs::frmExtract dlg(*this, this);
        dlg.exec();
        break;
    }
    case 6: {
        if (QuerySaveChanges() == 255)
            return;
        dialogs::frmImport::Show(*this, this);
        break;
    }
    case 8: {
        // The builder never touches the picture: no prompt.
        dialogs::frmAni dlg(*this, this);
        dlg.exec();
        break;
    }
    default:
        break;
    }
}

void frmMain::mnuExport_Click(int Index)
{
    // An index outside kExports does nothing.
    if (Index < 0 || Index >= int(std::size(kExports)))
        return;
    const ExportItem &e = kExports[Index];
    const QString fileName = dialogs::ShowSaveDialog(
        this, {{QString::fromUtf8(e.label), QString::fromUtf8(e.pattern)}}, QString::fromUtf8(e.title),
        QString::fromUtf8(e.extension));
    // An empty name writes nothing.
    if (fileName.isEmpty())
        return;
    e.write(this, fileName);
}

} // namespace editor
