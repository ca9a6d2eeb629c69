// The start of the program as main() runs it, up to its quit, with the
// settings file replaced by what a user (or a mistake) can put there: a
// FIFO, a folder, a device, a file in /proc that holds far more than it
// says, a link to a file elsewhere; Qt's own dialog settings beside it; and
// the program run as a process of its own, ended by a signal.

#include "app/frm_splash.h"
#include "app/start_up.h"
#include "editor/frm_main.h"
#include "platform/gdi/surface.h"
#include "platform/ini/settings_store.h"
#include "platform/program_title.h"
#include "core/editor_state.h"
#include "core/formats/ico_writer.h"
#include "tests/dialogs/modal_helpers.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/temporary_program.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using testing_modal::ModalScript;

namespace {

// Started with this as its first argument, the test program is the program
// itself: main()'s start, "ready" on its output once its event loop runs,
// and with "quit" after it, the File menu's quit once the main window shows.
constexpr char kAsProgram[] = "--as-program";

int runAsProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(platform::kProgramTitle));
    QApplication::setOrganizationName(QString::fromUtf8(platform::kProgramTitle));
    const bool quit = argc > 2 && qstrcmp(argv[2], "quit") == 0;
    const std::unique_ptr<editor::frmMain> mainWindow = app::startProgram({});
    QTimer::singleShot(0, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&] {
        if (!mainWindow->isVisible())
            return;
        shown.stop();
        mainWindow->mnuFile[17]->trigger();
    });
    if (quit)
        shown.start(50);
    return app.exec();
}

// What stands at a path, links not followed, and what the link names.
struct Entry {
    mode_t type = 0;
    dev_t device = 0;
    QString linkTarget;
    bool operator==(const Entry &) const = default;
};

