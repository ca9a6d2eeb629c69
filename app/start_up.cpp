#include "app/start_up.h"

#include "app/frm_splash.h"
#include "dialogs/common_dialogs.h"
#include "editor/frm_main.h"
#include "platform/ini/settings_store.h"
#include "platform/program_icon.h"
#include "platform/shown_text.h"

#include <QApplication>
#include <QMessageBox>

namespace app {

namespace {

// A settings file that cannot be read is told before anything else shows:
// the user's choices are not lost, only not used this time.
void warnWhenSettingsUnreadable()
{
    const QString reason = platform::SettingsStore::unreadableReason();
    if (reason.isEmpty())
        return;
    // No window of ours shows yet: the box stands on its own, centred on
    // the screen.
    dialogs::showMessage(nullptr, QMessageBox::Warning,
                         QString::fromUtf8("Les réglages ne peuvent pas être lus dans « %1 » : %2.\n"
                                           "Le programme démarre avec les réglages par défaut et n'écrira pas "
                                           "dans ce fichier.")
                             .arg(platform::shownName(platform::SettingsStore::fileName()), reason));
}

} // namespace

std::unique_ptr<editor::frmMain> startProgram(const QStringList &arguments)
{
    // Every window shows the program's icon, also a message box that stands
    // on its own before the main window exists.
    QApplication::setWindowIcon(platform::programIcon());

    platform::SettingsStore::useConfigHome();
    warnWhenSettingsUnreadable();

    auto mainWindow = std::make_unique<editor::frmMain>();
    // The file to open: the arguments as one text, the way a shell that
    // split a name with blanks in it had it.
    mainWindow->setCommandLine(arguments.join(u' '));
    // The splash comes first: its load handler translates it and runs the
    // main window's load handler with the main window hidden; its timer
    // shows the main window about five seconds later and unloads the splash.
    auto *splash = new FrmSplash(*mainWindow);
    splash->Form_Load();
    splash->show();
    return mainWindow;
}

} // namespace app
