// The special menu: its items, the prompt before the dialogs that replace
// the picture, and the exports, which write a copy through the save
// commands and leave the document's file state alone.

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "core/recent_files.h"
#include "dialogs/frm_ani.h"
#include "dialogs/frm_extract.h"
#include "dialogs/frm_import.h"
#include "editor/frm_main.h"
#include "platform/ini/settings_store.h"
#include "tests/dialogs/modal_helpers.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

using editor::frmMain;
using testing_modal::ModalScript;

// Drives the special menu of a fresh main window in each test, with ModalScript answering the
// dialogs the menu opens.
class SpecialMenuTest : public QObject {
    Q_OBJECT
private slots:
    // As in the save tests, settings and the program folder live in m_home; the extra "out" folder
    // receives the files the export tests write.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("prog/Lang"));
        QVERIFY(QDir(m_home.path()).mkpath("out"));
        lang::MODTrans::SetProgramFolder(m_home.filePath("prog"));
    }
    void init()
    {
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // core::state() outlives each window and several tests set the flag, so it is cleared
        // here.
        core::state().Document.Modified = false;
        m_window.reset();
    }

    void menuItems()
    {
        QCOMPARE(m_window->mnuspecials->title(), QString::fromUtf8("&Spéciale"));
        struct Item {
            const char *name;
            const char *caption;
        };
        // The object names and captions expected, in menu order; each action must also be the
        // window's mnuspecial entry 5 to 8.
        const Item top[] = {{"mnuspecial(5)", "Extraire d'un fichier"},
                            {"mnuspecial(6)", "Importer image"},
                            {"mnuspecial(7)", "Exporter image"},
                            {"mnuspecial(8)", "Créer curseur animé"}};
        const QList<QAction *> actions = m_window->mnuspecials->actions();
        QCOMPARE(actions.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(actions[i]->objectName(), QString(top[i].name));
            QCOMPARE(actions[i]->text(), QString::fromUtf8(top[i].caption));
            QCOMPARE(actions[i], m_window->mnuspecial[std::size_t(5 + i)]);
            QVERIFY(actions[i]->isEnabled());
            QVERIFY(actions[i]->shortcut().isEmpty());
        }
        // The export item carries a submenu whose three actions must be mnuExport 0 to 2, in
        // order.
        QMenu *exports = actions[2]->menu();
        QVERIFY(exports);
        const char *exportCaptions[] = {"Curseur", "Windows Bitmap", "Fichier PCX"};
        QCOMPARE(exports->actions().size(), 3);
        for (int i = 0; i < 3; ++i) {
            QAction *a = exports->actions()[i];
            QCOMPARE(a, m_window->mnuExport[std::size_t(i)]);
            QCOMPARE(a->objectName(), QString("mnuExport(%1)").arg(i));
            QCOMPARE(a->text(), QString(exportCaptions[i]));
            QVERIFY(a->shortcut().isEmpty());
        }
        // The items take part in the language file.
        QFile ref(lang::MODTrans::ReferenceFile());
        // The reference language file must list each caption under its object name, in the form
        // "name.Caption=text".
        QVERIFY(ref.open(QIODevice::ReadOnly));
        const QByteArray all = ref.readAll();
        QVERIFY(all.contains("mnuspecial(7).Caption=Exporter image"));
        QVERIFY(all.contains("mnuExport(1).Caption=Windows Bitmap"));
    }

    // Extraction and import replace the picture, so a modified picture asks
    // first and "Cancel" opens nothing; the animation builder never asks.
    void dialogsAndThePrompt_data()
    {
        // Each row gives the mnuspecial index (5 extract, 6 import, 8 animation), the flag, the
        // scripted answer and the object name of the dialog expected. In "extract, modified,
        // cancel", for example, the question is answered Cancel, so no dialog opens and seen stays
        // "".
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer"); // the prompt's answer; NoButton: no prompt expected
        QTest::addColumn<QString>("opens"); // "" when nothing opens
        const int none = QMessageBox::NoButton;
        QTest::newRow("extract") << 5 << false << none << "frmExtract";
        QTest::newRow("extract, modified, no") << 5 << true << int(QMessageBox::No) << "frmExtract";
        QTest::newRow("extract, modified, cancel") << 5 << true << int(QMessageBox::Cancel) << "";
        QTest::newRow("import") << 6 << false << none << "frmImport";
        QTest::newRow("import, modified, no") << 6 << true << int(QMessageBox::No) << "frmImport";
        QTest::newRow("import, modified, cancel") << 6 << true << int(QMessageBox::Cancel) << "";
        QTest::newRow("animation") << 8 << false << none << "frmAni";
        QTest::newRow("animation, modified: no prompt") << 8 << true << none << "frmAni";
    }
    void dialogsAndThePrompt()
    {
        QFETCH(int, index);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(QString, opens);
        core::state().Document.Modified = modified;
        ModalScript script;
        QString promptText;
        if (answer != QMessageBox::NoButton)
            script.messageBox(QMessageBox::StandardButton(answer), &promptText);
        QString seen;
        QWidget *owner = nullptr;
        if (!opens.isEmpty()) {
            script.then([&](QWidget *w) {
                // The import dialog asks for its picture at once, over itself:
                // cancelling that choice closes it.
                if (qobject_cast<dialogs::frmImport *>(w))
                    return false;
                // The callback returns false for widgets it does not handle and true once it has
                // seen a target dialog. A file dialog counts through its parent dialog.
                QWidget *dlg = qobject_cast<QFileDialog *>(w) ? w->parentWidget() : w;
                if (!dlg || !(qobject_cast<dialogs::frmExtract *>(dlg) || qobject_cast<dialogs::frmImport *>(dlg)
                              || qobject_cast<dialogs::frmAni *>(dlg)))
                    return false;
                seen = dlg->objectName();
                // The owner is recorded to show that each dialog opens over the main window.
                owner = dlg->parentWidget();
                // The reject is queued, so the dialog closes from the event loop after the
                // callback has returned.
                QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
                return true;
            });
        }
        m_window->mnuspecial[std::size_t(index)]->trigger();
        // QTRY_VERIFY spins the event loop until every scripted step has run, since the dialogs
        // close through queued calls.
        QTRY_VERIFY(script.done());
        if (answer != QMessageBox::NoButton)
            QVERIFY(promptText.startsWith("Voulez vous enregistrer"));
        QCOMPARE(seen, opens);
        if (!opens.isEmpty())
            QCOMPARE(owner, m_window.get());
        // No answer in these rows saves anything, so the flag keeps the row's value.
        QCOMPARE(core::state().Document.Modified, modified);
    }

    // "&Extraire" on an icon of a library whose drawing does not read: the
    // message, and the picture, the current file, the caption and the flag
    // as they were, with the dialog still open.
    void damagedIconChangesNothing()
    {
        const QString mine = m_home.filePath("out/mine.ico");
        auto &doc = core::state().Document;
        // Fills the picture with a solid colour; the check at pixel 16,16 at the end shows the
        // picture was not replaced.
        platform::gdi::fillRect(doc.hDC, {0, 0, 32, 32}, platform::gdi::Brush::solid(0x123456));
        doc.FileName = mine;
        doc.Modified = false;
        // The caption is set by hand, so the end can show that extraction left it unchanged.
        m_window->setWindowTitle(mine + " - Velqor Glyphsmith");
        ModalScript script;
        script.then([](QWidget *w) {
            auto *dlg = qobject_cast<dialogs::frmExtract *>(w);
            if (!dlg)
                return false;
            // Queued so these steps run once the dialog's own event loop is running: choose the
            // library, click ButtonPlus1, click an icon, then press extract.
            QMetaObject::invokeMethod(dlg, [dlg] {
                dlg->fleFile->setPath(QStringLiteral(VG_SOURCE_DIR "/tests/fixtures/pe"));
                dlg->fleFile->selectFile("icons-cut.dll");
                dlg->ButtonPlus1->click();
                QTest::mouseClick(dlg->picIcons, Qt::LeftButton, {}, QPoint(70, 10)); // the third icon
                dlg->cmdExtract->click();
            }, Qt::QueuedConnection);
            return true;
        });
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The error box is answered OK, and its icon is kept.
        script.messageBox(QMessageBox::Ok, nullptr, &icon);
        bool stillOpen = false;
        // After the error, the extraction dialog must still be visible; it is then rejected to end
        // the test.
        script.then([&](QWidget *w) {
            auto *dlg = qobject_cast<dialogs::frmExtract *>(w);
            if (!dlg)
                return false;
            stillOpen = dlg->isVisible();
            QMetaObject::invokeMethod(dlg, "reject", Qt::QueuedConnection);
            return true;
        });
        m_window->mnuspecial[5]->trigger();
        QTRY_VERIFY(script.done());
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(stillOpen);
        QCOMPARE(platform::gdi::getPixel(doc.hDC, 16, 16), platform::Colour(0x123456));
        QCOMPARE(doc.FileName, mine);
        QCOMPARE(m_window->windowTitle(), mine + " - Velqor Glyphsmith");
        QVERIFY(!doc.Modified);
    }

    // Each export: its save dialog, then the save command's options, then
    // a file of its kind; the document keeps its name, its modified flag
    // and the recent files their entries.
    void exports_data()
    {
        // Each row gives the mnuExport index, the file dialog's title, how the first filter
        // starts, the extension added to the chosen name, and the leading bytes of the file. A
        // cursor starts with the reserved zero word and type 2, a BMP with "BM", and a PCX with
        // 0x0A.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("cursor") << 0 << "Save Cursor..." << "Curseur (*.cur)" << "cur" << QByteArray("\0\0\2\0", 4);
        QTest::newRow("bitmap") << 1 << "Save Bitmap..." << "Bitmap (*.bmp)" << "bmp" << QByteArray("BM");
        QTest::newRow("pcx") << 2 << "Save PCX..." << "PCX (*.pcx)" << "pcx" << QByteArray("\x0A");
    }
    void exports()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(QString, extension);
        QFETCH(QByteArray, magic);
        auto &s = core::state();
        s.Document.FileName = m_home.filePath("current.ico");
        s.Document.Modified = true;
        // A copy of the whole list, compared as a whole at the end.
        const auto recent = s.RecentFiles;
        // The chosen name has no extension; the file read below shows that the command adds it.
        const QString base = m_home.filePath(QString("out/export%1").arg(index));

        ModalScript script;
        QString shownTitle;
        QStringList filters;
        QString optionsCaption;
        script.fileDialog(base, &shownTitle, nullptr, &filters);
        // Only the options caption is kept; depth and method stay at the dialog's own choices.
        script.saveOptions(-1, -1, true, {}, {}, [&](dialogs::frmSave &dlg) { optionsCaption = dlg.windowTitle(); });
        m_window->mnuExport[std::size_t(index)]->trigger();
        QTRY_VERIFY(script.done());
        QCOMPARE(shownTitle, title);
        QVERIFY2(filters.value(0).startsWith(filter), qPrintable(filters.join('|')));
        QVERIFY(!optionsCaption.isEmpty());

        QFile written(base + "." + extension);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith(magic));
        QCOMPARE(s.Document.FileName, m_home.filePath("current.ico"));
        QVERIFY(s.Document.Modified);
        QCOMPARE(s.RecentFiles, recent);
    }

    void cancelledExportWritesNothing_data()
    {
        QTest::addColumn<bool>("atOptions"); // cancelled at the options, else at the file
        QTest::newRow("file dialog") << false;
        QTest::newRow("options") << true;
    }
    void cancelledExportWritesNothing()
    {
        // With atOptions false, the file dialog answers an empty path, which counts as a cancel.
        // Otherwise a path is given and the options dialog is cancelled. Either way no bitmap may
        // appear.
        QFETCH(bool, atOptions);
        const QString base = m_home.filePath("out/cancelled");
        ModalScript script;
        script.fileDialog(atOptions ? base : QString());
        if (atOptions)
            script.saveOptions(-1, -1, false);
        // mnuExport[1] is the bitmap export, hence the .bmp checked below.
        m_window->mnuExport[1]->trigger();
        QTRY_VERIFY(script.done());
        QVERIFY(!QFile::exists(base + ".bmp"));
    }

private:
    // Holds the config, program and output folders for the whole test case.
    QTemporaryDir m_home;
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(SpecialMenuTest)
#include "special_menu_test.moc"