Entry entryAt(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_mode & S_IFMT, S_ISCHR(info.st_mode) ? info.st_rdev : 0, QFileInfo(path).symLinkTarget()};
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A message box: its text and icon recorded, OK pressed.
void answerBox(ModalScript &script, QStringList &texts, QList<QMessageBox::Icon> &icons, QStringList &titles)
{
    script.then([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return false;
        texts << box->text();
        icons << box->icon();
        titles << box->windowTitle();
        QMetaObject::invokeMethod(box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
        return true;
    });
}

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(testing_program::useTemporaryProgram(m_program, m_config));
        m_filesDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_filesDir->isValid());
        m_settings = platform::SettingsStore::fileName();
        QVERIFY(QDir().mkpath(QFileInfo(m_settings).absolutePath()));
    }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<app::FrmSplash *>(w))
                delete w;
        m_main.reset();
        core::state().Document.Modified = false;
        lang::MODTrans::SetProgramFolder({});
    }

    // A settings file that cannot be read: the program starts from its
    // defaults, says so once, naming the file, and at quit leaves the file,
    // and what a link names, exactly as they were. Nothing waits on a FIFO.
    void unreadableSettingsFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString notAFile = QStringLiteral("ce n'est pas un fichier");
        QTest::newRow("FIFO") << "fifo" << notAFile;
        QTest::newRow("link to a FIFO") << "link to fifo" << notAFile;
        QTest::newRow("folder") << "folder" << notAFile;
        QTest::newRow("link to a device") << "link to device" << notAFile;
        QTest::newRow("link to /proc/self/pagemap") << "link to pagemap"
                                                    << QStringLiteral("le fichier est trop volumineux");
    }
    void unreadableSettingsFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString fifo = m_filesDir->filePath("fifo");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QByteArray settings = QFile::encodeName(m_settings);
        if (kind == "fifo") {
            QVERIFY(::mkfifo(settings.constData(), 0600) == 0);
        } else if (kind == "link to fifo") {
            QVERIFY(QFile::link(fifo, m_settings));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(m_settings));
        } else if (kind == "link to device") {
            // As root, a device of our own, so that a program that replaced
            // it would not take the machine's /dev/null with it.
            QString device = QStringLiteral("/dev/null");
            if (::geteuid() == 0) {
                device = m_filesDir->filePath("null");
                QVERIFY(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
            }
            QVERIFY(QFile::link(device, m_settings));
        } else {
            if (!QFileInfo(QStringLiteral("/proc/self/pagemap")).isFile())
                QSKIP("no /proc/self/pagemap here");
            QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), m_settings));
        }
        const Entry before = entryAt(m_settings);
        const QString linked = before.linkTarget;
        const Entry targetBefore = linked.isEmpty() ? Entry{} : entryAt(linked);

        const QString icon = writeIcon();
        testsupport::FifoWatchdog watchdog(QFile::encodeName(kind == "fifo" ? m_settings : fifo).toStdString());
        ModalScript script;
        QStringList texts;
        QList<QMessageBox::Icon> icons;
        QStringList titles;
        answerBox(script, texts, icons, titles);
        answerBox(script, texts, icons, titles);
        m_main = app::startProgram({icon});
        QVERIFY(m_main);
        QTRY_COMPARE(texts.size(), 1);
        QVERIFY2(!watchdog.fired(), "the start waited on a FIFO");
        QCOMPARE(titles.value(0), QString("Velqor Glyphsmith"));
        QCOMPARE(icons.value(0), QMessageBox::Warning);
        QCOMPARE(texts.value(0), QString::fromUtf8("Les réglages ne peuvent pas être lus dans « %1 » : %2.\n"
                                                   "Le programme démarre avec les réglages par défaut et n'écrira "
                                                   "pas dans ce fichier.")
                                     .arg(m_settings, reason));
        // It started: the command line's file is open and in the recent
        // list, which the quit saves.
        QCOMPARE(core::state().Document.FileName, icon);
        QCOMPARE(core::state().RecentFiles[1], icon);

        m_main->mnuFile[17]->trigger();
        QVERIFY(!m_main->isVisible());
        QVERIFY2(!watchdog.fired(), "the quit waited on a FIFO");
        QCOMPARE(texts.size(), 1);
        QCOMPARE(entryAt(m_settings), before);
        if (!linked.isEmpty())
            QCOMPARE(entryAt(linked), targetBefore);
    }

    // A settings file that is a link to a file elsewhere: read at the
    // start, and at quit written through to that file; the link stays.
    void settingsFileLinkedToAFile()
    {
        const QString real = m_filesDir->filePath("kept/settings.ini");
        QVERIFY(QDir().mkpath(QFileInfo(real).absolutePath()));
        QFile f(real);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Directories]\nOpenDir=/somewhere/\n");
        f.close();
        QVERIFY(QFile::link(real, m_settings));

        const QString icon = writeIcon();
        ModalScript script;
        QStringList texts;
        QList<QMessageBox::Icon> icons;
        QStringList titles;
        answerBox(script, texts, icons, titles);
        m_main = app::startProgram({icon});
        QCOMPARE(core::state().Document.FileName, icon);
        m_main->mnuFile[17]->trigger();
        QVERIFY(!m_main->isVisible());
        QVERIFY2(texts.isEmpty(), qPrintable(texts.join('\n')));
        QCOMPARE(QFileInfo(m_settings).symLinkTarget(), real);
        QVERIFY(QFileInfo(real).isFile() && !QFileInfo(real).isSymLink());
        const QByteArray written = readAll(real);
        QVERIFY2(written.contains("OpenDir=/somewhere/"), written.constData());
        QVERIFY2(written.contains("File1=" + QFile::encodeName(icon)), written.constData());
    }

    // The program as a process of its own, with a temporary folder of its
    // own: however the run ends (the signal a desktop sends at logout, a
    // kill, the quit of the File menu), nothing of it is left there. The
    // settings it read are kept as they were, or saved on the quit.
    void nothingLeftInTheTemporaryFolder_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("SIGTERM") << "SIGTERM";
        QTest::newRow("SIGKILL") << "SIGKILL";
        QTest::newRow("quit") << "quit";
    }
    void nothingLeftInTheTemporaryFolder()
    {
        QFETCH(QString, end);
        QTemporaryDir temporary;
        QTemporaryDir home;
        QTemporaryDir runtime; // a desktop's, or Qt makes one in the temporary folder
        QVERIFY(temporary.isValid() && home.isValid() && runtime.isValid());
        const QString settings = home.filePath(QStringLiteral("Velqor Glyphsmith/Velqor Glyphsmith.ini"));
        QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
        {
            QSettings written(settings, QSettings::IniFormat);
            written.setValue(QStringLiteral("Directories/OpenDir"), m_filesDir->path() + u'/');
            written.setValue(QStringLiteral("Recent Files/File1"), m_filesDir->filePath("a, b.ico"));
        }
        const QByteArray before = readAll(settings);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QString::fromLatin1(kAsProgram)};
        if (end == "quit")
            arguments << QStringLiteral("quit");
        program.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(program.waitForStarted(10000));
        QVERIFY(program.waitForReadyRead(30000));
        QCOMPARE(program.readLine().trimmed(), QByteArray("ready"));
        if (end == "SIGTERM")
            ::kill(pid_t(program.processId()), SIGTERM);
        else if (end == "SIGKILL")
            program.kill();
        QVERIFY(program.waitForFinished(30000));
        if (end == "quit") {
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            const QByteArray after = readAll(settings);
            QVERIFY2(after.contains("OpenDir=" + QFile::encodeName(m_filesDir->path() + u'/')), after.constData());
        } else {
            QCOMPARE(program.exitStatus(), QProcess::CrashExit);
            QCOMPARE(readAll(settings), before);
        }
        const QStringList left =
            QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }

    // Qt's file dialog reads its own settings file, QtProject.conf in our
    // folder, when it is built and writes it when it goes. Ctrl+O in the
    // main window: nothing waits on a FIFO of that name, which stays as it
    // was; a run that keeps its settings in memory writes nothing there; a
    // run that writes its settings keeps Qt's there too.
    void qtDialogSettingsBesideOurs_data()
    {
        QTest::addColumn<QString>("settingsKind");
        QTest::addColumn<QString>("qtKind");
        QTest::newRow("QtProject.conf a FIFO") << "file" << "fifo";
        QTest::newRow("settings unreadable, no QtProject.conf") << "folder" << "none";
        QTest::newRow("settings unreadable, QtProject.conf a FIFO") << "folder" << "fifo";
        QTest::newRow("settings readable, no QtProject.conf") << "file" << "none";
    }
    void qtDialogSettingsBesideOurs()
    {
        QFETCH(QString, settingsKind);
        QFETCH(QString, qtKind);
        const QString qtSettings = QFileInfo(m_settings).absolutePath() + QStringLiteral("/QtProject.conf");
        if (settingsKind == "folder")
            QVERIFY(QDir().mkdir(m_settings));
        if (qtKind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(qtSettings).constData(), 0600) == 0);
        const Entry before = entryAt(qtSettings);

        ModalScript script;
        QStringList texts;
        QList<QMessageBox::Icon> icons;
        QStringList titles;
        if (settingsKind == "folder")
            answerBox(script, texts, icons, titles);
        m_main = app::startProgram({});
        QTRY_VERIFY(script.done());
        QTRY_VERIFY_WITH_TIMEOUT(m_main->isVisible(), 15000);
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));

        testsupport::FifoWatchdog watchdog(QFile::encodeName(qtSettings).toStdString());
        QFileDialog *seen = nullptr;
        script.fileDialog({}, nullptr, &seen);
        QTest::keyClick(m_main.get(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(script.done());
        QVERIFY(seen);
        QVERIFY2(!watchdog.fired(), "the file dialog waited on a FIFO");
        m_main->mnuFile[17]->trigger();
        QVERIFY(!m_main->isVisible());
        QVERIFY2(!watchdog.fired(), "the quit waited on a FIFO");

        if (qtKind == "fifo")
            QCOMPARE(entryAt(qtSettings), before);
        else if (settingsKind == "folder")
            QVERIFY2(!QFileInfo::exists(qtSettings), "Qt's settings were written");
        else
            QVERIFY(QFileInfo(qtSettings).isFile());
    }

    // The boxes shown before the main window have no owner, and still show
    // the program's icon in their title bars, as the main window does: the
    // unreadable settings file, and the file named on the command line.
    void boxesBeforeTheMainWindowShowTheProgramsIcon_data()
    {
        QTest::addColumn<bool>("settingsUnreadable");
        QTest::addColumn<QString>("commandLine"); // in the files' folder
        QTest::newRow("settings file that is a folder") << true << "start.ico";
        QTest::newRow("missing file") << false << "missing.ico";
        QTest::newRow("file that is no icon") << false << "notes.txt";
    }
    void boxesBeforeTheMainWindowShowTheProgramsIcon()
    {
        QFETCH(bool, settingsUnreadable);
        QFETCH(QString, commandLine);
        if (settingsUnreadable)
            QVERIFY(QDir().mkdir(m_settings));
        QVERIFY(!writeIcon().isEmpty());
        QFile notes(m_filesDir->filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("no icon here\n") > 0);
        notes.close();

        ModalScript script;
        QList<QImage> shown;
        script.then([&shown](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return false;
            shown << box->windowIcon().pixmap(32, 32).toImage();
            QMetaObject::invokeMethod(box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
            return true;
        });
        m_main = app::startProgram({m_filesDir->filePath(commandLine)});
        QVERIFY(m_main);
        QTRY_VERIFY(script.done());
        const QImage programIcon = m_main->windowIcon().pixmap(32, 32).toImage();
        QVERIFY(!programIcon.isNull());
        QCOMPARE(shown.size(), 1);
        QVERIFY2(!shown[0].isNull(), "the box shows no icon of the program");
        QCOMPARE(shown[0], programIcon);
    }

private:
    QString writeIcon()
    {
        const QString path = m_filesDir->filePath("start.ico");
        platform::gdi::Surface picture(32, 32);
        if (!core::formats::WriteIconFile(path, picture, 24, 0))
            return {};
        return path;
    }

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_filesDir;
    QString m_settings;
    std::unique_ptr<editor::frmMain> m_main;
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kAsProgram) == 0)
        return runAsProgram(argc, argv);
    QApplication app(argc, argv);
    StartUpTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "start_up_test.moc"
