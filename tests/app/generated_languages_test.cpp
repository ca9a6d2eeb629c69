// Every window of the program in language files it has never seen, made
// from the reference file's keys: texts of random lengths, long words
// without blanks, invisible characters and captions with nothing to see.
// Whatever the texts, each window lies within the screen, frame included,
// and the buttons that end it lie inside it, uncovered, and end it when
// pressed.
//
// The screen is the one the test runs on: ctest runs it at 1280 x 1024,
// 1024 x 768 and 800 x 600. VG_SAVE_SCREENS=<folder> keeps a picture of the
// screen there for each window that fails.

#include "dialogs/frm_save.h"
#include "editor/frm_main.h"
#include "platform/ini/settings_store.h"
#include "platform/ini/windows1252.h"
#include "platform/lang/modtrans.h"
#include "tests/support/program_windows.h"
#include "tests/support/utf16_file.h"
#include "tests/temporary_program.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using editor::frmMain;

namespace {

// Each window with the buttons that end it or lead on, the first of them
// the one pressed to close it.
const QList<QPair<QString, QStringList>> kWindows = {
    {"main window", {}},
    {"save icon", {"cmdOK", "cmdCancel"}},
    {"save cursor", {"cmdOK", "cmdCancel"}},
    {"extraction", {"cmdCancel", "ButtonPlus1"}},
    {"import", {"cmdImport", "cmdSelect"}},
    {"animated cursor", {"cmdCancel", "cmdCreate"}},
    {"print", {"cmdQuit", "cmdPrint"}},
    {"text", {"cmdCancel", "cmdapply"}},
    {"row shear", {"cmdOK", "cmdCancel"}},
    {"colour filter", {"cmdOK", "cmdCancel"}},
    {"resample and move", {"cmdOK", "cmdCancel"}},
    {"about", {"cmdOK"}},
    {"splash", {}},
};

constexpr int kSeeds = 10;

// Letters of every width, blanks and characters drawn as nothing.
const QString kLetters =
    QString::fromUtf8("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzWMWMwmééàçßæœÉÀΩЖШЩ");
const QString kInvisible = QString::fromUtf8("\u200B\u200C\u200D\u2060\uFEFF\u00AD\u200E\u00A0");

QString letters(QRandomGenerator &random, int count)
{
    QString word;
    for (int i = 0; i < count; ++i)
        word += kLetters[random.bounded(int(kLetters.size()))];
    return word;
}

QString words(QRandomGenerator &random, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << letters(random, random.bounded(2, 15));
    return out.join(u' ');
}

// A text of the language file as the generator draws it from the reference
// file's one.
QString drawnText(QRandomGenerator &random, const QString &text)
{
    switch (random.bounded(8)) {
    case 0: // as it was
    case 1:
        return text;
    case 2: // some words longer
        return text + u' ' + words(random, random.bounded(1, 7));
    case 3: // a long word without blanks
        return text + letters(random, random.bounded(20, 91));
    case 4: { // invisible characters anywhere in it
        QString out = text;
        for (int n = random.bounded(1, 5); n > 0; --n)
            out.insert(random.bounded(int(out.size()) + 1), kInvisible[random.bounded(int(kInvisible.size()))]);
        return out;
    }
    case 5: { // nothing to see
        QString out;
        for (int n = random.bounded(1, 4); n > 0; --n)
            out += kInvisible[random.bounded(int(kInvisible.size()))];
        return out;
    }
    default: // a text of its own, of any length
        return words(random, random.bounded(1, 13));
    }
}

// The reference file with every text changed by `change`, as a language
// file in UTF-16, which holds any character.
QByteArray everyTextChanged(const QString &reference, const std::function<QString(const QString &)> &change)
{
    QString out;
    for (QString line : reference.split(u'\n')) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            line = line.left(equals + 1) + change(line.mid(equals + 1)).left(254);
        out += line + QStringLiteral("\r\n");
    }
    return testsupport::utf16File(out);
}

