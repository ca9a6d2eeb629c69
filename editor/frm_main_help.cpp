// The main window's "&Langue" submenu of "&Affichage" and its help menu:
// the help file, the program's web site and the about box.

#include "editor/frm_main.h"

#include "dialogs/frm_about.h"
#include "platform/lang/modtrans.h"

#include <QMenu>

namespace editor {

void frmMain::buildHelpMenus()
{
    // The language submenu closes the view menu; its items are the files of
    // the Lang folder, filled in at load.
    mnuLng = new QMenu(QStringLiteral("&Langue"), Affi);
    mnuLng->setObjectName("mnuLng");
    mnuLng->menuAction()->setObjectName("mnuLng");
    Affi->addMenu(mnuLng);
    auto *first = new QAction(QStringLiteral("#"), this);
    first->setObjectName("MNlangueChoice(0)");
    connect(first, &QAction::triggered, this, [this] { MNlangueChoice_Click(0); });
    mnuLng->addAction(first);
    MNlangueChoice.push_back(first);

    // "&Aide" and a separator go above the examples submenu, the web site
    // and the about box below it.
    QAction *top = mnuHelpPop->actions().value(0, nullptr);
    auto separator = [this](const char *name) {
        auto *action = new QAction(QStringLiteral("-"), this);
        action->setObjectName(name);
        action->setSeparator(true);
        return action;
    };
    hlp = new QAction(QStringLiteral("&Aide"), this);
    hlp->setObjectName("hlp");
    connect(hlp, &QAction::triggered, this, &frmMain::hlp_Click);
    mnuHelpPop->insertAction(top, hlp);
    mnuHelpPop->insertAction(top, separator("zzs"));
    mnuHelpPop->addAction(separator("aa"));
    const char *captions[] = {"Velqor sur le Net", "A propos"};
    for (int i = 0; i < 2; ++i) {
        auto *action = new QAction(QString::fromUtf8(captions[i]), this);
        action->setObjectName(QStringLiteral("mnuHelp(%1)").arg(i));
        connect(action, &QAction::triggered, this, [this, i] { mnuHelp_Click(i); });
        mnuHelpPop->addAction(action);
        mnuHelp[std::size_t(i)] = action;
    }
}

void frmMain::hlp_Click()
{
    // The item's caption tells the language in force: the French help while
    // it reads "&Aide", the English one once a language file renamed it.
    const QString file = hlp->text() == u"&Aide" ? QStringLiteral("/Help/HlpFr.chm")
                                                 : QStringLiteral("/Help/HlpEn.chm");
    dialogs::OpenDocument(lang::MODTrans::ProgramFolder() + file);
}

void frmMain::mnuHelp_Click(int Index)
{
    switch (Index) {
    case 0:
        dialogs::OpenWebAddress(dialogs::WebAddress());
        break;
    case 1:
        dialogs::frmAbout::ShowModal(this);
        break;
    default:
        break;
    }
}

} // namespace editor
