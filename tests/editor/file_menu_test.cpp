// The file menu: its items, the recent files across a restart, a missing
// recent file or one that is no longer a regular file, "Enregistrer sous.."
// (up to the longest name a file may have), a cursor saved under its own
// name, the file named on the command line or chosen in the open dialog
// when it is no regular file, and a save onto a disk that refuses; names
// with direction controls and long recent paths as the caption and the
// items show them.

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "core/formats/ico_writer.h"
#include "core/recent_files.h"
#include "editor/frm_main.h"
#include "platform/file_io.h"
#include "platform/system_error.h"
#include "platform/ini/settings_store.h"
#include "tests/core/test_pictures.h"
#include "tests/dialogs/modal_helpers.h"
#include "tests/editor/menu_clicks.h"
#include "tests/support/address_space_limit.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/support/fail_io.h"
#include "tests/support/file_rewrites.h"

#include <QFontMetrics>
#include <QScopeGuard>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <optional>

using editor::frmMain;
using testing_modal::ModalScript;
using testing_modal::SeenMessage;

namespace {

platform::gdi::Surface picture()
{
    return testpics::fromArt({"KKrr", "KKrr"}, {{'K', platform::kBlack}, {'r', platform::rgb(255, 0, 0)}});
}

QString writeIcon(const QString &path, bool cursor = false)
{
    const auto result = cursor ? core::formats::WriteCursorFile(path, picture(), 24, 0, 5, 7)
                               : core::formats::WriteIconFile(path, picture(), 24, 0);
    return result ? path : QString();
}

} // namespace

class FileMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("prog/Lang"));
        lang::MODTrans::SetProgramFolder(m_home.filePath("prog"));
    }
    void init()
    {
        for (int i = 1; i <= 4; ++i)
            core::WriteRegString(core::kRecentFilesKey, QString("File%1").arg(i), {});
    }
    void cleanup()
    {
        if (m_window)
            core::state().Document.Modified = false;
        m_window.reset();
    }

    void menuItems()
    {
        start();
        struct Item {
            int index;
            const char *caption;
            const char *shortcut;
            bool enabled;
        };
        const Item items[] = {
            {0, "&Nouveau", "Ctrl+N", true},       {1, "&Ouvrir", "Ctrl+O", true},
            {2, "&Enregistrer", "Ctrl+S", true},   {3, "Enregistrer sous..", "", true},
            {10, "&Imprimer", "Ctrl+P", true},     {12, "1. ", "", false},
            {15, "4. ", "", false},                {17, "&Quitter", "Ctrl+Q", true},
        };
        for (const Item &item : items) {
            QAction *a = m_window->mnuFile[std::size_t(item.index)];
            QVERIFY(a);
            QCOMPARE(a->text(), QString::fromUtf8(item.caption));
            QCOMPARE(a->shortcut(), QKeySequence(QString(item.shortcut)));
            QCOMPARE(a->isEnabled(), item.enabled);
            QCOMPARE(a->objectName(), QString("mnuFile(%1)").arg(item.index));
        }
        for (int gap = 4; gap <= 8; ++gap)
            QVERIFY(!m_window->mnuFile[std::size_t(gap)]);
        for (int sep : {9, 11, 16})
            QVERIFY(m_window->mnuFile[std::size_t(sep)]->isSeparator());
        QCOMPARE(m_window->mnuFilePop->actions().size(), 13);
        QCOMPARE(m_window->ex->title(), QString("&Exemples"));
        QCOMPARE(m_window->exico->text(), QString("Icons"));
        QCOMPARE(m_window->excur->text(), QString("Curseurs"));
    }

    // A language file that turns a recent item into a separator cannot hide
    // the recent file: the items are written after the texts are applied.
    void recentItemsSurviveASeparatorCaption()
    {
        const QString lng = m_home.filePath("prog/Lang/Odd.lng");
        QFile f(lng);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[frmMain]\r\nmnuFile(12).Caption=-\r\n");
        f.close();
        platform::SettingsStore().setString("FILES", "LNG", lng);
        const QString kept = writeIcon(m_files.filePath("kept.ico"));
        core::WriteRegString(core::kRecentFilesKey, "File1", kept);
        start();
        platform::SettingsStore().setString("FILES", "LNG", QString());
        QAction *item = m_window->mnuFile[12];
        QVERIFY(!item->isSeparator());
        QCOMPARE(item->text(), "1. " + kept);
        QVERIFY(item->isEnabled());
    }

    void recentFilesSurviveARestart()
    {
        const QString odd[] = {
            QString::fromUtf8("/tmp/with blank/and, comma.ico"),
            QString::fromUtf8("/tmp/R&D/été.ico"),
            "/tmp/" + QString(195, u'x'),
            "",
        };
        start();
        for (int i = 0; i < 4; ++i)
            core::state().RecentFiles[std::size_t(i + 1)] = odd[i];
        m_window->close();
        m_window.reset();
        core::resetState();
        start();
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(core::state().RecentFiles[std::size_t(i + 1)], odd[i]);
            QAction *item = m_window->mnuFile[std::size_t(12 + i)];
            // The long path is shown shortened (longRecentPathIsShortened).
            if (i != 2)
                QCOMPARE(item->text(), core::RecentMenuCaption(i + 1, odd[i]));
            QCOMPARE(item->isEnabled(), !odd[i].isEmpty());
        }
        QCOMPARE(m_window->mnuFile[13]->text(), QString::fromUtf8("2. /tmp/R&&D/été.ico"));
    }

    void missingRecentFileIsRemovedWithoutPrompt()
    {
        const QString kept = writeIcon(m_files.filePath("kept.ico"));
        QVERIFY(!kept.isEmpty());
        core::WriteRegString(core::kRecentFilesKey, "File1", m_files.filePath("gone.ico"));
        core::WriteRegString(core::kRecentFilesKey, "File2", kept);
        start();
        core::state().Document.Modified = true;
        ModalScript script;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &icon);
        m_window->mnuFile[12]->trigger();
        QVERIFY(script.done());
        QCOMPARE(text, QString::fromUtf8("Fichier non trouvé!"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(core::state().RecentFiles[1], kept);
        QCOMPARE(core::state().RecentFiles[2], QString());
        // The items follow the list at once: item 1 now opens what it names.
        QCOMPARE(m_window->mnuFile[12]->text(), "1. " + kept);
        QVERIFY(!m_window->mnuFile[13]->isEnabled());
        QVERIFY(core::state().Document.Modified);
    }

    // A recent entry that now names a folder, a FIFO or a device is
    // dropped like a missing one, but the user is told the file cannot be
    // read, by its name: it is there, not missing.
    void recentFileNotARegularFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("folder") << "a folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a device") << "zero.ico";
    }
    void recentFileNotARegularFile()
    {
        QFETCH(QString, name);
        makeOddFiles();
        const QString odd = m_files.filePath(name);
        const QString kept = writeIcon(m_files.filePath("kept.ico"));
        QVERIFY(!kept.isEmpty());
        core::WriteRegString(core::kRecentFilesKey, "File1", odd);
        core::WriteRegString(core::kRecentFilesKey, "File2", kept);
        start();
        testsupport::FifoWatchdog watchdog(QFile::encodeName(m_files.filePath("fifo")).toStdString());
        ModalScript script;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        script.messageBox(QMessageBox::Ok, &text, &icon, &title);
        QVERIFY(testing_menus::clickMenuItem(*m_window, {m_window->mnuFilePop}, m_window->mnuFile[12]));
        QTRY_VERIFY(script.done());
        QVERIFY2(!watchdog.fired(), "the recent file waited on a FIFO");
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(title, QString("Velqor Glyphsmith"));
        QCOMPARE(text, unreadableText(odd));
        QCOMPARE(core::state().RecentFiles[1], kept);
        QCOMPARE(core::state().RecentFiles[2], QString());
        QCOMPARE(m_window->mnuFile[12]->text(), "1. " + kept);
        QCOMPARE(m_window->windowTitle(), QString::fromUtf8(frmMain::kDesignCaption));
        QVERIFY(core::state().Document.FileName.isEmpty());
    }

    // Ctrl+O, a name that is no regular file typed in the dialog, Return:
    // the same warning as on the command line, naming the file, and the
    // open picture stays as it was.
    void openDialogNotARegularFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a FIFO") << "stuck.ico";
        QTest::newRow("device") << "/dev/zero";
        QTest::newRow("link to a device") << "zero.ico";
    }
    void openDialogNotARegularFile()
    {
        QFETCH(QString, name);
        makeOddFiles();
        const QString open = writeIcon(m_files.filePath("open.ico"));
        QVERIFY(!open.isEmpty());
        const QString chosen = name.startsWith('/') ? name : m_files.filePath(name);
        start(open);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        testsupport::FifoWatchdog watchdog(QFile::encodeName(m_files.filePath("fifo")).toStdString());
        ModalScript script;
        typeInFileDialog(script, chosen);
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &icon);
        QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(script.done());
        QVERIFY2(!watchdog.fired(), "the open waited on a FIFO");
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(text, unreadableText(chosen));
        QCOMPARE(core::state().Document.FileName, open);
        QCOMPARE(m_window->windowTitle(), open + " - Velqor Glyphsmith");
        QVERIFY(!core::state().Document.Modified);
        QCOMPARE(platform::gdi::getPixel(core::state().Document.hDC, 2, 1), platform::rgb(255, 0, 0));
        QCOMPARE(core::state().RecentFiles[1], open);
    }

    // The longest name a file may have, 255 bytes, is saved with
    // "Enregistrer sous.." and opens again.
    void saveAsTheLongestName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("255 ASCII bytes") << QString(251, u'n') + ".ico";
        QTest::newRow("255 bytes of two-byte letters") << "x" + QString(125, QChar(0xE9)) + ".ico";
    }
    void saveAsTheLongestName()
    {
        QFETCH(QString, name);
        QCOMPARE(QFile::encodeName(name).size(), 255);
        const QString open = writeIcon(m_files.filePath("drawn.ico"));
        QVERIFY(!open.isEmpty());
        start(open);
        const QString target = m_files.filePath(name);
        {
            ModalScript script;
            script.fileDialog(target);
            script.saveOptions(3, -1);
            // A refused write is answered, so that it fails the test here.
            ModalScript refusal;
            QString refused;
            refusal.messageBox(QMessageBox::Ok, &refused);
            QVERIFY(testing_menus::clickMenuItem(*m_window, {m_window->mnuFilePop}, m_window->mnuFile[3]));
            QTRY_VERIFY(script.done());
            QVERIFY2(refused.isEmpty(), qPrintable(refused));
        }
        QCOMPARE(core::state().Document.FileName, target);
        QCOMPARE(core::state().RecentFiles[1], target);
        QVERIFY(QFileInfo(target).isFile());

        m_window->mnuFile[0]->trigger(); // "&Nouveau": a white picture
        QCOMPARE(platform::gdi::getPixel(core::state().Document.hDC, 2, 1), platform::kWhite);
        core::state().Document.FileName.clear();
        ModalScript script;
        script.fileDialog(target);
        m_window->mnuFile[1]->trigger();
        QTRY_VERIFY(script.done());
        QCOMPARE(core::state().Document.FileName, target);
        QCOMPARE(platform::gdi::getPixel(core::state().Document.hDC, 0, 0), platform::kBlack);
        QCOMPARE(platform::gdi::getPixel(core::state().Document.hDC, 2, 1), platform::rgb(255, 0, 0));
    }

    // "Enregistrer sous.." over an existing file asks first, naming the file
    // as written, never as markup: not a bold "BOLD.ico", not the picture
    // x.png that stands beside. "Oui" replaces the file; "Non" goes back to
    // the dialog, and the file and the document stay as they were.
    void saveAsAsksBeforeReplacingInPlainText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("replace");
        for (const char *name : {"<b>BOLD.ico", "<img src=x.png>.ico"}) {
            QTest::addRow("%s, Oui", name) << QString(name) << true;
            QTest::addRow("%s, Non", name) << QString(name) << false;
        }
    }
    void saveAsAsksBeforeReplacingInPlainText()
    {
        QFETCH(QString, name);
        QFETCH(bool, replace);
        QTemporaryDir beside;
        const QString folder = beside.path();
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder + "/x.png"));
        const QString target = folder + "/" + name;
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        const QString open = writeIcon(m_files.filePath("drawn.ico"));
        QVERIFY(!open.isEmpty());
        start(open);

        ModalScript script;
        SeenMessage question;
        script.fileDialog(target);
        script.message(question, replace ? QMessageBox::Yes : QMessageBox::No);
        if (replace)
            script.saveOptions(3, -1);
        else
            script.fileDialog({}); // back in the dialog: cancelled
        QVERIFY(testing_menus::clickMenuItem(*m_window, {m_window->mnuFilePop}, m_window->mnuFile[3]));
        QTRY_VERIFY(script.done());
        QCOMPARE(question.text, QString::fromUtf8("Le fichier %1 existe déjà\nVoulez-vous l'écraser ?").arg(name));
        QCOMPARE(question.format, Qt::PlainText);
        QCOMPARE(question.icon, QMessageBox::Warning);
        QCOMPARE(question.title, QString("Velqor Glyphsmith"));
        if (replace) {
            QVERIFY(readAll(target).startsWith(QByteArray("\0\0\1\0", 4)));
            QCOMPARE(core::state().Document.FileName, target);
        } else {
            QCOMPARE(readAll(target), QByteArray("old"));
            QCOMPARE(core::state().Document.FileName, open);
        }
    }

    // "&Ouvrir" and the two examples: each dialog's title and type list; the
    // examples point the open folder at their sample folder before they
    // ask to save, and leave it there when the user cancels.
    void openDialogs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("cancelPrompt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("allFiles");
        QTest::addColumn<QString>("folder"); // the sample folder; "" keeps the remembered one
        const QString open = "Velqor Glyphsmith - Open an Icon";
        QTest::newRow("open") << "open" << false << open << "All files (*.*)" << "";
        QTest::newRow("open, prompt cancelled") << "open" << true << open << "" << "";
        QTest::newRow("icons") << "exico" << false << open << "All files (*.*)" << "/icon";
        QTest::newRow("icons, prompt cancelled") << "exico" << true << open << "" << "/icon";
        QTest::newRow("cursors") << "excur" << false << "Velqor Glyphsmith - Ouvrir un curseur"
                                 << "Tous les fichiers (*.*)" << "/curseur";
        QTest::newRow("cursors, prompt cancelled") << "excur" << true << "" << "" << "/curseur";
    }
    void openDialogs()
    {
        QFETCH(QString, item);
        QFETCH(bool, cancelPrompt);
        QFETCH(QString, title);
        QFETCH(QString, allFiles);
        QFETCH(QString, folder);
        const QString prog = lang::MODTrans::ProgramFolder();
        QVERIFY(QDir(prog).mkpath("icon") && QDir(prog).mkpath("curseur"));
        QVERIFY(QDir(m_files.path()).mkpath("remembered"));
        const QString remembered = m_files.filePath("remembered") + "/";
        core::WriteRegString(core::kDirectoriesKey, core::kOpenDirValue, remembered);
        start();
        core::state().Document.Modified = true;

        ModalScript script;
        script.messageBox(cancelPrompt ? QMessageBox::Cancel : QMessageBox::No);
        QString shownTitle, startDir;
        QStringList filters;
        if (!cancelPrompt) {
            script.then([&](QWidget *w) {
                auto *dlg = qobject_cast<QFileDialog *>(w);
                if (!dlg)
                    return false;
                shownTitle = dlg->windowTitle();
                filters = dlg->nameFilters();
                startDir = dlg->directory().absolutePath();
                QMetaObject::invokeMethod(dlg, "reject", Qt::QueuedConnection);
                return true;
            });
        }
        if (item == "open")
            m_window->mnuFile[1]->trigger();
        else
            (item == "exico" ? m_window->exico : m_window->excur)->trigger();
        QVERIFY(script.done());
        const QString openDir = core::ReadRegString(core::kDirectoriesKey, core::kOpenDirValue);
        QCOMPARE(openDir, folder.isEmpty() ? remembered : prog + folder);
        QVERIFY(core::state().Document.Modified);
        if (cancelPrompt)
            return;
        QCOMPARE(shownTitle, title);
        QCOMPARE(filters.size(), 2);
        QVERIFY2(filters[0].startsWith("Icon (*.ico; *.cur) ("), qPrintable(filters[0]));
        QVERIFY2(filters[1].startsWith(allFiles + " ("), qPrintable(filters[1]));
        QCOMPARE(QDir(startDir), QDir(folder.isEmpty() ? remembered : prog + folder));
    }

    void saveAsAddsTheNameOnlyAfterAWrite()
    {
        start();
        auto &s = core::state();
        s.RecentFiles[1] = "earlier";
        // The chosen folder goes away while the options are asked: the
        // write fails.
        QVERIFY(QDir(m_files.path()).mkpath("vanishing"));
        const QString bad = m_files.filePath("vanishing/a.ico");
        {
            ModalScript script;
            script.fileDialog(bad);
            script.saveOptions(-1, -1, true, {}, {}, [this](dialogs::frmSave &) {
                QDir(m_files.filePath("vanishing")).removeRecursively();
            });
            script.messageBox(QMessageBox::Ok);
            m_window->mnuFile[3]->trigger();
            QVERIFY(script.done());
        }
        QCOMPARE(s.RecentFiles[1], QString("earlier"));
        QVERIFY(s.Document.FileName.isEmpty());

        const QString good = m_files.filePath("saved as.ico");
        QString title;
        QStringList filters;
        ModalScript script;
        script.fileDialog(good, &title, nullptr, &filters);
        script.saveOptions(-1, -1);
        m_window->mnuFile[3]->trigger();
        QVERIFY(script.done());
        QCOMPARE(title, QString("Sauvez Icon ..."));
        QCOMPARE(filters.size(), 1);
        QVERIFY2(filters[0].startsWith("Ico (*.ico) ("), qPrintable(filters[0]));
        QCOMPARE(s.RecentFiles[1], good);
        QCOMPARE(s.RecentFiles[2], QString("earlier"));
        QCOMPARE(m_window->mnuFile[12]->text(), "1. " + good);
        QCOMPARE(m_window->windowTitle(), good + " - Velqor Glyphsmith");
        QCOMPARE(s.Document.FileName, good);
    }

    void cursorKeepsItsKindWhenSaved()
    {
        const QString cur = writeIcon(m_files.filePath("pointer.cur"), true);
        QVERIFY(!cur.isEmpty());
        start(cur);
        QCOMPARE(core::state().Document.FileName, cur);
        core::state().Document.Modified = true;
        ModalScript script;
        QString caption, hotX, hotY;
        bool hotspotShown = false;
        script.saveOptions(3, -1, true, "9", {}, [&](dialogs::frmSave &dlg) {
            caption = dlg.windowTitle();
            hotspotShown = !dlg.Frame2->isHidden();
            hotX = dlg.txtHotX->text();
            hotY = dlg.txtHotY->text();
        });
        m_window->mnuFile[2]->trigger();
        QVERIFY(script.done());
        QCOMPARE(caption, QString("Save Cursor"));
        QVERIFY(hotspotShown);
        QCOMPARE(hotX, QString("5"));
        QCOMPARE(hotY, QString("7"));
        QFile f(cur);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(14);
        QCOMPARE(int(head[2]), 2);
        QCOMPARE(int(head[10]), 9);
        QCOMPARE(int(head[12]), 7);
        QVERIFY(!core::state().Document.Modified);
    }

    void commandLineOpensTheFile_data()
    {
        QTest::addColumn<bool>("quoted");
        QTest::newRow("plain") << false;
        QTest::newRow("quoted") << true;
    }
    void commandLineOpensTheFile()
    {
        QFETCH(bool, quoted);
        QVERIFY(QDir(m_files.path()).mkpath("with blank"));
        const QString path = writeIcon(m_files.filePath("with blank/my icon.ico"));
        QVERIFY(!path.isEmpty());
        start(quoted ? '"' + path + '"' : path);
        QCOMPARE(m_window->windowTitle(), path + " - Velqor Glyphsmith");
        QCOMPARE(core::state().Document.FileName, path);
        QCOMPARE(core::state().RecentFiles[1], path);
        QCOMPARE(m_window->mnuFile[12]->text(), "1. " + path);
        const auto &doc = core::state().Document.hDC;
        QCOMPARE(platform::gdi::getPixel(doc, 0, 0), platform::kBlack);
        QCOMPARE(platform::gdi::getPixel(doc, 2, 1), platform::rgb(255, 0, 0));
        QCOMPARE(platform::gdi::getPixel(doc, 10, 10), platform::kWhite);
    }

    // A relative name is made absolute before it becomes the current file:
    // the caption and the recent files name it from any folder.
    void commandLineNameIsMadeAbsolute_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("bare name") << "here.ico";
        QTest::newRow("dotted path") << "./sub/../here.ico";
    }
    void commandLineNameIsMadeAbsolute()
    {
        QFETCH(QString, typed);
        QVERIFY(QDir(m_files.path()).mkpath("sub"));
        const QString path = writeIcon(m_files.filePath("here.ico"));
        QVERIFY(!path.isEmpty());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_files.path()));
        start(typed);
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(core::state().Document.FileName, path);
        QCOMPARE(m_window->windowTitle(), path + " - Velqor Glyphsmith");
        QCOMPARE(core::state().RecentFiles[1], path);
        QCOMPARE(platform::gdi::getPixel(core::state().Document.hDC, 2, 1), platform::rgb(255, 0, 0));
        // Started again from elsewhere, the recent file still opens.
        m_window->close();
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->show();
        QCOMPARE(m_window->mnuFile[12]->text(), "1. " + path);
        QVERIFY(m_window->mnuFile[12]->isEnabled());
        core::state().Document.FileName.clear();
        m_window->mnuFile[12]->trigger();
        QCOMPARE(core::state().Document.FileName, path);
    }

    // A name on the command line that names nothing is not found, as a
    // recent file that is gone; a folder, a FIFO or a device is not a file;
    // a file that holds no icon is told so; a file in a folder we may not
    // enter, or one too large to read, cannot be read, and the message says
    // why. Nothing waits on a FIFO, and the box stands in the middle of the
    // screen: the main window it would centre on is not shown yet.
    void commandLineNotARegularFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("message"); // %1: the name as shown
        const int critical = QMessageBox::Critical;
        const int warning = QMessageBox::Warning;
        const QString notFound = QString::fromUtf8("Fichier non trouvé!");
        const QString notAFile = QString::fromUtf8("« %1 » n'est pas un fichier.");
        QTest::newRow("missing") << "missing.ico" << critical << notFound;
        QTest::newRow("dangling link") << "dangling.ico" << critical << notFound;
        QTest::newRow("folder") << "a folder" << warning << notAFile;
        QTest::newRow("FIFO") << "fifo" << warning << notAFile;
        QTest::newRow("link to a FIFO") << "stuck.ico" << warning << notAFile;
        QTest::newRow("device") << "/dev/null" << warning << notAFile;
        // The message names it without the control that would reverse it.
        QTest::newRow("name with a direction control") << QString::fromUtf8("bidi\u202Eocixe.ico") << warning << notAFile;
        QTest::newRow("file that is no icon")
            << "no icon.ico" << warning
            << QString::fromUtf8("Le fichier « %1 » ne peut pas être lu : ce n'est pas une icône ou un curseur valide.");
        QTest::newRow("file in a folder that cannot be entered")
            << "closed/inside.ico" << warning
            << QString::fromUtf8("Le fichier « %1 » ne peut pas être lu :\n") + platform::systemErrorText(EACCES);
        QTest::newRow("icon file of 17 MiB") << "large.ico" << warning << tooLargeText();
    }
    void commandLineNotARegularFile()
    {
        QFETCH(QString, name);
        QFETCH(int, icon);
        QFETCH(QString, message);
        const QString fifo = m_files.filePath("fifo");
        makeOddFiles();
        const QString path = name.startsWith('/') ? name : m_files.filePath(name);
        const QString closed = m_files.filePath("closed");
        const bool entersNoFolder = name.startsWith("closed/");
        if (entersNoFolder && ::geteuid() == 0 && !testing_io::failingDiskAvailable())
            QSKIP("root enters any folder, and the failing-disk library is not preloaded");
        // Closed to us; root enters any folder, so for root the failing
        // disk keeps it closed. Open again for the next rows and the clean-up.
        const auto reopen = qScopeGuard([&closed] { ::chmod(QFile::encodeName(closed).constData(), 0700); });
        std::optional<testing_io::FailingDisk> closedToRoot;
        if (entersNoFolder) {
            QVERIFY(::chmod(QFile::encodeName(closed).constData(), 0) == 0);
            if (testing_io::failingDiskAvailable())
                closedToRoot.emplace(closed, testing_io::FailingDisk::Enter);
        }
        testsupport::FifoWatchdog watchdog(QFile::encodeName(fifo).toStdString());
        ModalScript script;
        SeenMessage seen;
        script.message(seen);
        start(path);
        closedToRoot.reset();
        QVERIFY2(!watchdog.fired(), "the command line waited on a FIFO");
        QVERIFY(script.done());
        QCOMPARE(seen.title, QString("Velqor Glyphsmith"));
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.text, message.contains("%1") ? message.arg(QString(path).remove(QChar(0x202E))) : message);
        QVERIFY2(std::abs(seen.frame.center().x() - seen.screen.center().x()) <= 1 &&
                     std::abs(seen.frame.center().y() - seen.screen.center().y()) <= 1,
                 qPrintable(QString("box at %1,%2 %3x%4 on a screen of %5x%6")
                                .arg(seen.frame.x())
                                .arg(seen.frame.y())
                                .arg(seen.frame.width())
                                .arg(seen.frame.height())
                                .arg(seen.screen.width())
                                .arg(seen.screen.height())));
        QCOMPARE(m_window->windowTitle(), QString::fromUtf8(frmMain::kDesignCaption));
        QVERIFY(core::state().Document.FileName.isEmpty());
        QCOMPARE(core::state().RecentFiles[1], QString());
    }

    // A file in /proc says it is empty and holds hundreds of gigabytes:
    // named on the command line or chosen in the open dialog, it is read up
    // to the largest icon file and refused, within a small part of that
    // memory, and the open picture stays.
    void fileLargerThanItSays_data()
    {
        QTest::addColumn<bool>("fromDialog");
        QTest::newRow("command line") << false;
        QTest::newRow("open dialog") << true;
    }
    void fileLargerThanItSays()
    {
        QFETCH(bool, fromDialog);
        const QString pagemap = QStringLiteral("/proc/self/pagemap");
        if (!QFileInfo(pagemap).isFile())
            QSKIP("no /proc/self/pagemap here");
        if (!testsupport::AddressSpaceLimit::available())
            QSKIP("a sanitized build cannot cap its address space");
        const QString open = writeIcon(m_files.filePath("open.ico"));
        QVERIFY(!open.isEmpty());
        if (fromDialog) {
            start(open);
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }
        ModalScript script;
        if (fromDialog)
            typeInFileDialog(script, pagemap);
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &icon);
        {
            testsupport::AddressSpaceLimit limit(512LL * 1024 * 1024);
            QVERIFY(limit.active());
            if (fromDialog)
                QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
            else
                start(pagemap);
            QTRY_VERIFY(script.done());
        }
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(text, tooLargeText().arg(pagemap));
        QCOMPARE(core::state().Document.FileName, fromDialog ? open : QString());
        QCOMPARE(core::state().RecentFiles[1], fromDialog ? open : QString());
        if (fromDialog)
            QCOMPARE(platform::gdi::getPixel(core::state().Document.hDC, 2, 1), platform::rgb(255, 0, 0));
    }

    // A file the reader cannot use leaves the new white picture, the design
    // caption and the flags alone, and says so with the exclamation icon.
    void unreadableFileIsReportedAndChangesNothing()
    {
        const QString bad = m_files.filePath("broken.ico");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\0\0\1\0\1\0 \0\0\0\0\0\0\0\xFF\xFF\0\0\x16\0\0\0", 22));
        f.close();
        ModalScript script;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &icon);
        start(bad);
        QVERIFY(script.done());
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY2(text.contains(bad), qPrintable(text));
        QCOMPARE(m_window->windowTitle(), QString::fromUtf8(frmMain::kDesignCaption));
        QVERIFY(core::state().Document.FileName.isEmpty());
        QVERIFY(!core::state().Document.Modified);
        QCOMPARE(core::state().RecentFiles[1], QString());
        QCOMPARE(platform::gdi::getPixel(core::state().Document.hDC, 5, 5), platform::kWhite);
    }

    // A name with direction controls shows reversed ("bidi" U+202E
    // "ocixe.ico" as "bidi.icoexico"): the caption and the recent item drop
    // them, while the file is opened and saved under its real name.
    void namesShownWithoutDirectionControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("fromRecentList");
        const QString override = QString::fromUtf8("bidi\u202Eocixe.ico");
        const QString isolates = QString::fromUtf8("\u2067\u202Bnoci\u2069\u202C\u202A.\u202D\u2066ico\u2068");
        QTest::newRow("override, command line") << override << "bidiocixe.ico" << false;
        QTest::newRow("override, recent list") << override << "bidiocixe.ico" << true;
        QTest::newRow("isolates and embeddings, command line") << isolates << "noci.ico" << false;
        QTest::newRow("isolates and embeddings, recent list") << isolates << "noci.ico" << true;
        // Qt reads "[*]" in a title as the modified mark.
        QTest::newRow("modified mark, command line") << "a[*]b.ico" << "a[*]b.ico" << false;
    }
    void namesShownWithoutDirectionControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, fromRecentList);
        const QTemporaryDir dir(m_files.filePath("XXXXXX"));
        QVERIFY(dir.isValid());
        const QString folder = dir.path();
        const QString path = writeIcon(folder + "/" + name);
        QVERIFY(!path.isEmpty());
        const QString shownPath = folder + "/" + shown;
        if (fromRecentList) {
            core::WriteRegString(core::kRecentFilesKey, "File1", path);
            start();
            QAction *item = m_window->mnuFile[12];
            QCOMPARE(item->text(), "1. " + shownPath);
            QVERIFY(testing_menus::clickMenuItem(*m_window, {m_window->mnuFilePop}, item));
        } else {
            start(path);
        }
        auto &s = core::state();
        QCOMPARE(s.Document.FileName, path);
        QCOMPARE(platform::gdi::getPixel(s.Document.hDC, 2, 1), platform::rgb(255, 0, 0));
        QCOMPARE(s.RecentFiles[1], path);
        QCOMPARE(m_window->windowHandle()->title(), shownPath + " - Velqor Glyphsmith");
        QCOMPARE(m_window->mnuFile[12]->text(), "1. " + shownPath);

        // Saved again under its own name: no second file, and the caption
        // stays clean.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::mouseClick(m_window->picIcon, Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(s.Document.Modified);
        ModalScript script;
        script.saveOptions(-1, -1);
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(script.done());
        QVERIFY(!s.Document.Modified);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(m_window->windowHandle()->title(), shownPath + " - Velqor Glyphsmith");
    }

    // A recent file with a 199-character name: its item is cut in the
    // middle to the chosen width of the menu's font, keeping the start of
    // the folder and the end of the name, also after a language change;
    // choosing it opens the whole path.
    void longRecentPathIsShortened()
    {
        const QString name = QString(195, u'n') + ".ico";
        const QString path = writeIcon(m_files.filePath(name));
        QVERIFY(!path.isEmpty());
        core::WriteRegString(core::kRecentFilesKey, "File1", path);
        start();
        const QFontMetrics fm(m_window->mnuFilePop->font());
        const int width = frmMain::kRecentItemChars * fm.averageCharWidth();
        QAction *item = m_window->mnuFile[12];
        auto checkShortened = [&] {
            const QString text = item->text();
            QVERIFY2(fm.horizontalAdvance(text) <= width,
                     qPrintable(QString("%1 px wide, more than %2").arg(fm.horizontalAdvance(text)).arg(width)));
            QVERIFY2(text.startsWith("1. " + m_files.path().left(5)), qPrintable(text));
            QVERIFY2(text.endsWith("nnn.ico"), qPrintable(text));
        };
        checkShortened();
        if (QTest::currentTestFailed())
            return;

        QVERIFY(!m_window->MNlangueChoice.empty());
        QVERIFY(testing_menus::clickMenuItem(*m_window, {m_window->Affi, m_window->mnuLng},
                                             m_window->MNlangueChoice[0]));
        QTRY_VERIFY(!m_window->mnuLng->isVisible());
        platform::SettingsStore().setString("FILES", "LNG", QString());
        checkShortened();
        if (QTest::currentTestFailed())
            return;

        QVERIFY(testing_menus::clickMenuItem(*m_window, {m_window->mnuFilePop}, item));
        QCOMPARE(core::state().Document.FileName, path);
        QCOMPARE(platform::gdi::getPixel(core::state().Document.hDC, 2, 1), platform::rgb(255, 0, 0));
        QCOMPARE(m_window->windowTitle(), path + " - Velqor Glyphsmith");
    }

    // Closing the window saves the recent files in one write of the
    // settings file, not one rewrite of the whole file per entry.
    void closingWritesTheSettingsOnce()
    {
        start();
        auto &s = core::state();
        for (int i = 1; i <= 4; ++i)
            s.RecentFiles[std::size_t(i)] = m_files.filePath(QString("recent %1.ico").arg(i));
        testing_io::FileRewrites writes(platform::SettingsStore::fileName());
        QVERIFY(writes.watching());
        QVERIFY(m_window->close());
        QCOMPARE(writes.count(), 1);
        core::EditorState read;
        core::LoadRecentFiles(read);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(read.RecentFiles[std::size_t(i)], s.RecentFiles[std::size_t(i)]);
    }

    // Ctrl+S of an open icon onto a disk that refuses: the user is told
    // which file and why, and the drawing is still unsaved, so quitting
    // asks first. A full disk leaves the old file byte for byte; a folder
    // that fails to sync after the rename holds the new file, but the save
    // is not known to last.
    void saveOntoARefusingDisk_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("oldKept");
        QTest::newRow("full disk") << int(testing_io::FailingDisk::Write) << ENOSPC << true;
        QTest::newRow("folder sync fails") << int(testing_io::FailingDisk::FolderSync) << EIO << false;
    }
    void saveOntoARefusingDisk()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(bool, oldKept);
        if (!testing_io::failingDiskAvailable())
            QSKIP("the failing-disk library is not preloaded");
        QVERIFY(QDir(m_files.path()).mkpath("full"));
        const QString path = writeIcon(m_files.filePath("full/open.ico"));
        QVERIFY(!path.isEmpty());
        const QByteArray old = readAll(path);
        start(path);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        auto &s = core::state();
        QTest::mouseClick(m_window->picIcon, Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(s.Document.Modified);

        {
            testing_io::FailingDisk disk(m_files.filePath("full"), testing_io::FailingDisk::Step(step));
            ModalScript script;
            QString text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            script.saveOptions(-1, -1);
            script.messageBox(QMessageBox::Ok, &text, &icon);
            QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
            QTRY_VERIFY(script.done());
            QCOMPARE(icon, QMessageBox::Critical);
            QVERIFY2(text.contains(path), qPrintable(text));
            QVERIFY2(text.contains(platform::systemErrorText(error)), qPrintable(text));
        }
        QCOMPARE(readAll(path) == old, oldKept);
        QCOMPARE(QDir(m_files.filePath("full")).entryList(QDir::Files | QDir::Hidden), QStringList{"open.ico"});
        QVERIFY(s.Document.Modified);
        QCOMPARE(s.Document.FileName, path);

        ModalScript script;
        QString question;
        script.messageBox(QMessageBox::Cancel, &question);
        m_window->mnuFile[17]->trigger();
        QVERIFY(script.done());
        QCOMPARE(question, QString::fromUtf8("Voulez vous enregistrer les modifications apportées à ce fichier ?"));
        QVERIFY(m_window->isVisible());
    }

