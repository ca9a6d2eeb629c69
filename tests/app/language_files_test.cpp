// The language files shipped beside the program: the English file against
// the reference file that the windows write as they load, and the English
// file chosen in the main window's language menu.

#include "app/frm_splash.h"
#include "dialogs/frm_about.h"
#include "dialogs/frm_ani.h"
#include "dialogs/frm_extract.h"
#include "dialogs/frm_import.h"
#include "dialogs/frm_print.h"
#include "dialogs/frm_save.h"
#include "editor/frm_main.h"
#include "effects/frm_duotone.h"
#include "effects/frm_earthquake.h"
#include "effects/frm_resample.h"
#include "effects/frm_text.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/settings_store.h"
#include "platform/ini/windows1252.h"
#include "platform/lang/modtrans.h"
#include "tests/dialogs/modal_helpers.h"
#include "tests/editor/menu_clicks.h"
#include "tests/temporary_program.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

using editor::frmMain;

namespace {

const QString kShippedEnglish = QStringLiteral(VG_BINARY_DIR "/Lang/English.lng");
// The French texts that the English file translates: the reference file as
// the windows wrote it when the English file was last brought up to date.
// Running this test with VG_SAVE_REFERENCE=<file> saves the reference the
// windows write now, to start the next update from.
const QString kTranslatedFrench = QStringLiteral(VG_SOURCE_DIR "/tests/fixtures/lang/Francais.lng");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Section -> key -> value, names as written. The program's own reader
// gives the values. A section or key written twice, of which the reader
// sees only the first, goes into `twice`.
using Sections = std::map<QString, std::map<QString, QString>>;

Sections sectionsOf(const QString &path, QStringList *twice = nullptr)
{
    const QByteArray bytes = readAll(path);
    const platform::IniFile ini(bytes);
    Sections out;
    QString section;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = platform::decodeWindows1252(line);
        if (text.startsWith(u'[') && text.endsWith(u']')) {
            section = text.mid(1, text.size() - 2);
            if (out.count(section) && twice)
                *twice << section;
            out[section];
        } else if (const qsizetype eq = text.indexOf(u'='); eq > 0 && !section.isEmpty()) {
            const QString key = text.left(eq);
            if (out[section].count(key) && twice)
                *twice << section + u'/' + key;
            out[section][key] = ini.value(section, key, QStringLiteral("<missing>"));
        }
    }
    return out;
}

QStringList keysOf(const Sections &sections)
{
    QStringList out;
    for (const auto &[section, keys] : sections)
        for (const auto &[key, value] : keys)
            out << section + u'/' + key;
    return out;
}

// Whether a caption has an access key: a "&" before another character;
// "&&" is a written ampersand.
bool hasAccessKey(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return true;
        ++i;
    }
    return false;
}

// The characters a caption marks as its access keys, as typed (the case
// does not count).
QString accessKeys(const QString &text)
{
    QString keys;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            keys += text[i + 1].toUpper();
        ++i;
    }
    return keys;
}

// Menus whose items share an access key: the menu bar's, and each menu's
// and submenu's own, as "<menu>: <key> in <captions>".
QStringList accessKeyClashes(const QString &menu, const QList<QAction *> &items)
{
    QStringList clashes;
    std::map<QChar, QStringList> byKey;
    for (QAction *item : items) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        for (const QChar key : accessKeys(item->text()))
            byKey[key] << item->text();
        if (item->menu())
            clashes += accessKeyClashes(item->text(), item->menu()->actions());
    }
    for (const auto &[key, captions] : byKey)
        if (captions.size() > 1)
            clashes << menu + QStringLiteral(": ") + key + QStringLiteral(" in ") + captions.join(QStringLiteral(", "));
    return clashes;
}

QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%\\d+|%[sd]|\\{\\w*\\}"));
    QStringList out;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    out.sort();
    return out;
}

} // namespace

class LanguageFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(testing_program::useTemporaryProgram(m_program, m_config));
        dialogs::frmAbout::SetMemorySource([] { return platform::MemoryStatus{10, 1ull << 30, 0}; });
        core::resetState();
        core::newDocument(core::state());
    }
    void cleanup()
    {
        lang::MODTrans::SetProgramFolder({});
        dialogs::frmAbout::SetMemorySource({});
    }

    // Every window writes its section as it loads; the English file holds
    // exactly the same keys, so a French text added or renamed without its
    // English one shows here.
    void englishHasTheKeysOfTheReference()
    {
        loadEveryWindow();
        const Sections reference = sectionsOf(reference_());
        const Sections english = sectionsOf(kShippedEnglish);
        QVERIFY2(!english.empty(), qPrintable(kShippedEnglish));

        QStringList expectedSections;
        for (const char *window : {"frmMain", "FrmSplash", "frmAbout", "frmSave", "frmExtract", "frmImport",
                                   "frmAni", "frmPrint", "frmText", "frmEarthQuake", "frmDuoTone", "frmResample"})
            expectedSections << window;
        expectedSections.sort();
        QStringList referenceSections, englishSections;
        for (const auto &[name, keys] : reference)
            referenceSections << name;
        for (const auto &[name, keys] : english)
            englishSections << name;
        QCOMPARE(referenceSections, expectedSections);
        QCOMPARE(englishSections, referenceSections);

        const QStringList referenceKeys = keysOf(reference);
        const QStringList englishKeys = keysOf(english);
        QStringList missing, extra;
        for (const QString &k : referenceKeys)
            if (!englishKeys.contains(k))
                missing << k;
        for (const QString &k : englishKeys)
            if (!referenceKeys.contains(k))
                extra << k;
        QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(", ")));
        QVERIFY2(extra.isEmpty(), qPrintable("left over: " + extra.join(", ")));
    }

    // A French text changed since the English file was brought up to date
    // needs its English one looked at again.
    void frenchTextsAreThoseTranslated()
    {
        loadEveryWindow();
        if (const QByteArray save = qgetenv("VG_SAVE_REFERENCE"); !save.isEmpty()) {
            QFile::remove(QString::fromLocal8Bit(save));
            QVERIFY(QFile::copy(reference_(), QString::fromLocal8Bit(save)));
        }
        const Sections now = sectionsOf(reference_());
        const Sections translated = sectionsOf(kTranslatedFrench);
        QVERIFY2(!translated.empty(), qPrintable(kTranslatedFrench));
        QStringList changed;
        for (const auto &[section, keys] : now)
            for (const auto &[key, text] : keys) {
                const auto s = translated.find(section);
                const bool same = s != translated.end() && s->second.count(key) && s->second.at(key) == text;
                if (!same)
                    changed << section + u'/' + key + QStringLiteral(" = \"") + text + u'"';
            }
        QVERIFY2(changed.isEmpty(), qPrintable("French texts not yet in Lang/English.lng:\n" + changed.join('\n')));
    }

    // Each English text against its French one: separators stay
    // separators, an access key stays an access key (English may add one
    // where the French has none), a caption marks at most one, on a letter
    // or digit, placeholders stay, and a text equal to the French is one
    // that reads the same in both.
    void englishTextsMatchTheirFrenchOnes()
    {
        loadEveryWindow();
        const Sections reference = sectionsOf(reference_());
        const Sections english = sectionsOf(kShippedEnglish);
        // Texts that read the same in both: numbers, names, marks, letters.
        static const QRegularExpression neutral(QString::fromUtf8(
            "^(|-|#|\\d+\\.|\\d+|&OK|Icons|Zoom|Zigzag|Portrait|Hotspot|Transparent:|Visual Studio\\.net|"
            "&Symantac|Windows Bitmap|180°|[XY]\\d?:|[BIUS]|->|<-|\\.\\.\\.|https://\\S+)$"));
        QStringList problems;
        for (const auto &[section, keys] : reference) {
            const auto found = english.find(section);
            if (found == english.end())
                continue;
            for (const auto &[key, french] : keys) {
                const auto e = found->second.find(key);
                if (e == found->second.end())
                    continue;
                const QString &text = e->second;
                const QString where = section + u'/' + key + QStringLiteral(": \"") + text + u'"';
                if (text.trimmed().isEmpty() && !french.trimmed().isEmpty())
                    problems << where + QStringLiteral(" is empty");
                if ((french == u"-") != (text == u"-"))
                    problems << where + QStringLiteral(" and \"") + french + QStringLiteral("\" differ on the separator");
                if (key.endsWith(QStringLiteral(".Caption")) && hasAccessKey(french) && !hasAccessKey(text))
                    problems << where + QStringLiteral(" and \"") + french + QStringLiteral("\" differ on the access key");
                if (const QString keys = accessKeys(text);
                    keys.size() > 1 || (keys.size() == 1 && !keys[0].isLetterOrNumber()))
                    problems << where + QStringLiteral(" marks \"") + keys + QStringLiteral("\" as its access key");
                if (placeholders(french) != placeholders(text))
                    problems << where + QStringLiteral(" and \"") + french + QStringLiteral("\" differ on placeholders");
                if (text == french && !neutral.match(french).hasMatch())
                    problems << where + QStringLiteral(" is still French");
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // In English, no two items of the menu bar, nor of one menu, share an
    // access key: the same letter in two menus is fine. The changed files
    // show the check seeing a clash.
    void englishAccessKeysUniqueInEachMenu_data()
    {
        QTest::addColumn<QByteArray>("replaced");
        QTest::addColumn<QByteArray>("by");
        QTest::addColumn<QStringList>("clashes");
        QTest::newRow("as shipped") << QByteArray() << QByteArray() << QStringList();
        QTest::newRow("two items of one menu")
            << QByteArray("mnuEdit(4).Caption=&Paste") << QByteArray("mnuEdit(4).Caption=&Clear")
            << QStringList{"&Edit: C in &Copy, &Clear"};
        QTest::newRow("two menus of the bar")
            << QByteArray("mnuEffectsPop.Caption=Effe&cts") << QByteArray("mnuEffectsPop.Caption=E&ffects")
            << QStringList{"menu bar: F in &File, E&ffects"};
        QTest::newRow("two items of a submenu")
            << QByteArray("mnuRotate(3).Caption=C&ustom...") << QByteArray("mnuRotate(3).Caption=&Custom...")
            << QStringList{"&Rotate: C in 90\xC2\xB0 &clockwise, &Custom..."};
    }
    void englishAccessKeysUniqueInEachMenu()
    {
        QFETCH(QByteArray, replaced);
        QFETCH(QByteArray, by);
        QFETCH(QStringList, clashes);
        QByteArray bytes = readAll(kShippedEnglish);
        QVERIFY(replaced.isEmpty() || bytes.contains(replaced + "\r\n"));
        bytes.replace(replaced + "\r\n", by + "\r\n");
        QFile copy(m_program->filePath("Lang/English.lng"));
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size());
        copy.close();
        frmMain w;
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        chooseLanguage(w, "English.lng");
        QCOMPARE(w.mnuFilePop->title(), QString("&File"));
        QCOMPARE(accessKeyClashes(QStringLiteral("menu bar"), w.menuBar()->actions()), clashes);
    }

    // The file as the program reads language files: Windows-1252 lines
    // ending in CRLF, each value within what a read gives back, each
    // section and key once.
    void englishFileFormat()
    {
        const QByteArray bytes = readAll(kShippedEnglish);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        // UTF-8 by mistake would read as "Ã©" and the like.
        const QString text = platform::decodeWindows1252(bytes);
        QVERIFY(!text.contains(u'\u00C3') && !text.contains(u'\u00C2'));
        QStringList twice;
        for (const auto &[section, keys] : sectionsOf(kShippedEnglish, &twice))
            for (const auto &[key, value] : keys)
                QVERIFY2(value.size() <= platform::kMaxIniValueLength, qPrintable(section + '/' + key));
        QVERIFY2(twice.isEmpty(), qPrintable("written twice: " + twice.join(", ")));
    }

    // "&Langue" lists the shipped English file; choosing it through the
    // menus turns the main window English, choosing the reference file
    // turns it back.
    void englishChosenInTheLanguageMenu()
    {
        QVERIFY(QFile::copy(kShippedEnglish, m_program->filePath("Lang/English.lng")));
        frmMain w;
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString englishPath = m_program->filePath("Lang/English.lng");
        const QString frenchPath = reference_();

        chooseLanguage(w, "English.lng");
        QCOMPARE(platform::SettingsStore().getString("FILES", "LNG"), englishPath);
        expectMainWindowIn(w, englishPath);
        if (QTest::currentTestFailed())
            return;

        chooseLanguage(w, "Francais.lng");
        QCOMPARE(platform::SettingsStore().getString("FILES", "LNG"), frenchPath);
        expectMainWindowIn(w, frenchPath);
        if (QTest::currentTestFailed())
            return;
    }

    // Once English is chosen, every window speaks it from its next load.
    void everyWindowLoadsInEnglish()
    {
        const QString english = m_program->filePath("Lang/English.lng");
        QVERIFY(QFile::copy(kShippedEnglish, english));
        platform::SettingsStore().setString("FILES", "LNG", english);
        std::map<QString, QString> titles;
        loadEveryWindow([&titles](QWidget &w) { titles[w.objectName()] = w.windowTitle(); });
        const Sections texts = sectionsOf(english);
        QCOMPARE(titles.size(), texts.size());
        for (const auto &[window, keys] : texts)
            QCOMPARE(titles[window], keys.at("Form.Caption"));
    }

    // With English chosen, the help item opens the English help.
    void englishOpensTheEnglishHelp()
    {
        QVERIFY(QFile::copy(kShippedEnglish, m_program->filePath("Lang/English.lng")));
        QVERIFY(QDir(m_program->path()).mkdir("Help"));
        for (const char *name : {"Help/HlpFr.chm", "Help/HlpEn.chm"}) {
            QFile f(m_program->filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QList<QUrl> opened;
        dialogs::SetUrlOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        platform::SettingsStore().setString("FILES", "LNG", m_program->filePath("Lang/English.lng"));
        frmMain w;
        w.Form_Load();
        w.hlp->trigger();
        dialogs::SetUrlOpener({});
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(m_program->filePath("Help/HlpEn.chm"))});
    }

private:
    QString reference_() const { return m_program->filePath("Lang/Francais.lng"); }

    // Loads every translated window once, each as the program loads it;
    // `loaded` sees each window after its load.
    void loadEveryWindow(const std::function<void(QWidget &)> &loaded = [](QWidget &) {})
    {
        frmMain main;
        {
            app::FrmSplash splash(main); // its load loads the main window
            splash.Form_Load();
            loaded(splash);
            loaded(main);
        }
        {
            dialogs::frmAbout about(&main);
            about.Form_Load();
            loaded(about);
        }
        // The save options stay loaded once made: made here, gone after.
        loaded(dialogs::frmSave::instance(main, &main));
        delete dialogs::frmSave::loaded();
        {
            dialogs::frmExtract extract(main, &main);
            extract.Form_Load();
            loaded(extract);
        }
        {
            // The import dialog speaks at its activation, once it holds a
            // picture.
            const QString picture = m_program->filePath("picture.bmp");
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QVERIFY(image.save(picture));
            dialogs::frmImport import(main, &main);
            import.Form_Load();
            testing_modal::ModalScript script;
            script.fileDialog(picture);
            import.Form_Activate();
            QVERIFY(script.done());
            QCOMPARE(import.languageSteps(), 1);
            loaded(import);
        }
        {
            dialogs::frmAni ani(main, &main);
            ani.Form_Load();
            loaded(ani);
        }
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_program->filePath("unused.pdf"));
            dialogs::frmPrint print(&main, &printer);
            print.Form_Load();
            loaded(print);
        }
        {
            effects::frmText text(main, &main);
            text.Form_Load();
            loaded(text);
        }
        {
            effects::frmEarthQuake quake(main, &main);
            quake.Form_Load();
            loaded(quake);
        }
        {
            effects::frmDuoTone duo(main, &main);
            duo.Form_Load();
            loaded(duo);
        }
        {
            effects::frmResample resample(main, &main);
            resample.Form_Load();
            loaded(resample);
        }
    }

    // Opens "&Affichage", then "&Langue", and clicks the item of the file.
    void chooseLanguage(frmMain &w, const QString &file)
    {
        QAction *item = nullptr;
        for (QAction *a : w.mnuLng->actions())
            if (a->text() == file)
                item = a;
        QVERIFY2(item, qPrintable(file));
        QVERIFY(testing_menus::clickMenuItem(w, {w.Affi, w.mnuLng}, item));
        QTRY_VERIFY(!w.Affi->isVisible());
    }

    // The main window's title, menus, frames and labels as the file gives
    // them.
    void expectMainWindowIn(frmMain &w, const QString &file)
    {
        auto text = [&file](const char *key) {
            return platform::ReadIniValue(file, QStringLiteral("frmMain"), QString::fromLatin1(key),
                                          QStringLiteral("<missing %1>").arg(key));
        };
        QCOMPARE(w.windowTitle(), text("Form.Caption"));
        QCOMPARE(w.mnuFilePop->title(), text("mnuFilePop.Caption"));
        QCOMPARE(w.mnuFile[0]->text(), text("mnuFile(0).Caption"));
        QCOMPARE(w.mnuFile[17]->text(), text("mnuFile(17).Caption"));
        QCOMPARE(w.Affi->title(), text("Affi.Caption"));
        QCOMPARE(w.mnuLng->title(), text("mnuLng.Caption"));
        QCOMPARE(w.mnuHelpPop->title(), text("mnuHelpPop.Caption"));
        QCOMPARE(w.hlp->text(), text("hlp.Caption"));
        QCOMPARE(w.ex->title(), text("ex.Caption"));
        QCOMPARE(w.exico->text(), text("exico.Caption"));
        QCOMPARE(w.excur->text(), text("excur.Caption"));
        QCOMPARE(w.mnuHelp[1]->text(), text("mnuHelp(1).Caption"));
        QCOMPARE(w.Label1->text(), text("Label1.Caption"));
        QCOMPARE(w.FramePlus1->title(), text("FramePlus1.Caption"));
        // The language items keep their file names.
        QCOMPARE(w.MNlangueChoice[0]->text(), QString("English.lng"));
    }

    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;
};

QTEST_MAIN(LanguageFilesTest)
#include "language_files_test.moc"
