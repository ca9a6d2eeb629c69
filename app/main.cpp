/*
 * Starts the program: sets up the application object under the program's title, installs Qt's
 * French translation when it loads, then runs the start-up with the command line and enters the
 * event loop.
 */
#include "app/start_up.h"
#include "editor/frm_main.h"
#include "platform/program_title.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(platform::kProgramTitle));
    QApplication::setOrganizationName(QString::fromUtf8(platform::kProgramTitle));
    // Standard buttons of message boxes and dialogs speak French.
    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrench);

    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    // The main window lives until exec() returns and is deleted when main ends; qtFrench also
    // stays alive that long, so the translator stays installed.
    const std::unique_ptr<editor::frmMain> mainWindow = app::startProgram(args);
    return app.exec();
}