private:
    // A file too large to read, named as %1.
    static QString tooLargeText()
    {
        return QString::fromUtf8("Le fichier « %1 » ne peut pas être lu :\nil est trop volumineux (la limite est de "
                                 "16 Mio).");
    }
    static QString unreadableText(const QString &path)
    {
        return QString::fromUtf8("Le fichier « %1 » ne peut pas être lu : ce n'est pas une icône ou un curseur "
                                 "valide.")
            .arg(path);
    }

    // A folder, a FIFO and links to a FIFO and to a device, once per run.
    void makeOddFiles()
    {
        const QString fifo = m_files.filePath("fifo");
        if (QFileInfo::exists(fifo))
            return;
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QVERIFY(QFile::link(fifo, m_files.filePath("stuck.ico")));
        QVERIFY(QFile::link("/dev/zero", m_files.filePath("zero.ico")));
        QVERIFY(QFile::link(m_files.filePath("nothing"), m_files.filePath("dangling.ico")));
        QVERIFY(QDir(m_files.path()).mkpath("a folder"));
        QVERIFY(QDir(m_files.path()).mkpath(QString::fromUtf8("bidi\u202Eocixe.ico")));
        QFile noIcon(m_files.filePath("no icon.ico"));
        QVERIFY(noIcon.open(QIODevice::WriteOnly));
        QVERIFY(noIcon.write("not an icon at all") > 0);
        QVERIFY(QDir(m_files.path()).mkpath("closed"));
        QVERIFY(!writeIcon(m_files.filePath("closed/inside.ico")).isEmpty());
        // An icon file's header, then a hole past the largest icon file.
        const QString large = writeIcon(m_files.filePath("large.ico"));
        QVERIFY(!large.isEmpty() && QFile::resize(large, 17 * 1024 * 1024));
    }

    // The file dialog as a user works it: the folder, the name typed in the
    // name box, then Return.
    static void typeInFileDialog(ModalScript &script, const QString &path)
    {
        script.then([path](QWidget *w) {
            auto *dlg = qobject_cast<QFileDialog *>(w);
            if (!dlg)
                return false;
            QPointer<QFileDialog> guard(dlg);
            QMetaObject::invokeMethod(dlg, [guard, path] {
                if (!guard)
                    return;
                guard->setDirectory(QFileInfo(path).absolutePath());
                auto *edit = guard->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (!edit) {
                    guard->reject();
                    return;
                }
                edit->setText(QFileInfo(path).fileName());
                QTest::keyClick(edit, Qt::Key_Return);
            }, Qt::QueuedConnection);
            return true;
        });
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void start(const QString &commandLine = {})
    {
        m_window = std::make_unique<frmMain>();
        m_window->setCommandLine(commandLine);
        m_window->Form_Load();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QTemporaryDir m_home;
    QTemporaryDir m_files;
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(FileMenuTest)
#include "file_menu_test.moc"
