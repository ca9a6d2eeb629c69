/*
 * Tests the MODTrans language step against a fake main window whose controls are registered in a
 * FormTexts. LanguageStep writes the window's design texts into the reference file
 * Lang/Francais.lng in the program folder. It then applies the language file stored under
 * FILES/LNG, falling back to the reference when no choice is stored. init gives each test a fresh
 * program folder and config home and clears MODTrans::LangFile. The cases cover the exact bytes of
 * the reference file, other sections kept, partial and case-insensitive files, key forms that must
 * match, markup shown as text, dropped control and direction characters, unreadable choices,
 * repeated steps, line breaks and a missing Lang folder.
 */
#include "platform/lang/modtrans.h"
#include "platform/ini/settings_store.h"
#include "tests/support/utf16_file.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using lang::FormTexts;
using lang::TextKind;
namespace MODTrans = lang::MODTrans;

namespace {

// A main window with one control of each kind the engine handles.
class FakeMain : public QMainWindow {
public:
    // The label text can be given so a test can start from a design text holding line breaks.
    explicit FakeMain(const QString &labelText = u"Taille :"_s)
    {
        mnuFilePop = menuBar()->addMenu(u"&Fichier"_s);
        mnuFile0 = mnuFilePop->addAction(u"&Nouveau"_s);
        // The separator is registered at index 9 and appears in the file as
        // "mnuFile(9).Caption=-".
        mnuFile9 = mnuFilePop->addSeparator();
        auto *central = new QWidget(this);
        setCentralWidget(central);
        Label1 = new QLabel(labelText, central);
        cmdOK = new QPushButton(u"&Valider"_s, central);
        cmdOK->setToolTip(u"Valide le choix"_s);
        picIcon = new QWidget(central);
        picIcon->setToolTip(u"Zone de dessin"_s);

        // An index of 0 or more gives a key such as "mnuFile(0)", and -1 gives the bare name.
        // TextKind::Label writes only Caption and TextKind::ToolTip only ToolTipText. The default
        // kind writes both for the button, and only Caption for the menu and its items.
        texts.add(mnuFilePop, u"mnuFilePop"_s);
        texts.add(mnuFile0, u"mnuFile"_s, 0);
        texts.add(mnuFile9, u"mnuFile"_s, 9);
        texts.add(Label1, u"Label1"_s, -1, TextKind::Label);
        texts.add(cmdOK, u"cmdOK"_s);
        texts.add(picIcon, u"picIcon"_s, -1, TextKind::ToolTip);
    }

    QMenu *mnuFilePop;
    QAction *mnuFile0;
    QAction *mnuFile9;
    QLabel *Label1;
    QPushButton *cmdOK;
    QWidget *picIcon;
    // Declared once the window has its name and design caption.
    FormTexts texts{designed(this)};

private:
    // Runs in texts' initializer, before the constructor body. The object name, which gives the
    // section [frmMain], and the title, which gives Form.Caption, are therefore set before
    // FormTexts is built, and the controls are added afterwards.
    static QWidget *designed(QWidget *w)
    {
        w->setObjectName(u"frmMain"_s);
        w->setWindowTitle(u"Velqor Glyphsmith 2.4 - Création professionnelle d'icones"_s);
        return w;
    }
};

// The exact bytes the first start must write, with CRLF line ends and the accented letter as the
// single byte 0xE9. The literal is split after that escape because a hex escape would otherwise
// swallow the following 'a'.
const QByteArray kFrench = "[frmMain]\r\n"
                           "Form.Caption=Velqor Glyphsmith 2.4 - Cr\xE9" "ation professionnelle d'icones\r\n"
                           "mnuFilePop.Caption=&Fichier\r\n"
                           "mnuFile(0).Caption=&Nouveau\r\n"
                           "mnuFile(9).Caption=-\r\n"
                           "Label1.Caption=Taille :\r\n"
                           "cmdOK.Caption=&Valider\r\n"
                           "cmdOK.ToolTipText=Valide le choix\r\n"
                           "picIcon.ToolTipText=Zone de dessin\r\n";

// There is no mnuFile(9) key here, so the separator keeps its design text.
const QByteArray kEnglish = "[frmMain]\r\n"
                            "Form.Caption=Icon Editor\r\n"
                            "mnuFilePop.Caption=&File\r\n"
                            "mnuFile(0).Caption=&New\r\n"
                            "Label1.Caption=Size:\r\n"
                            "cmdOK.Caption=&OK\r\n"
                            "cmdOK.ToolTipText=Accept\r\n"
                            "picIcon.ToolTipText=Canvas\r\n";

// What the user reads in a tool tip.
QString shown(const QString &toolTip)
{
    // Tool tips may be rich text, so they are turned into the plain text a user would see before
    // comparing.
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument doc;
    doc.setHtml(toolTip);
    return doc.toPlainText();
}

struct Texts {
    QString caption, file, item0, label, button, buttonTip, iconTip;
    // Only this field defaults, so every other field must be given.
    bool separator = true;
};

Texts textsOf(const FakeMain &w)
{
    // The values are listed in the order of Texts' fields, which is how the brace initialization
    // assigns them.
    return {w.windowTitle(),  w.mnuFilePop->title(),     w.mnuFile0->text(),
            w.Label1->text(), w.cmdOK->text(),           shown(w.cmdOK->toolTip()),
            shown(w.picIcon->toolTip()), w.mnuFile9->isSeparator()};
}

const Texts kFrenchTexts{u"Velqor Glyphsmith 2.4 - Création professionnelle d'icones"_s,
                         u"&Fichier"_s, u"&Nouveau"_s, u"Taille :"_s, u"&Valider"_s,
                         u"Valide le choix"_s, u"Zone de dessin"_s, true};

} // namespace

