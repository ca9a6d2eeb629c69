#include "app/frm_splash.h"
#include "editor/frm_main.h"
#include "platform/ini/settings_store.h"
#include "platform/program_title.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(platform::kProgramTitle));
    QApplication::setOrganizationName(QString::fromUtf8(platform::kProgramTitle));
    // Our settings, and Qt's own dialog settings, in the program's folder of
    // the user's configuration.
    platform::SettingsStore::useConfigHome();
    // Standard buttons of message boxes and dialogs speak French.
    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrench);

    editor::frmMain mainWindow;
    // The file to open: the arguments as one text, the way a shell that
    // split a name with blanks in it had it.
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    mainWindow.setCommandLine(args.join(u' '));
    // The splash comes first: its load handler translates it and runs the
    // main window's load handler with the main window hidden; its timer
    // shows the main window about five seconds later and unloads the splash.
    auto *splash = new app::FrmSplash(mainWindow);
    splash->Form_Load();
    splash->show();
    return app.exec();
}