QString describe(const QRect &r)
{
    return QString("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where `button` can't be seen or pressed in `window`: outside it, or
// covered by another control where it is pressed. (The design itself lays
// frames over the edges of some buttons, as the print dialog's preview
// frame over the bottom of "&Imprimer".)
QStringList buttonProblems(QWidget *window, QAbstractButton *button)
{
    QStringList problems;
    const QRect placed(button->mapTo(window, QPoint(0, 0)), button->size());
    if (!window->rect().contains(placed))
        problems << QString("%1 at %2 in a window of %3 x %4")
                        .arg(button->objectName(), describe(placed))
                        .arg(window->width())
                        .arg(window->height());
    QWidget *at = window->childAt(button->mapTo(window, button->rect().center()));
    if (at != button && !button->isAncestorOf(at))
        problems << QString("%1 covered at its middle by %2")
                        .arg(button->objectName(), at ? at->objectName() : QString("nothing"));
    return problems;
}

} // namespace

class GeneratedLanguagesTest : public QObject {
    Q_OBJECT
private slots:
    // The reference file holds every window's texts once each window has
    // opened.
    void initTestCase()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        qInfo("screen of %d x %d", screen->availableGeometry().width(), screen->availableGeometry().height());
        startProgram();
        for (const auto &entry : kWindows) {
            const QString &window = entry.first;
            std::unique_ptr<QWidget> owned;
            QWidget *shown = open(window, owned);
            QVERIFY2(shown, qPrintable(window));
            if (shown != m_main.get())
                shown->hide();
        }
        QFile reference(m_program->filePath("Lang/Francais.lng"));
        QVERIFY(reference.open(QIODevice::ReadOnly));
        m_reference = platform::decodeWindows1252(reference.readAll());
        cleanup();
    }

    void cleanup()
    {
        delete dialogs::frmSave::loaded();
        m_main.reset();
        lang::MODTrans::SetProgramFolder({});
    }

    void everyWindowFitsTheScreen_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("buttons");
        for (quint32 seed = 1; seed <= kSeeds; ++seed)
            for (const auto &[window, buttons] : kWindows)
                QTest::addRow("seed %u, %s", seed, qPrintable(window)) << seed << window << buttons;
    }
    void everyWindowFitsTheScreen()
    {
        QFETCH(quint32, seed);
        QFETCH(QString, window);
        QFETCH(QStringList, buttons);
        QRandomGenerator random(seed);
        startProgram(everyTextChanged(m_reference, [&random](const QString &text) { return drawnText(random, text); }));
        std::unique_ptr<QWidget> owned;
        QWidget *shown = open(window, owned);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));

        QStringList problems;
        const QRect screen = shown->screen()->availableGeometry();
        if (!screen.contains(shown->frameGeometry()))
            problems << QString("the window at %1 on a screen of %2")
                            .arg(describe(shown->frameGeometry()), describe(screen));
        QList<QAbstractButton *> found;
        for (const QString &name : buttons) {
            auto *button = shown->findChild<QAbstractButton *>(name);
            QVERIFY2(button && button->isVisible(), qPrintable(name));
            found << button;
            problems << buttonProblems(shown, button);
        }
        if (!problems.isEmpty()) {
            if (const QString folder = qEnvironmentVariable("VG_SAVE_SCREENS"); !folder.isEmpty()) {
                QString name = QString("generated-%1x%2-%3.png")
                                   .arg(screen.width())
                                   .arg(screen.height())
                                   .arg(QTest::currentDataTag())
                                   .toLower();
                name.replace(QRegularExpression("[^a-z0-9.-]+"), "-");
                // The screen as the user sees it: the window where it lies,
                // its frame in red, what lies past the screen cut off.
                QPixmap seen(screen.size());
                seen.fill(Qt::darkGray);
                QPainter painter(&seen);
                painter.drawPixmap(shown->geometry().topLeft() - screen.topLeft(), shown->grab());
                painter.setPen(Qt::red);
                painter.drawRect(shown->frameGeometry().translated(-screen.topLeft()).adjusted(0, 0, -1, -1));
                painter.end();
                seen.save(QDir(folder).filePath(name));
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        if (found.isEmpty())
            return;
        QTest::mouseClick(found.first(), Qt::LeftButton, {}, found.first()->rect().center());
        QTRY_VERIFY(!shown->isVisible());
    }

    // The effect dialogs' buttons show an icon beside their caption: with
    // every text 27 letters longer, each caption is shown whole and the
    // icon, the style's gap and the caption all lie inside the button.
    void buttonsHoldTheirIconAndWholeCaption_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("row shear") << "row shear";
        QTest::newRow("colour filter") << "colour filter";
    }
    void buttonsHoldTheirIconAndWholeCaption()
    {
        QFETCH(QString, window);
        const QString longer = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        startProgram(everyTextChanged(m_reference, [&longer](const QString &text) {
            return text == "-" ? text : text + longer;
        }));
        std::unique_ptr<QWidget> owned;
        QWidget *shown = open(window, owned);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        for (const auto &[name, design] : {std::pair{"cmdOK", "&OK"}, std::pair{"cmdCancel", "&Annuler"}}) {
            auto *button = shown->findChild<QToolButton *>(name);
            QVERIFY(button);
            QCOMPARE(button->text(), design + longer);
            QVERIFY(!button->icon().isNull());
            QStyleOptionToolButton opt;
            opt.initFrom(button);
            const int fw = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, button);
            const QRect room = button->rect().adjusted(fw, fw, -fw, -fw);
            const QSize icon = button->icon().actualSize(room.size().boundedTo(button->iconSize()));
            // The style puts 4 px between the icon and the text.
            const QString caption = QString(button->text()).remove(u'&');
            const int needed = icon.width() + 4 + button->fontMetrics().horizontalAdvance(caption);
            QVERIFY2(needed <= room.width(), qPrintable(QString("%1: icon, gap and caption %2 px in %3 px")
                                                            .arg(name)
                                                            .arg(needed)
                                                            .arg(room.width())));
        }
        shown->hide();
    }

private:
    // Starts the program anew in its own folders, in the language file
    // `language` when there is one.
    void startProgram(const QByteArray &language = {})
    {
        cleanup();
        QVERIFY(testing_program::useTemporaryProgram(m_program, m_config));
        m_home = std::make_unique<QTemporaryDir>();
        if (!language.isEmpty()) {
            QFile file(m_program->filePath("Lang/Generated.lng"));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(language) == language.size());
            file.close();
            platform::SettingsStore().setString("FILES", "LNG", file.fileName());
        }
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->show();
    }

    QWidget *open(const QString &name, std::unique_ptr<QWidget> &owned)
    {
        return testsupport::openWindow(name, *m_main, QDir(m_home->path()), m_printer, owned);
    }

    QString m_reference;
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<frmMain> m_main;
};

QTEST_MAIN(GeneratedLanguagesTest)
#include "generated_languages_test.moc"