// QTest::addColumn and QFETCH need Texts registered as a metatype.
Q_DECLARE_METATYPE(Texts)

class ModTransTest : public QObject {
    Q_OBJECT

private:
    // Held through pointers so init can replace both folders before each test, deleting the
    // previous ones.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;

    QString reference() const { return m_program->filePath(u"Lang/Francais.lng"_s); }

    QString writeLanguageFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_program->filePath(u"Lang/"_s + name);
        QFile f(path);
        // A short write also aborts the run, so no test starts from a half-written language file.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        // A missing file reads as "<missing>", which cannot equal any expected contents.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void choose(const QString &languageFile)
    {
        // LanguageStep reads the choice from this same key.
        platform::SettingsStore().setString(u"FILES"_s, u"LNG"_s, languageFile);
    }

    static void compare(const Texts &actual, const Texts &expected)
    {
        QCOMPARE(actual.caption, expected.caption);
        QCOMPARE(actual.file, expected.file);
        QCOMPARE(actual.item0, expected.item0);
        QCOMPARE(actual.label, expected.label);
        QCOMPARE(actual.button, expected.button);
        QCOMPARE(actual.buttonTip, expected.buttonTip);
        QCOMPARE(actual.iconTip, expected.iconTip);
        QCOMPARE(actual.separator, expected.separator);
    }

private slots:
    // QtTest runs init before each test function. The previous LangFile is cleared so no test
    // inherits the choice of an earlier one.
    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        m_config = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_program->path()).mkdir(u"Lang"_s));
        MODTrans::SetProgramFolder(m_program->path());
        platform::SettingsStore::useConfigHome(m_config->path());
        MODTrans::LangFile.clear();
    }

    // With no choice stored, the reference file is written and applied.
    void firstStartWritesTheReferenceFile()
    {
        FakeMain w;
        MODTrans::LanguageStep(w.texts);
        const QByteArray bytes = readFile(reference());
        QCOMPARE(bytes, kFrench);
        // Menu titles and menu items get no ToolTipText key.
        QVERIFY(!bytes.contains("mnuFile(0).ToolTipText"));
        QVERIFY(!bytes.contains("mnuFilePop.ToolTipText"));
        QCOMPARE(MODTrans::LangFile, reference());
        compare(textsOf(w), kFrenchTexts);
    }

    // Other windows' sections and keys of controls that no longer exist stay.
    void secondStartLeavesTheFileByteIdentical()
    {
        // Another window's section, with an empty caption and a blank line, and a stale key in
        // [frmMain].
        const QByteArray before = "[FrmSplash]\r\nForm.Caption=\r\n\r\n"
                                  "[frmMain]\r\nOld.Caption=x\r\n";
        writeLanguageFile(u"Francais.lng"_s, before);
        {
            FakeMain w;
            MODTrans::LanguageStep(w.texts);
        }
        const QByteArray first = readFile(reference());
        QVERIFY(first.startsWith(before));
        // sizeof counts the literal's NUL, hence the -1. Dropping the header leaves kFrench's
        // keys, which must be appended inside the existing [frmMain] after Old.Caption.
        QVERIFY(first.endsWith(kFrench.mid(sizeof("[frmMain]\r\n") - 1)));
        FakeMain again;
        MODTrans::LanguageStep(again.texts);
        // A second start with the same window must not change a single byte.
        QCOMPARE(readFile(reference()), first);
    }

    void chosenFileTranslatesOnlyWhatItHolds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Texts>("expected");

        Texts caption = kFrenchTexts;
        caption.caption = u"Icon Editor"_s;
        QTest::newRow("caption only") << QByteArray("[frmMain]\r\nForm.Caption=Icon Editor\r\n") << caption;
        // Section and key names match in any case.
        QTest::newRow("names in any case")
            << QByteArray("[FRMMAIN]\r\nform.caption=Icon Editor\r\n") << caption;

        Texts item = caption;
        item.item0 = u"&New"_s;
        QTest::newRow("caption and first item")
            << QByteArray("[frmMain]\r\nForm.Caption=Icon Editor\r\nmnuFile(0).Caption=&New\r\n")
            << item;
        // An indexed control under a bare key, a bare control with an index, and ToolTipText for a
        // menu item are each ignored.
        QTest::newRow("key forms must match")
            << QByteArray("[frmMain]\r\nmnuFile.Caption=X\r\nLabel1(0).Caption=Y\r\n"
                          "cmdOK(0).ToolTipText=Z\r\nmnuFile(0).ToolTipText=T\r\n")
            << kFrenchTexts;
        QTest::newRow("another window's section")
            << QByteArray("[frmAbout]\r\nForm.Caption=About\r\n") << kFrenchTexts;
        QTest::newRow("separator stays a separator")
            << QByteArray("[frmMain]\r\nmnuFile(9).Caption=-\r\n") << kFrenchTexts;

        Texts all{u"Icon Editor"_s, u"&File"_s, u"&New"_s, u"Size:"_s, u"&OK"_s, u"Accept"_s,
                  u"Canvas"_s, true};
        QTest::newRow("whole window") << kEnglish << all;

        // Markup in a language file is shown as it is written.
        Texts markup = kFrenchTexts;
        // Expected as the literal text, which needs the label in plain-text format (checked below)
        // and the tool tip escaped so that shown() gives it back unchanged.
        markup.label = u"<b>Taille</b>"_s;
        markup.buttonTip = u"<img src=\"x.png\"> & <b>OK</b>"_s;
        QTest::newRow("markup shown as text")
            << QByteArray("[frmMain]\r\nLabel1.Caption=<b>Taille</b>\r\n"
                          "cmdOK.ToolTipText=<img src=\"x.png\"> & <b>OK</b>\r\n")
            << markup;

        // Control characters are dropped from captions; a tab stays.
        Texts controls = kFrenchTexts;
        controls.caption = u"Icon Editor"_s;
        controls.item0 = u"&New"_s;
        // The tab stays; 0x0B and 0x07 are dropped. Above, "\x08" is split from "ew" because 'e'
        // is a hex digit.
        controls.label = u"Size:\tpoints"_s;
        controls.button = u"&OK"_s;
        QTest::newRow("control characters dropped")
            << QByteArray("[frmMain]\r\nForm.Caption=Icon\x01 Ed\x1Bitor\x1F\r\n"
                          "mnuFile(0).Caption=&N\x08" "ew\r\nLabel1.Caption=Size:\tpoi\x0Bnts\x07\r\n"
                          "cmdOK.Caption=\x0C&O\x0EK\r\n")
            << controls;

        // Direction embeddings, overrides and isolates are dropped from
        // captions: they would show a caption reversed. The marks that
        // only set a direction, and the characters either side of each
        // dropped range, stay.
        Texts bidi = kFrenchTexts;
        bidi.caption = u"Icon Editor"_s;
        // The file's U+202A–U+202E and U+2066–U+2069 are gone from these texts, while U+200F,
        // U+2029, U+202F, U+2065 and U+206A remain.
        bidi.item0 = u"&New\u200F"_s;
        bidi.label = u"Size:\u2029\u202F\u2065\u206A"_s;
        bidi.button = u"&OK"_s;
        QTest::newRow("direction controls dropped")
            << testsupport::utf16File(u"[frmMain]\r\nForm.Caption=\u202EIcon \u202AEdi\u202Ctor\u202B\u202D\r\n"
                         "mnuFile(0).Caption=\u2066&N\u2067e\u2068w\u2069\u200F\r\n"
                         "Label1.Caption=Size:\u2029\u202F\u2065\u206A\r\ncmdOK.Caption=\u202E&OK\r\n"_s)
            << bidi;
    }

    void chosenFileTranslatesOnlyWhatItHolds()
    {
        QFETCH(QByteArray, file);
        QFETCH(Texts, expected);
        const QString path = writeLanguageFile(u"English.lng"_s, file);
        choose(path);
        FakeMain w;
        MODTrans::LanguageStep(w.texts);
        compare(textsOf(w), expected);
        QCOMPARE(w.Label1->textFormat(), Qt::PlainText);
        QCOMPARE(MODTrans::LangFile, path);
        // The reference file keeps the design texts even though the window now shows the chosen
        // file's texts.
        QCOMPARE(readFile(reference()), kFrench);
    }

    // The stored choice is untrusted: whatever cannot be read as a language
    // file leaves the built-in texts, and the step does not hang on it.
    void unreadableChoiceStartsInFrench_data()
    {
        // An endless device, a folder, a missing file, a file past the size limit and an empty
        // choice.
        QTest::addColumn<QString>("choice");
        QTest::newRow("device") << u"/dev/zero"_s;
        QTest::newRow("folder") << u"<program>/Lang"_s;
        QTest::newRow("missing file") << u"<program>/Lang/Deutsch.lng"_s;
        QTest::newRow("over 1 MiB") << u"<program>/Lang/Huge.lng"_s;
        QTest::newRow("empty") << QString();
    }

    void unreadableChoiceStartsInFrench()
    {
        QFETCH(QString, choice);
        // The placeholder keeps the rows independent of the temporary path.
        choice.replace(u"<program>"_s, m_program->path());
        // kMaxIniFileBytes of ';' on top of kEnglish makes the file exceed the limit by kEnglish's
        // size. It is written for every row, but only one row chooses it.
        writeLanguageFile(u"Huge.lng"_s, kEnglish + QByteArray(platform::kMaxIniFileBytes, ';'));
        choose(choice);
        FakeMain w;
        MODTrans::LanguageStep(w.texts);
        compare(textsOf(w), kFrenchTexts);
        // The choice is kept in LangFile even when it could not be read.
        QCOMPARE(MODTrans::LangFile, choice);
        QCOMPARE(readFile(reference()), kFrench);
    }

    // The import dialog runs its step at every activation: once translated,
    // it must still write its French texts.
    void againAfterTranslationWritesDesignTexts()
    {
        choose(writeLanguageFile(u"English.lng"_s, kEnglish));
        FakeMain w;
        MODTrans::LanguageStep(w.texts);
        QCOMPARE(w.windowTitle(), u"Icon Editor"_s);
        // The window now shows English, yet the step must still write the French design texts.
        MODTrans::LanguageStep(w.texts);
        QCOMPARE(readFile(reference()), kFrench);

        // Back to French through the language menu's path.
        MODTrans::LoadFormTexts(w.texts, reference());
        compare(textsOf(w), kFrenchTexts);
        QCOMPARE(MODTrans::LangFile, reference());
    }

    // A text holding line breaks cannot break the file into extra lines.
    void lineBreaksWrittenAsBlanks()
    {
        // Each CR and each LF becomes one blank, so "\r\n" turns into two: "Taille\r\nen
        // points\n:" becomes "Taille  en points :".
        FakeMain w(u"Taille\r\nen points\n:"_s);
        MODTrans::LanguageStep(w.texts);
        const QByteArray bytes = readFile(reference());
        QVERIFY(bytes.contains("\r\nLabel1.Caption=Taille  en points :\r\ncmdOK.Caption="));
        // The same number of line ends as kFrench shows that no text added lines.
        QCOMPARE(bytes.count('\n'), kFrench.count('\n'));
        // The label itself also shows the text with blanks in place of the breaks.
        QCOMPARE(w.Label1->text(), u"Taille  en points :"_s);
    }

    // Without its Lang folder the program writes nothing and still applies
    // the chosen file.
    void missingLangFolderIsNotCreated()
    {
        // The chosen file lives in the config home, because the Lang folder is removed below.
        const QString english = m_config->filePath(u"English.lng"_s);
        QFile f(english);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kEnglish);
        f.close();
        QVERIFY(QDir(m_program->filePath(u"Lang"_s)).removeRecursively());
        choose(english);
        FakeMain w;
        MODTrans::LanguageStep(w.texts);
        QVERIFY(!QFileInfo::exists(m_program->filePath(u"Lang"_s)));
        QCOMPARE(w.windowTitle(), u"Icon Editor"_s);
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_MAIN(ModTransTest)
#include "modtrans_test.moc"
