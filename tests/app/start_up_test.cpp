// The start of the program as main() runs it, up to its quit, with the
// settings file replaced by what a user (or a mistake) can put there: a
// FIFO, a folder, a device, a file in /proc that holds far more than it
// says, a link to a file elsewhere.

#include "app/frm_splash.h"
#include "app/start_up.h"
#include "editor/frm_main.h"
#include "platform/gdi/surface.h"
#include "platform/ini/settings_store.h"
#include "core/editor_state.h"
#include "core/formats/ico_writer.h"
#include "tests/dialogs/modal_helpers.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/temporary_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using testing_modal::ModalScript;

namespace {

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

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
