// The main window's language menu and help menu.

#include "dialogs/frm_about.h"
#include "platform/lang/modtrans.h"
#include "core/recent_files.h"
#include "editor/frm_main.h"
#include "platform/ini/settings_store.h"
#include "tests/dialogs/modal_helpers.h"
#include "tests/editor/menu_clicks.h"
#include "tests/support/utf16_file.h"
#include "tests/temporary_program.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <utility>

using editor::frmMain;

namespace {

// Returns an empty array when the file cannot be opened, so later contains() checks then fail
// instead of crashing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; empty bytes give an empty file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Separators are listed as "-", the way language files write them, so whole menus compare as
// string lists.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

QStringList names(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << a->objectName();
    return out;
}

// A minimal English language file with CRLF lines. Its "Recent" captions for mnuFile(12) and (13)
// are expected to give way to the recent-file captions, and mnuFilePop has no entry, so that menu
// keeps its French title.
const QByteArray kEnglish = "[frmMain]\r\n"
                            "Form.Caption=Icon Editor\r\n"
                            "mnuFile(0).Caption=&New\r\n"
                            "mnuFile(12).Caption=Recent\r\n"
                            "mnuFile(13).Caption=Recent\r\n"
                            "mnuLng.Caption=&Language\r\n"
                            "MNlangueChoice(0).Caption=-\r\n"
                            "MNlangueChoice(1).Caption=Other\r\n"
                            "hlp.Caption=&Help\r\n";

} // namespace

class LanguageMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Each test runs with temporary program and config folders and an empty Help folder. URLs are
    // recorded rather than opened, and the memory stub reports 1 << 30 bytes of total memory,
    // which the about box shows as "1024 Mb".
    void init()
    {
        QVERIFY(testing_program::useTemporaryProgram(m_program, m_config));
        QVERIFY(QDir(m_program->path()).mkdir("Help"));
        m_opened.clear();
        dialogs::SetUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
        dialogs::frmAbout::SetMemorySource([] { return platform::MemoryStatus{10, 1ull << 30, 0}; });
        // Saved because the "no Lang folder" row changes the current folder.
        m_cwd = QDir::currentPath();
    }
    void cleanup()
    {
        // Restores the folder and clears every hook, so the next test starts from the defaults.
        QDir::setCurrent(m_cwd);
        lang::MODTrans::SetProgramFolder({});
        dialogs::SetUrlOpener({});
        dialogs::frmAbout::SetMemorySource({});
    }

    // Files to create in Lang ("name/" makes a folder); the reference file
    // "Francais.lng" is written by the load itself.
    void menuListsTheLanguageFiles_data()
    {
        // langFolder false removes the Lang folder. files are created before the load, and
        // expected is the language menu's captions in order.
        QTest::addColumn<bool>("langFolder");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        // Francais.lng always appears, because loading the window writes it.
        QTest::newRow("reference alone") << true << QStringList{} << QStringList{"Francais.lng"};
        QTest::newRow("another sorts first")
            << true << QStringList{"English.lng"} << QStringList{"English.lng", "Francais.lng"};
        QTest::newRow("letter case ignored")
            << true << QStringList{"zulu.lng", "Deutsch.LNG", "english.lng"}
            << QStringList{"Deutsch.LNG", "english.lng", "Francais.lng", "zulu.lng"};
        // Only regular files ending in ".lng" count: backups, folders, hidden files and a bare
        // "lng" are left out.
        QTest::newRow("only .lng files")
            << true << QStringList{"notes.txt", "English.lng.bak", "folder.lng/", ".hidden.lng", "lng"}
            << QStringList{"Francais.lng"};
        // Shown as written, not as an access key.
        QTest::newRow("ampersand") << true << QStringList{"R&D.lng"} << QStringList{"Francais.lng", "R&&D.lng"};
        // A tab in the name is shown as a space.
        QTest::newRow("tab") << true << QStringList{"A\tB.lng"} << QStringList{"A B.lng", "Francais.lng"};
        // Direction controls would show the name reversed: "bidignl.cba".
        QTest::newRow("direction controls")
            << true << QStringList{"bidi\u202Eabc.lng"} << QStringList{"bidiabc.lng", "Francais.lng"};
        // Files elsewhere (here the current folder) never stand in for a
        // missing Lang folder: their paths would not lead to them.
        QTest::newRow("no Lang folder") << false << QStringList{} << QStringList{"#"};
    }
    void menuListsTheLanguageFiles()
    {
        QFETCH(bool, langFolder);
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        if (!langFolder) {
            QVERIFY(QDir(m_program->filePath("Lang")).removeRecursively());
            QVERIFY(writeFile(m_config->filePath("stray.lng"), "[frmMain]\r\n"));
            QDir::setCurrent(m_config->path());
        }
        for (const QString &f : files) {
            // A trailing "/" creates a folder instead of a file.
            if (f.endsWith('/'))
                QVERIFY(QDir(m_program->filePath("Lang")).mkdir(f.chopped(1)));
            else
                QVERIFY(writeFile(m_program->filePath("Lang/" + f), {}));
        }
        frmMain w;
        w.Form_Load();
        QCOMPARE(captions(w.mnuLng), expected);
        // One item per caption, named MNlangueChoice(0) up to MNlangueChoice(n - 1).
        QCOMPARE(int(w.MNlangueChoice.size()), int(expected.size()));
        QCOMPARE(w.MNlangueChoice.back()->objectName(), QString("MNlangueChoice(%1)").arg(expected.size() - 1));
    }

    // Of 300 files the menu keeps 64 items: Francais.lng sorts first, then L000 to L062, which is
    // 63 more.
    void hugeFolderShowsTheFirstFiles()
    {
        for (int i = 0; i < 300; ++i)
            QVERIFY(writeFile(m_program->filePath(QString("Lang/L%1.lng").arg(i, 3, 10, QChar('0'))), {}));
        frmMain w;
        w.Form_Load();
        QCOMPARE(int(w.MNlangueChoice.size()), 64);
        QCOMPARE(w.MNlangueChoice.front()->text(), QString("Francais.lng"));
        QCOMPARE(w.MNlangueChoice.back()->text(), QString("L062.lng"));
    }

    // The choice is stored and the main window speaks the new language at
    // once; the language items and the recent files get their names back.
    void choosingALanguage()
    {
        // The "&" in this name checks that the recent caption is built the same way before and
        // after the switch.
        const QString recent1 = m_program->filePath("one & two.ico");
        const QString recent2 = m_program->filePath("b.ico");
        core::WriteRegString(core::kRecentFilesKey, "File1", recent1);
        core::WriteRegString(core::kRecentFilesKey, "File2", recent2);
        const QString english = m_program->filePath("Lang/English.lng");
        QVERIFY(writeFile(english, kEnglish));

        frmMain w;
        w.Form_Load();
        QCOMPARE(captions(w.mnuLng), (QStringList{"English.lng", "Francais.lng"}));
        // The recent items show RecentMenuCaption text, not the "Recent" caption from the language
        // file.
        const QString recentCaption1 = core::RecentMenuCaption(1, recent1);
        QCOMPARE(w.mnuFile[12]->text(), recentCaption1);

        // English.lng sorts before Francais.lng, so item 0 is English.
        w.MNlangueChoice[0]->trigger();
        // Both the stored setting and MODTrans::LangFile get the full path under the program's
        // Lang folder.
        QCOMPARE(platform::SettingsStore().getString("FILES", "LNG"), m_program->path() + "/Lang/English.lng");
        QCOMPARE(lang::MODTrans::LangFile, m_program->path() + "/Lang/English.lng");
        QCOMPARE(w.windowTitle(), QString("Icon Editor"));
        QCOMPARE(w.mnuFile[0]->text(), QString("&New"));
        QCOMPARE(w.mnuLng->title(), QString("&Language"));
        // kEnglish has no mnuFilePop entry, so that title keeps its French text.
        QCOMPARE(w.mnuFilePop->title(), QString("&Fichier"));
        QCOMPARE(captions(w.mnuLng), (QStringList{"English.lng", "Francais.lng"}));
        QCOMPARE(w.mnuFile[12]->text(), recentCaption1);
        QCOMPARE(w.mnuFile[13]->text(), core::RecentMenuCaption(2, recent2));
        // The third recent slot has no file and shows only its number.
        QCOMPARE(w.mnuFile[14]->text(), QString("3. "));

        // Back to the reference file: the French texts again.
        w.MNlangueChoice[1]->trigger();
        // Choosing the reference file is stored like any other choice, and it brings back the
        // design texts.
        QCOMPARE(platform::SettingsStore().getString("FILES", "LNG"), m_program->path() + "/Lang/Francais.lng");
        QCOMPARE(w.windowTitle(), QString::fromUtf8(frmMain::kDesignCaption));
        QCOMPARE(w.mnuFile[0]->text(), QString("&Nouveau"));
        QCOMPARE(w.mnuLng->title(), QString("&Langue"));
        QCOMPARE(w.mnuFile[12]->text(), recentCaption1);
    }

    // A language file that makes the menus of the menu bar, or the language
    // menu, separators ("-") or captions with nothing to see would leave no
    // way back: each keeps its own caption and access key, also at the next
    // start, and the language menu still leads to another file.
    void menusKeepACaptionToGoBackBy_data()
    {
        // Each row gives an invisible or separator caption for the two menu-bar menus and another
        // for the language menu.
        QTest::addColumn<QString>("bar"); // "&Fichier" and "&Affichage"
        QTest::addColumn<QString>("submenu"); // "&Langue"
        QTest::newRow("separator, empty") << "-" << "";
        QTest::newRow("zero-width spaces") << "\u200B\u200B\u200B" << "\u200B";
        QTest::newRow("no-break spaces") << "\u00A0" << "\u00A0\u00A0";
        QTest::newRow("byte-order marks") << "\uFEFF" << "\uFEFF\uFEFF";
        QTest::newRow("soft hyphens") << "\u00AD" << "\u00AD";
        QTest::newRow("access key on a zero-width space") << "&\u200B" << "\u200B&\u200B";
        QTest::newRow("ampersand alone") << "&" << "&";
        QTest::newRow("mixed blanks") << " \u2060\u3000\u200D\u2028"
                                      << "\u200E\u00A0\uFE0F\u3164";
    }
    void menusKeepACaptionToGoBackBy()
    {
        QFETCH(QString, bar);
        QFETCH(QString, submenu);
        const QString locking = m_program->filePath("Lang/Locking.lng");
        // Written as UTF-16, so that characters outside Latin-1 reach the reader intact.
        QVERIFY(writeFile(locking, testsupport::utf16File("[frmMain]\r\nForm.Caption=Locked\r\nmnuFilePop.Caption="
                                                          + bar + "\r\nAffi.Caption=" + bar + "\r\nmnuLng.Caption="
                                                          + submenu + "\r\nmnuFile(0).Caption=&New\r\n")));
        // Checks that mnuFile(0) did take its translation while the three menus kept their design
        // captions and access keys. The Alt+A and L keys must still reach the language menu.
        auto checkCaptions = [](frmMain &w) {
            QCOMPARE(w.mnuFile[0]->text(), QString("&New"));
            for (const auto &[menu, caption] : {std::pair{w.mnuFilePop, "&Fichier"}, std::pair{w.Affi, "&Affichage"},
                                                std::pair{w.mnuLng, "&Langue"}}) {
                QVERIFY(!menu->menuAction()->isSeparator());
                QCOMPARE(menu->menuAction()->text(), QString(caption));
            }
            // The access keys lead to the language menu; "&Aide" shares
            // Alt+A, which opens the two menus in turn.
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // At most two Alt+A presses, closing any open popup first, until Affichage is the menu
            // that opens. The wait's result is not needed because the loop condition checks
            // visibility.
            for (int press = 0; press < 2 && !w.Affi->isVisible(); ++press) {
                if (QWidget *open = QApplication::activePopupWidget())
                    QTest::keyClick(open, Qt::Key_Escape);
                QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
                (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000);
            }
            QVERIFY(w.Affi->isVisible());
            // L, the access key of "&Langue", opens the language submenu from the open Affichage
            // menu.
            QTest::keyClick(w.Affi, Qt::Key_L);
            QTRY_VERIFY(w.mnuLng->isVisible());
            QTest::keyClick(w.mnuLng, Qt::Key_Escape);
            QTest::keyClick(w.Affi, Qt::Key_Escape);
            QTRY_VERIFY(!w.Affi->isVisible());
        };
        auto w = std::make_unique<frmMain>();
        w->Form_Load();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(captions(w->mnuLng), (QStringList{"Francais.lng", "Locking.lng"}));
        // Item 1 is Locking.lng.
        QVERIFY(testing_menus::clickMenuItem(*w, {w->Affi, w->mnuLng}, w->MNlangueChoice[1]));
        QTRY_COMPARE(w->windowTitle(), QString("Locked"));
        checkCaptions(*w);
        // A failed QCOMPARE or QVERIFY inside the lambda only returns from the lambda, so the test
        // has to stop here.
        if (QTest::currentTestFailed())
            return;

        // The choice holds at the next start.
        w = std::make_unique<frmMain>();
        w->Form_Load();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->windowTitle(), QString("Locked"));
        checkCaptions(*w);
        if (QTest::currentTestFailed())
            return;

        // And the menus lead back.
        QVERIFY(testing_menus::clickMenuItem(*w, {w->Affi, w->mnuLng}, w->MNlangueChoice[0]));
        QTRY_COMPARE(w->windowTitle(), QString::fromUtf8(frmMain::kDesignCaption));
        QCOMPARE(platform::SettingsStore().getString("FILES", "LNG"), m_program->path() + "/Lang/Francais.lng");
        QCOMPARE(w->mnuFile[0]->text(), QString("&Nouveau"));
    }

    // A language file over its limit of 1 MiB changes no text: choosing it
    // in the menu says so once, naming the file and the limit, and the
    // window keeps its texts.
    void languageFileTooLargeIsToldOnce()
    {
        const QString huge = m_program->filePath("Lang/Huge.lng");
        // The header plus 1 << 20 spaces puts the file just over 1 MiB.
        QVERIFY(writeFile(huge, "[frmMain]\r\nForm.Caption=Huge\r\n" + QByteArray(1 << 20, ' ')));
        frmMain w;
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(captions(w.mnuLng), (QStringList{"Francais.lng", "Huge.lng"}));
        // Two message boxes are scripted. Only one may be used, so one must still be pending at
        // the end.
        testing_modal::ModalScript script;
        testing_modal::SeenMessage told, again;
        script.message(told);
        script.message(again);
        QVERIFY(testing_menus::clickMenuItem(w, {w.Affi, w.mnuLng}, w.MNlangueChoice[1]));
        QTRY_COMPARE(script.pending(), 1);
        // The warning is in French and names the file's full path and the limit, shown as plain
        // text.
        QCOMPARE(told.text, QString::fromUtf8("Le fichier « %1 » ne peut pas être lu :\nil est trop volumineux (la "
                                              "limite est de 1 Mio).")
                                .arg(m_program->path() + "/Lang/Huge.lng"));
        QCOMPARE(told.icon, QMessageBox::Warning);
        QCOMPARE(told.format, Qt::PlainText);
        QCOMPARE(w.windowTitle(), QString::fromUtf8(frmMain::kDesignCaption));
        // Once: the menu item's own work is done, and no second box came.
        QCOMPARE(captions(w.mnuLng), (QStringList{"Francais.lng", "Huge.lng"}));
        QCOMPARE(script.pending(), 1);
    }

    // The next window to load takes the stored choice; the main window is
    // the only one changed at once.
    void otherWindowsTakeTheChoiceAtTheirNextLoad()
    {
        // English.lng holds only a frmAbout section.
        QVERIFY(writeFile(m_program->filePath("Lang/English.lng"), "[frmAbout]\r\nForm.Caption=About\r\n"));
        frmMain w;
        w.Form_Load();
        dialogs::frmAbout before(&w);
        before.Form_Load();
        w.MNlangueChoice[0]->trigger();
        // The about box loaded before the choice keeps its design caption, compared without
        // surrounding blanks.
        QCOMPARE(before.windowTitle(), QString(dialogs::frmAbout::kDesignCaption).trimmed());
        dialogs::frmAbout after(&w);
        after.Form_Load();
        QCOMPARE(after.windowTitle(), QString("About"));
    }

    void choiceStoresTheFilesPath_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("removeBeforeChoosing");
        QTest::newRow("plain") << "English.lng" << false;
        QTest::newRow("ampersand") << "A&B.lng" << false;
        // A file gone since the menu was filled is still stored; nothing
        // changes on screen.
        QTest::newRow("gone meanwhile") << "English.lng" << true;
    }
    void choiceStoresTheFilesPath()
    {
        QFETCH(QString, file);
        QFETCH(bool, removeBeforeChoosing);
        const QString path = m_program->filePath("Lang/" + file);
        QVERIFY(writeFile(path, kEnglish));
        frmMain w;
        w.Form_Load();
        // The file is removed after the menu is filled, so the item still names it.
        if (removeBeforeChoosing)
            QVERIFY(QFile::remove(path));
        w.MNlangueChoice[0]->trigger();
        QCOMPARE(platform::SettingsStore().getString("FILES", "LNG"), m_program->path() + "/Lang/" + file);
        QCOMPARE(w.windowTitle(), removeBeforeChoosing ? QString::fromUtf8(frmMain::kDesignCaption)
                                                       : QString("Icon Editor"));
    }

    // With no Lang folder the first item names no file: choosing it stores
    // nothing and changes nothing.
    void designItemAloneDoesNothing()
    {
        // With no Lang folder the load writes no reference file either, and item 0 is "#".
        QVERIFY(QDir(m_program->filePath("Lang")).removeRecursively());
        frmMain w;
        w.Form_Load();
        QCOMPARE(captions(w.mnuLng), QStringList{"#"});
        w.MNlangueChoice[0]->trigger();
        QCOMPARE(platform::SettingsStore().getString("FILES", "LNG", "<none>"), QString("<none>"));
        QCOMPARE(w.windowTitle(), QString::fromUtf8(frmMain::kDesignCaption));
    }

    void menusInTheirPlaces()
    {
        frmMain w;
        w.Form_Load();
        // The language menu is the last entry of the Affichage menu.
        QCOMPARE(w.Affi->actions().last(), w.mnuLng->menuAction());
        QCOMPARE(w.mnuLng->title(), QString("&Langue"));
        QCOMPARE(captions(w.mnuHelpPop),
                 (QStringList{"&Aide", "-", "&Exemples", "-", "Velqor sur le Net", "A propos"}));
        // The object names are the keys the language files use, such as "hlp.Caption".
        QCOMPARE(names(w.mnuHelpPop), (QStringList{"hlp", "zzs", "ex", "aa", "mnuHelp(0)", "mnuHelp(1)"}));
        // No help item has a keyboard shortcut.
        for (const QAction *a : w.mnuHelpPop->actions())
            QVERIFY(a->shortcut().isEmpty());
        // The reference file written by the load carries these captions, each on a full
        // CRLF-delimited line.
        const QByteArray reference = readAll(m_program->filePath("Lang/Francais.lng"));
        for (const char *line : {"\r\nmnuLng.Caption=&Langue\r\n", "\r\nMNlangueChoice(0).Caption=#\r\n",
                                 "\r\nhlp.Caption=&Aide\r\n", "\r\nzzs.Caption=-\r\n", "\r\naa.Caption=-\r\n",
                                 "\r\nmnuHelp(0).Caption=Velqor sur le Net\r\n",
                                 "\r\nmnuHelp(1).Caption=A propos\r\n"})
            QVERIFY2(reference.contains(line), line);
    }

    void helpFileFollowsTheItemsCaption_data()
    {
        QTest::addColumn<QString>("caption"); // "" keeps the design caption
        QTest::addColumn<bool>("filesPresent");
        QTest::addColumn<QString>("opened");  // "" when nothing is opened
        // The design caption "&Aide" opens the French help file, and any other caption opens the
        // English one. The "&aide" row shows that the match is case-sensitive.
        QTest::newRow("French") << "" << true << "Help/HlpFr.chm";
        QTest::newRow("translated") << "&Help" << true << "Help/HlpEn.chm";
        QTest::newRow("case differs") << "&aide" << true << "Help/HlpEn.chm";
        // A missing help file is not handed to the desktop, and says nothing.
        QTest::newRow("missing") << "" << false << "";
    }
    void helpFileFollowsTheItemsCaption()
    {
        QFETCH(QString, caption);
        QFETCH(bool, filesPresent);
        QFETCH(QString, opened);
        if (filesPresent) {
            QVERIFY(writeFile(m_program->filePath("Help/HlpFr.chm"), "fr"));
            QVERIFY(writeFile(m_program->filePath("Help/HlpEn.chm"), "en"));
        }
        if (!caption.isEmpty()) {
            const QString lang = m_program->filePath("Lang/English.lng");
            QVERIFY(writeFile(lang, "[frmMain]\r\nhlp.Caption=" + caption.toLatin1() + "\r\n"));
            // Stored before the window is built, so that its Form_Load uses this language file.
            platform::SettingsStore().setString("FILES", "LNG", lang);
        }
        frmMain w;
        w.Form_Load();
        w.hlp->trigger();
        if (opened.isEmpty()) {
            // With the help files missing, nothing is handed to the URL opener and no message is
            // expected.
            QVERIFY(m_opened.isEmpty());
        } else {
            QCOMPARE(m_opened.size(), 1);
            QCOMPARE(m_opened.first(), QUrl::fromLocalFile(m_program->filePath(opened)));
        }
    }

    void webSiteOpensOnlyAWebAddress_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>" when missing
        QTest::addColumn<QString>("opened");
        const QString def = QString::fromLatin1(dialogs::kDefaultWebAddress);
        QTest::newRow("default") << "<none>" << def;
        QTest::newRow("own https") << "https://ours.example/" << "https://ours.example/";
        QTest::newRow("own http") << "http://ours.example/page?x=1" << "http://ours.example/page?x=1";
        // Only http and https addresses are opened. Files, programs and other schemes fall back to
        // kDefaultWebAddress.
        QTest::newRow("a file") << "file:///etc/passwd" << def;
        QTest::newRow("a program") << "/usr/bin/xterm" << def;
        QTest::newRow("another scheme") << "smb://server/share" << def;
    }
    void webSiteOpensOnlyAWebAddress()
    {
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        if (stored != "<none>")
            platform::SettingsStore().setString("WEB", "Address", stored);
        frmMain w;
        w.Form_Load();
        w.mnuHelp[0]->trigger();
        // Indexes 7 and -1 name no help item and must open nothing; m_opened therefore holds
        // exactly the one URL from item 0.
        w.mnuHelp_Click(7);
        w.mnuHelp_Click(-1);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(opened)});
    }

    void aboutBoxOverTheMainWindow()
    {
        frmMain w;
        w.Form_Load();
        testing_modal::ModalScript script;
        QWidget *owner = nullptr;
        QString total;
        // The script handler checks the modal window: it records the owner and the total memory
        // text, then closes the box with OK.
        script.then([&](QWidget *modal) {
            auto *box = qobject_cast<dialogs::frmAbout *>(modal);
            if (!box)
                return false;
            owner = box->parentWidget();
            total = box->lblTotMem->text();
            // Queued, so that the click runs once the box's modal loop is running.
            QMetaObject::invokeMethod(box, [box] { box->cmdOK->click(); }, Qt::QueuedConnection);
            return true;
        });
        w.mnuHelp[1]->trigger();
        QVERIFY(script.done());
        QCOMPARE(owner, &w);
        QCOMPARE(total, QString("1024 Mb"));
        // Once closed, the about box is no longer a child of the main window.
        QVERIFY(w.findChildren<dialogs::frmAbout *>().isEmpty());
    }

private:
    // Temporary folders for the program files and for the stored settings; init creates them, and
    // they last until the next test replaces them.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;
    // URLs handed to the URL opener stub during the test, in order.
    QList<QUrl> m_opened;
    QString m_cwd;
};

QTEST_MAIN(LanguageMenuTest)
#include "language_menu_test.moc"
