// The main window's language step: the reference file it writes and the
// language file it applies.

#include "platform/lang/modtrans.h"
#include "editor/frm_main.h"
#include "platform/ini/settings_store.h"
#include "tests/temporary_program.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

using editor::frmMain;

namespace {

// Returns an empty array when the file can't be opened, so a missing reference file fails the
// checks below instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class FrmMainLangTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The Lang paths below and the settings store resolve inside the folders this fills in,
        // one pair for each test.
        QVERIFY(testing_program::useTemporaryProgram(m_program, m_config));
    }
    // Clears the program folder given to MODTrans, so nothing still points at this test's
    // temporary folder once it is gone.
    void cleanup() { lang::MODTrans::SetProgramFolder({}); }

    void referenceFileHoldsTheDesignTexts()
    {
        {
            // The window lives only in this scope and is gone before the file is read back.
            frmMain w;
            w.Form_Load();
        }
        const QByteArray bytes = readAll(reference());
        // Lines end in CR LF, and the accented letters are checked as single bytes, so the file is
        // expected in a one-byte encoding, not UTF-8.
        QVERIFY(bytes.startsWith("[frmMain]\r\n"));
        QVERIFY(bytes.contains("\r\nForm.Caption=Velqor Glyphsmith 2.4 - Cr\xE9" "ation professionnelle d'icones\r\n"));
        QVERIFY(bytes.contains("\r\nmnuFile(0).Caption=&Nouveau\r\n"));
        QVERIFY(bytes.contains("\r\nmnuEdit(0).Caption=&Annuler\r\n"));
        QVERIFY(bytes.contains("\r\nFramePlus2.Caption=D\xE9tails :\r\n"));
        QVERIFY(bytes.contains("\r\nLabel1.Caption=Transparent:\r\n"));
        // Menu items carry captions only.
        for (const QByteArray &line : bytes.split('\n')) {
            // Splitting on '\n' leaves each line's '\r' at its end, which doesn't change the
            // prefix test.
            if (line.startsWith("mnu") || line.startsWith("Mnu") || line.startsWith("ex"))
                QVERIFY2(!line.contains(".ToolTipText="), line.constData());
        }

        // A second start writes the same bytes.
        {
            frmMain w;
            w.Form_Load();
        }
        QCOMPARE(readAll(reference()), bytes);
    }

    void partialLanguageFileChangesOnlyItsKeys()
    {
        // A language file with a single key, so every other text must keep its French design
        // value.
        const QString english = m_program->filePath("Lang/English.lng");
        QFile f(english);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[frmMain]\r\nForm.Caption=Icon Editor\r\n");
        f.close();
        platform::SettingsStore().setString("FILES", "LNG", english);

        frmMain w;
        w.Form_Load();
        QCOMPARE(w.windowTitle(), QString("Icon Editor"));
        QCOMPARE(w.mnuFilePop->title(), QString("&Fichier"));
        QCOMPARE(w.FramePlus1->title(), QString("Barre d'outils"));
        // The reference file still gets the French caption.
        QVERIFY(readAll(reference()).contains("Form.Caption=Velqor Glyphsmith 2.4"));
    }

    // Three choices that can't be read as a language file: a device, a folder and a path that
    // doesn't exist.
    void unreadableChoiceStartsInFrench_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("device") << QString("/dev/zero");
        // A placeholder, because the config folder's path is only known once init has run.
        QTest::newRow("folder") << QString("<config>");
        QTest::newRow("missing") << QString("/nonexistent/English.lng");
    }
    void unreadableChoiceStartsInFrench()
    {
        QFETCH(QString, choice);
        choice.replace("<config>", m_config->path());
        platform::SettingsStore().setString("FILES", "LNG", choice);
        frmMain w;
        w.Form_Load();
        QCOMPARE(w.windowTitle(), QString::fromUtf8(frmMain::kDesignCaption));
        QCOMPARE(w.mnuFilePop->title(), QString("&Fichier"));
    }

private:
    QString reference() const { return m_program->filePath("Lang/Francais.lng"); }

    // Held by pointer so each init can make fresh folders; deleting one removes its folder.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;
};

QTEST_MAIN(FrmMainLangTest)
#include "frm_main_lang_test.moc"
