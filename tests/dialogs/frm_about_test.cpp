// The about box: its texts in the language files, the memory figures and
// the link, which leaves the program only as a web address.

#include "dialogs/frm_about.h"
#include "platform/lang/modtrans.h"
#include "platform/ini/settings_store.h"
#include "tests/dialogs/modal_helpers.h"
#include "tests/temporary_program.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using dialogs::frmAbout;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns only from this helper on failure. The calling test still fails, because QTest
// records the failure.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class FrmAboutTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test with a fresh program folder and config. Links are recorded in m_opened
    // instead of being opened. Memory is fixed at 37% load of 536870912 bytes, which is 536870912
    // / 1048576 = 512 Mb, with 100 - 37 = 63% available.
    void init()
    {
        QVERIFY(testing_program::useTemporaryProgram(m_program, m_config));
        m_opened.clear();
        dialogs::SetUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
        frmAbout::SetMemorySource([] { return platform::MemoryStatus{37, 536870912ull, 0}; });
    }
    // Clears the program folder and the hooks so that no test inherits them.
    void cleanup()
    {
        lang::MODTrans::SetProgramFolder({});
        dialogs::SetUrlOpener({});
        frmAbout::SetMemorySource({});
    }

    // The section goes into the French reference file with CRLF line ends. Accented letters are
    // single bytes such as \xE9.
    void loadWritesItsSectionIntoTheReferenceFile()
    {
        {
            frmAbout box;
            box.Form_Load();
        }
        const QByteArray bytes = readAll(reference());
        QVERIFY(bytes.startsWith("[frmAbout]\r\nForm.Caption= A propos de Velqor Glyphsmith 2.4\r\n"));
        for (const char *line : {"FramePlus1.Caption=A propos \r\n", "Label1.Caption=M\xE9moire totale :\r\n",
                                 "Label2.Caption=Ram Libre :\r\n", "cmdOK.Caption=&Ok\r\n",
                                 "Label5.Caption=C'est un logiciel qui vous permet de cr\xE9" "er des icons",
                                 "Label6.Caption=https://www.velqor.example/glyphsmith/\r\n"})
            QVERIFY2(bytes.contains(line), line);
        // The figures are measured after the texts: they never reach the file.
        QVERIFY(!bytes.contains("lblTotMem"));
        // The memory labels are filled after the texts are written, so no figure is saved to the
        // file.
        QVERIFY(!bytes.contains("lblAvail"));

        // Deleting the reference file and opening the box again writes it anew.
        QVERIFY(QFile::remove(reference()));
        {
            frmAbout box;
            box.Form_Load();
        }
        // A second load after deleting the file must produce exactly the same bytes.
        QCOMPARE(readAll(reference()), bytes);
    }

    // Label2 is missing from the English file, so it stays French. The English file's own
    // lblTotMem and lblAvail lines are overridden by the measured 512 Mb and 63%.
    void chosenLanguageTranslatesButNotTheFigures()
    {
        const QString english = m_program->filePath("Lang/English.lng");
        writeFile(english, "[frmAbout]\r\nForm.Caption=About\r\nLabel1.Caption=Total memory:\r\n"
                           "cmdOK.Caption=&OK\r\nlblTotMem.Caption=1 Mb\r\nlblAvail.Caption=1%\r\n");
        // The LNG setting in section FILES chooses the language file that Form_Load reads.
        platform::SettingsStore().setString("FILES", "LNG", english);

        frmAbout box;
        box.Form_Load();
        QCOMPARE(box.windowTitle(), QString("About"));
        QCOMPARE(box.Label1->text(), QString("Total memory:"));
        QCOMPARE(box.cmdOK->text(), QString("&OK"));
        QCOMPARE(box.Label2->text(), QString("Ram Libre :"));
        QCOMPARE(box.lblTotMem->text(), QString("512 Mb"));
        QCOMPARE(box.lblAvail->text(), QString("63%"));
        QCOMPARE(lang::MODTrans::LangFile, english);
        // The reference file keeps the French texts.
        QVERIFY(readAll(reference()).contains("Form.Caption= A propos de Velqor Glyphsmith 2.4\r\n"));
    }

    // Total is bytes / 1048576 rounded down: 1073741823 gives 1023, and 1048575 gives 0. Available
    // is 100 minus the load, shown as 0% once the load passes 100: 250 gives 0%. The 2 GB and 64
    // GB rows show the total is not cut to 32 bits.
    void memoryFigures_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<quint64>("totalBytes");
        QTest::addColumn<quint32>("load");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("available");
        QTest::newRow("512 MB") << true << quint64(536870912) << quint32(37) << "512 Mb" << "63%";
        QTest::newRow("rounded down") << true << quint64(1073741823) << quint32(0) << "1023 Mb" << "100%";
        QTest::newRow("2 GB, unsigned") << true << quint64(2147483648ull) << quint32(100) << "2048 Mb" << "0%";
        QTest::newRow("beyond 32 bits") << true << quint64(68719476736ull) << quint32(50) << "65536 Mb" << "50%";
        QTest::newRow("below 1 MB") << true << quint64(1048575) << quint32(99) << "0 Mb" << "1%";
        QTest::newRow("load past 100") << true << quint64(1048576) << quint32(250) << "1 Mb" << "0%";
        // A machine without readable figures shows none rather than made-up ones.
        QTest::newRow("unknown") << false << quint64(0) << quint32(0) << "" << "";
    }
    void memoryFigures()
    {
        QFETCH(bool, known);
        QFETCH(quint64, totalBytes);
        QFETCH(quint32, load);
        QFETCH(QString, total);
        QFETCH(QString, available);
        // Returning nullopt stands for a machine whose figures cannot be read. Both labels are
        // then expected to be empty.
        frmAbout::SetMemorySource([=]() -> std::optional<platform::MemoryStatus> {
            if (!known)
                return std::nullopt;
            return platform::MemoryStatus{load, totalBytes, 0};
        });
        frmAbout box;
        box.Form_Load();
        QCOMPARE(box.lblTotMem->text(), total);
        QCOMPARE(box.lblAvail->text(), available);
    }

    void realMachineFigures()
    {
        // Clearing the source uses the real machine, so only the label formats can be checked.
        frmAbout::SetMemorySource({});
        frmAbout box;
        box.Form_Load();
        QVERIFY(QRegularExpression("^\\d+ Mb$").match(box.lblTotMem->text()).hasMatch());
        QVERIFY(QRegularExpression("^\\d+%$").match(box.lblAvail->text()).hasMatch());
    }

    // What a click on the link opens, whether the address comes from the
    // settings or from a language file.
    void linkOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("stored");     // WEB/Address, "<none>" when missing
        QTest::addColumn<QString>("translated"); // Label6.Caption, "<none>" when absent
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("opened");     // "" when nothing is opened
        const QString def = QString::fromLatin1(dialogs::kDefaultWebAddress);
        QTest::newRow("default") << "<none>" << "<none>" << def << def;
        QTest::newRow("own setting") << "http://mine.example/x" << "<none>" << "http://mine.example/x"
                                     << "http://mine.example/x";
        // QUrl lowers the scheme and host, so the opened address differs from the shown one only
        // in case.
        QTest::newRow("setting in capitals") << "HTTPS://Mine.Example/" << "<none>" << "HTTPS://Mine.Example/"
                                             << "https://mine.example/";
        // A stored address that is not http or https is replaced by the default both on screen and
        // when clicked. A translated address is shown as written, and a click opens it only when
        // it is a web address with a host.
        QTest::newRow("setting is a file") << "file:///etc/passwd" << "<none>" << def << def;
        QTest::newRow("setting is a program") << "/usr/bin/xterm" << "<none>" << def << def;
        QTest::newRow("setting is empty") << "" << "<none>" << def << def;
        QTest::newRow("translated address") << "<none>" << "https://en.example/" << "https://en.example/"
                                            << "https://en.example/";
        QTest::newRow("translated to a file") << "<none>" << "file:///etc/passwd" << "file:///etc/passwd" << "";
        QTest::newRow("translated to a program") << "<none>" << "/bin/sh" << "/bin/sh" << "";
        QTest::newRow("translated to script") << "<none>" << "javascript:alert(1)" << "javascript:alert(1)" << "";
        QTest::newRow("translated to ftp") << "<none>" << "ftp://files.example/" << "ftp://files.example/" << "";
        QTest::newRow("no scheme") << "<none>" << "www.example.com" << "www.example.com" << "";
        QTest::newRow("no host") << "<none>" << "http://" << "http://" << "";
        QTest::newRow("plain words") << "<none>" << "Visit us" << "Visit us" << "";
    }
    void linkOpensOnlyWebAddresses()
    {
        QFETCH(QString, stored);
        QFETCH(QString, translated);
        QFETCH(QString, shown);
        QFETCH(QString, opened);
        if (stored != "<none>")
            platform::SettingsStore().setString("WEB", "Address", stored);
        if (translated != "<none>") {
            const QString lang = m_program->filePath("Lang/Other.lng");
            writeFile(lang, "[frmAbout]\r\nLabel6.Caption=" + translated.toLatin1() + "\r\n");
            platform::SettingsStore().setString("FILES", "LNG", lang);
        }
        frmAbout box;
        box.Form_Load();
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.Label6->text(), shown);
        // The click lands at (2,2), inside the label. The right click that follows must not open
        // anything a second time.
        QTest::mouseClick(box.Label6, Qt::LeftButton, {}, QPoint(2, 2));
        // Only the left button clicks.
        QTest::mouseClick(box.Label6, Qt::RightButton, {}, QPoint(2, 2));
        // At most one address is expected: the one from the left click.
        if (opened.isEmpty()) {
            QVERIFY(m_opened.isEmpty());
        } else {
            QCOMPARE(m_opened.size(), 1);
            QCOMPARE(m_opened.first(), QUrl(opened));
        }
    }

    void okAndCloseBoxUnload_data()
    {
        QTest::addColumn<bool>("useOk");
        QTest::newRow("Ok") << true;
        QTest::newRow("close box") << false;
    }
    void okAndCloseBoxUnload()
    {
        QFETCH(bool, useOk);
        // Serves as the parent, to check that the box is shown over it and leaves no child behind.
        QWidget owner;
        QPointer<frmAbout> seen;
        QString title, avail;
        QWidget *parent = nullptr;
        testing_modal::ModalScript script;
        // Reads the title, parent and figure while the box is modal, then closes it on a queued
        // call with OK or the close box.
        script.then([&](QWidget *modal) {
            seen = qobject_cast<frmAbout *>(modal);
            if (!seen)
                return false;
            title = seen->windowTitle();
            parent = seen->parentWidget();
            avail = seen->lblAvail->text();
            QMetaObject::invokeMethod(seen, [seen, useOk] {
                if (useOk)
                    seen->cmdOK->click();
                else
                    seen->close();
            }, Qt::QueuedConnection);
            return true;
        });
        // Returns only after the box has closed.
        frmAbout::ShowModal(&owner);
        QVERIFY(script.done());
        // The language step read the caption back from the reference file,
        // whose reader trims values.
        QCOMPARE(title, QString(frmAbout::kDesignCaption).trimmed());
        QCOMPARE(parent, &owner);
        QCOMPARE(avail, QString("63%"));
        // After closing, the box is deleted: the QPointer is null, and the owner has no frmAbout
        // child.
        QVERIFY(seen.isNull());
        QVERIFY(owner.findChildren<frmAbout *>().isEmpty());
    }

private:
    // The French language file in the program folder, which Form_Load writes.
    QString reference() const { return m_program->filePath("Lang/Francais.lng"); }

    // Replaced on each init by useTemporaryProgram. Holding them in unique_ptr keeps the folders
    // alive for the whole test.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;
    // Addresses passed to the link opener hook, in the order they were passed.
    QList<QUrl> m_opened;
};

QTEST_MAIN(FrmAboutTest)
#include "frm_about_test.moc"
