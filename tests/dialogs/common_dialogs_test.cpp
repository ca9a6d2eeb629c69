// The colour, open and save dialogs: type lists, the remembered open
// folder, the default extension and the custom colours of the run.

#include "dialogs/common_dialogs.h"

#include "core/editor_state.h"
#include "core/recent_files.h"
#include "platform/ini/settings_store.h"
#include "tests/dialogs/modal_helpers.h"

#include <QColorDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using testing_modal::ModalScript;
using testing_modal::SeenMessage;

class CommonDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the test slots and gives the settings store a path inside m_home, which
    // lives as long as the test object.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
    }

    // The same pattern list is matched against names in several letter cases, plus one name of a
    // type that is not listed.
    void typeListsMatchAnyLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("ico") << "a.ico" << true;
        QTest::newRow("ICO") << "B.ICO" << true;
        QTest::newRow("Cur") << "c.Cur" << true;
        QTest::newRow("png") << "d.png" << false;
    }
    void typeListsMatchAnyLetterCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, matches);
        // Each pair is a description and its patterns. The second filter must come out as its
        // description followed by "(*)", so "*.*" turns into "*".
        const QStringList filters = dialogs::qtNameFilters(
            {{"Icon (*.ico; *.cur)", "*.ico;*.cur"}, {"All files (*.*)", "*.*"}});
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters[1], QString("All files (*.*) (*)"));
        // The patterns between the last parentheses, as the dialog reads them.
        const QString inner = filters[0].mid(filters[0].lastIndexOf('(') + 1).chopped(1);
        bool any = false;
        // A name matches when any single pattern, converted from a wildcard to a regular
        // expression, matches it.
        for (const QString &p : inner.split(' '))
            any = any || QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(name).hasMatch();
        QCOMPARE(any, matches);
    }

    void openDialogRemembersTheFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("icons"));
        const QString file = dir.filePath("icons/a.ico");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The stored folder ends in a slash. The test checks that this exact form is kept after a
        // successful open.
        core::WriteRegString(core::kDirectoriesKey, "OpenDir", dir.filePath("icons") + "/");

        ModalScript script;
        QString startDir, title;
        // The callback returns false for any modal that is not a file dialog.
        script.then([&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            if (!d)
                return false;
            startDir = d->directory().absolutePath();
            title = d->windowTitle();
            // The accept is queued so it runs from the dialog's own event loop and not inside the
            // callback. The QPointer lets the queued lambda reach the dialog.
            QPointer<QFileDialog> guard(d);
            const QString path = file;
            QMetaObject::invokeMethod(d, [guard, path] {
                if (auto *edit = guard->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    edit->setText(QFileInfo(path).fileName());
                QMetaObject::invokeMethod(guard.data(), "accept");
            }, Qt::QueuedConnection);
            return true;
        });
        const QString chosen = dialogs::ShowOpenDialog(nullptr, {{"Icon (*.ico; *.cur)", "*.ico;*.cur"}}, "Open");
        QCOMPARE(chosen, file);
        QCOMPARE(title, QString("Open"));
        QCOMPARE(startDir, dir.filePath("icons"));
        // Choosing a file in the same folder stores the folder again, trailing slash included.
        QCOMPARE(core::ReadRegString(core::kDirectoriesKey, "OpenDir"), dir.filePath("icons") + "/");

        // A folder that no longer exists reads as none: the home folder.
        core::WriteRegString(core::kDirectoriesKey, "OpenDir", dir.filePath("gone") + "/");
        // A stored folder that no longer exists reads back as empty.
        QCOMPARE(dialogs::openDialogFolder(), QString());
        ModalScript cancel;
        cancel.then([&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            if (!d)
                return false;
            startDir = d->directory().absolutePath();
            QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
            return true;
        });
        QCOMPARE(dialogs::ShowOpenDialog(nullptr, {{"All files (*.*)", "*.*"}}, "Open"), QString());
        // With no usable folder, the dialog starts in the home directory.
        QCOMPARE(startDir, QDir::homePath());
        // A cancel stores nothing.
        QCOMPARE(core::ReadRegString(core::kDirectoriesKey, "OpenDir"), dir.filePath("gone") + "/");
    }

    void saveDialogAppendsTheDefaultExtension()
    {
        QTemporaryDir dir;
        ModalScript script;
        // The typed name has no extension, so "ico" is appended to it.
        script.fileDialog(dir.filePath("picture"));
        QCOMPARE(dialogs::ShowSaveDialog(nullptr, {{"Ico (*.ico)", "*.ico"}}, "Save", "ico"),
                 dir.filePath("picture.ico"));
    }

    // Choosing a file that exists, also through the default extension, asks
    // first; "No" keeps the dialog open and writes nothing.
    void saveDialogAsksBeforeReplacing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("exists");
        // Also serves as a flag: zero means no replace question is scripted.
        QTest::addColumn<int>("answer"); // the question's button; 0 when no question is due
        QTest::addColumn<QString>("result");
        QTest::newRow("new name") << "fresh" << false << 0 << "fresh.ico";
        QTest::newRow("existing, Yes") << "picture.ico" << true << int(QMessageBox::Yes) << "picture.ico";
        QTest::newRow("existing by its extension, Yes") << "picture" << true << int(QMessageBox::Yes) << "picture.ico";
        QTest::newRow("existing, No") << "picture.ico" << true << int(QMessageBox::No) << "";
    }
    void saveDialogAsksBeforeReplacing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(QString, result);
        QTemporaryDir dir;
        if (exists) {
            QFile old(dir.filePath("picture.ico"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        ModalScript script;
        script.fileDialog(dir.filePath(typed));
        QString question;
        // Only rows that expect the question add a step for the message box.
        if (answer) {
            script.then([&question, answer](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box)
                    return false;
                question = box->text();
                // The box's parent is taken to be the file dialog, so that after "No" the dialog
                // can be rejected by the test.
                QPointer<QWidget> fileDialog = box->parentWidget();
                QMetaObject::invokeMethod(box, [box, answer, fileDialog] {
                    box->button(QMessageBox::StandardButton(answer))->click();
                    // The file dialog stays after "No": the user then cancels it.
                    if (answer == QMessageBox::No && fileDialog)
                        QMetaObject::invokeMethod(fileDialog.data(), "reject", Qt::QueuedConnection);
                }, Qt::QueuedConnection);
                return true;
            });
        }
        const QString chosen = dialogs::ShowSaveDialog(nullptr, {{"Ico (*.ico)", "*.ico"}}, "Save", "ico");
        // The script must have run every step, including the question for rows that have one.
        QVERIFY2(script.done(), "the replace question was not asked");
        // An empty result row stands for a cancelled dialog, which returns an empty string.
        QCOMPARE(chosen, result.isEmpty() ? QString() : dir.filePath(result));
        if (answer)
            QVERIFY2(question.contains("picture.ico"), qPrintable(question));
        // The old content must still be there in every row, because the dialog only chooses a name
        // and writes nothing.
        if (exists) {
            QFile old(dir.filePath("picture.ico"));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
        }
    }

    // A failed write names the file as written, never as markup: the box
    // shows plain text, titled with the program's name.
    void writeErrorShowsTheNameAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        // Each row holds markup or an entity that rich text would render differently from how it
        // is written.
        QTest::newRow("bold") << "<b>BOLD.ico";
        QTest::newRow("image") << "<img src=pic.png>.ico";
        QTest::newRow("entity") << "a&amp;b.ico";
    }
    void writeErrorShowsTheNameAsWritten()
    {
        QFETCH(QString, name);
        ModalScript script;
        SeenMessage seen;
        script.message(seen);
        dialogs::showWriteError(nullptr, "/tmp/" + name, "No space left on device");
        QVERIFY(script.done());
        // Plain text shows "<b>" or "&amp;" literally, as part of the file name.
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.title, QString("Velqor Glyphsmith"));
        // The name goes in through arg(), so the expected text carries it unchanged inside the
        // French message.
        QCOMPARE(seen.text, QString::fromUtf8("Impossible d'enregistrer le fichier « /tmp/%1 » :\nNo space left on device")
                           .arg(name));
    }

    void customColoursLastForTheRun()
    {
        // The run's custom colours, held in the shared editor state and reset here so the checks
        // below start from zero.
        auto &cust = core::state().CustColors;
        cust.fill(0);
        // Builds a script that may set custom colour 0 and then accepts or rejects. The unique_ptr
        // keeps the script alive until the end of the block that holds it.
        auto answer = [](bool ok, QColor custom) {
            auto script = std::make_unique<ModalScript>();
            script->then([ok, custom](QWidget *w) {
                auto *d = qobject_cast<QColorDialog *>(w);
                if (!d)
                    return false;
                if (custom.isValid())
                    QColorDialog::setCustomColor(0, custom);
                QMetaObject::invokeMethod(d, ok ? "accept" : "reject", Qt::QueuedConnection);
                return true;
            });
            return script;
        };
        {
            auto s = answer(true, {});
            // OK without a choice: black.
            QCOMPARE(dialogs::ShowColorDialog(nullptr), std::int64_t(0));
            QVERIFY(std::all_of(cust.begin(), cust.end(), [](auto b) { return b == 0; }));
        }
        {
            auto s = answer(true, QColor(10, 20, 30));
            dialogs::ShowColorDialog(nullptr);
            // Custom colour 0 is copied back as bytes red, green and blue: 10, 20, 30.
            QCOMPARE(int(cust[0]), 10);
            QCOMPARE(int(cust[1]), 20);
            QCOMPARE(int(cust[2]), 30);
        }
        {
            auto s = answer(false, QColor(99, 99, 99));
            // Cancel returns -1, and custom colour 99 set during the dialog is not kept: the 10
            // from before remains.
            QCOMPARE(dialogs::ShowColorDialog(nullptr), std::int64_t(-1));
            QCOMPARE(int(cust[0]), 10);
        }
    }

private:
    // The folder that initTestCase gives the settings store.
    QTemporaryDir m_home;
};

QTEST_MAIN(CommonDialogsTest)
#include "common_dialogs_test.moc"
