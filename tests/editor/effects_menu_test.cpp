// The effects menu: its items and submenus, which of them take the undo
// copy, which work inside the selection and which on the whole picture,
// the question boxes, and what each transform leaves in the picture.

#include "platform/lang/modtrans.h"
#include "core/rotation.h"
#include "core/transforms.h"
#include "editor/colour_model.h"
#include "editor/frm_main.h"
#include "dialogs/frm_import.h"
#include "effects/frm_earthquake.h"
#include "platform/ini/settings_store.h"
#include "../dialogs/modal_helpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using editor::frmMain;
using platform::Colour;
using platform::kBlack;
using platform::kWhite;
using platform::rgb;
using testing_modal::ModalScript;
using namespace platform::gdi;

namespace {

// Every pixel its own colour, none white or black.
Colour cellColour(int x, int y)
{
    // Red and green are x*8+1 and y*8+1, so over the painted 0..31 range each runs 1..249 and
    // never reaches 0 or 255; blue is fixed at 60. For example, (10, 10) gives rgb(81, 81, 60).
    // Every (x, y) therefore has a distinct colour, and a test can tell which cell a pixel came
    // from.
    return rgb(std::uint8_t(x * 8 + 1), std::uint8_t(y * 8 + 1), 60);
}

// The selection the table's items meet: not centred and not square, so
// turns and mirrors of the whole picture show outside it.
const QRect kSel(8, 6, 12, 18);
// The right colour, set in init(). Its blue of 3 differs from the 60 in every cellColour, so a
// pixel filled or replaced with it can never be mistaken for an untouched cell.
const Colour kRight = rgb(1, 2, 3);

// Writes the 32×32 pattern through the shared state's document surface. Every test reads only this
// square, so whatever lies beyond it plays no part.
void paintPicture()
{
    Surface &doc = core::state().Document.hDC;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(doc, x, y, cellColour(x, y));
}

// SelX2 and SelY2 are one past the last cell. kSel (8, 6, 12, 18) becomes SelX1=8, SelY1=6,
// SelX2=20, SelY2=24. That covers exactly the cells QRect::contains accepts, x 8..19 and y 6..23,
// which is what the effects() test checks against.
void select(const QRect &cells)
{
    auto &s = core::state();
    s.HasSel = true;
    s.SelX1 = cells.left();
    s.SelY1 = cells.top();
    s.SelX2 = cells.left() + cells.width();
    s.SelY2 = cells.top() + cells.height();
}

// QImage::copy() makes a deep copy, so later drawing on the surface cannot alter a snapshot taken
// before an item runs.
QImage snapshot(const Surface &s)
{
    return s.constImage().copy();
}

Colour pixelOf(const QImage &img, int x, int y)
{
    // Keeps only the low 24 bits of the converted pixel, so the result compares equal to values
    // built with rgb() and returned by getPixel.
    return platform::fromQRgb(img.pixel(x, y)) & 0x00FFFFFFu;
}

// Answers the question box: types `text` and presses OK, or Cancel when
// `text` is null. Records what the box showed.
struct QuestionSeen {
    // The window title shown by the box.
    QString title;
    // The label text, which is the question's prompt.
    QString prompt;
    // The text value when the box came up, read before the queued answer is typed, so it holds the
    // box's default answer.
    QString answer;
};
// The step returns false for any widget that is not a QInputDialog, and true once it has taken the
// box. The answer is posted with a queued call, so it runs inside the box's own event loop after
// the box is shown. A null QString rejects the box, while an empty but non-null one is accepted
// with empty text, as the "empty" row of customAngle relies on.
void answerQuestion(ModalScript &script, const QString &text, QuestionSeen *seen = nullptr)
{
    script.then([=](QWidget *w) {
        auto *box = qobject_cast<QInputDialog *>(w);
        if (!box)
            return false;
        if (seen)
            *seen = {box->windowTitle(), box->labelText(), box->textValue()};
        // The QPointer turns the queued lambda into a no-op if the box has already been destroyed
        // when it runs.
        QPointer<QInputDialog> guard(box);
        QMetaObject::invokeMethod(box, [guard, text] {
            if (!guard)
                return;
            if (text.isNull()) {
                guard->reject();
                return;
            }
            guard->setTextValue(text);
            guard->accept();
        }, Qt::QueuedConnection);
        return true;
    });
}

// An effect dialog: `look` sees it as shown, then OK or Cancel.
void answerEffectDialog(ModalScript &script, bool ok, std::function<void(QDialog &)> look = {})
{
    // Only a QDialog that has a child button named "cmdOK" is taken. `look` runs before the queued
    // click, so it can both read the design values and edit fields that the OK handler will then
    // read.
    script.then([=](QWidget *w) {
        auto *dlg = qobject_cast<QDialog *>(w);
        if (!dlg || !dlg->findChild<QAbstractButton *>("cmdOK"))
            return false;
        if (look)
            look(*dlg);
        QPointer<QDialog> guard(dlg);
        QMetaObject::invokeMethod(dlg, [guard, ok] {
            if (guard)
                guard->findChild<QAbstractButton *>(ok ? "cmdOK" : "cmdCancel")->click();
        }, Qt::QueuedConnection);
        return true;
    });
}

// The area column's meaning. Selection: no pixel outside kSel may change. Whole: some pixel
// outside must change. Dialog: the outside is not checked.
enum class Area { Selection, Whole, Dialog };

} // namespace

// Drives a real frmMain and its menu actions, with ModalScript answering each modal box the item
// opens, then checks the shared core::state(): the document surface, hdcBackup, CanUndo, HasSel
// and Modified.
class EffectsMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Both temporary folders must exist before they become the program folder and the config
        // home.
        QVERIFY(m_program.isValid() && m_config.isValid());
        lang::MODTrans::SetProgramFolder(m_program.path());
        platform::SettingsStore::useConfigHome(m_config.path());
        // Creates a Lang folder under the program folder.
        QDir(m_program.path()).mkpath("Lang");
        // A picture to import.
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(QColor(10, 120, 200));
        // A 40×40 BMP of one colour, for the "Importer image" rows.
        m_picture = m_program.filePath("picture.bmp");
        QVERIFY(picture.save(m_picture));
    }
    // Clears the program folder so that it does not point at the temporary folder once the tests
    // end.
    void cleanupTestCase() { lang::MODTrans::SetProgramFolder({}); }

    // Each test gets a new window. Form_Load runs before show(), and the known pattern is painted
    // only after both, so every test starts from the cellColour picture with kRight as the right
    // colour.
    void init()
    {
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        paintPicture();
        m_window->Colours->setRight(kRight);
    }
    // Destroys the window after each test.
    void cleanup() { m_window.reset(); }

    // Maps a design array name to the window's action array. An unknown name, or an index outside
    // the array, gives nullptr. menuLayout checks for that; the other tests trigger the result
    // directly.
    QAction *item(const QString &array, int index)
    {
        frmMain &w = *m_window;
        auto pick = [index](auto &actions) -> QAction * {
            return index >= 0 && index < int(actions.size()) ? actions[std::size_t(index)] : nullptr;
        };
        if (array == "mnuEffects")
            return pick(w.mnuEffects);
        if (array == "mnuFlip")
            return pick(w.mnuFlip);
        if (array == "mnuRotate")
            return pick(w.mnuRotate);
        if (array == "mnuConvert")
            return pick(w.mnuConvert);
        if (array == "mnuEdit")
            return pick(w.mnuEdit);
        if (array == "mnuspecial")
            return pick(w.mnuspecial);
        return nullptr;
    }

    // Triggers the item with the answers queued, and waits for them to be
    // used.
    void run(QAction *action, ModalScript &script)
    {
        // A modal box runs a nested event loop inside trigger(), so by the time trigger() returns,
        // every queued answer should have been used. done() then reports whether every step found
        // its box.
        action->trigger();
        QVERIFY2(script.done(), "a question or dialog expected was not shown");
    }

    // The parent column uses the form "mnuEffects(n)". Submenu is true only for items 1, 2 and 7
    // ("Miroire", "Rotation", "Convertir en"), which hold the mnuFlip, mnuRotate and mnuConvert
    // arrays.
    void menuLayout_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("submenu");
        const QString top = "mnuEffectsPop";
        const char *effects[] = {"Taille",   "Miroire",           "Rotation",     "Inverser", "Tirage",
                                 "Nocturne", "Remplacer couleur", "Convertir en", "Pixelage", "Zigzag"};
        for (int i = 0; i < 10; ++i)
            QTest::addRow("mnuEffects(%d)", i)
                << "mnuEffects" << i << QString::fromUtf8(effects[i]) << top << (i == 1 || i == 2 || i == 7);
        QTest::newRow("mnuFlip(0)") << "mnuFlip" << 0 << "Horizontale" << "mnuEffects(1)" << false;
        QTest::newRow("mnuFlip(1)") << "mnuFlip" << 1 << "Verticale" << "mnuEffects(1)" << false;
        QTest::newRow("mnuRotate(0)") << "mnuRotate" << 0 << QString::fromUtf8("90° horloge") << "mnuEffects(2)" << false;
        QTest::newRow("mnuRotate(1)") << "mnuRotate" << 1 << QString::fromUtf8("90° Contre horloge") << "mnuEffects(2)"
                                      << false;
        QTest::newRow("mnuRotate(2)") << "mnuRotate" << 2 << QString::fromUtf8("180°") << "mnuEffects(2)" << false;
        QTest::newRow("mnuRotate(3)") << "mnuRotate" << 3 << "Personnaliser..." << "mnuEffects(2)" << false;
        QTest::newRow("mnuConvert(0)") << "mnuConvert" << 0 << "Noir/Blanc (1bit)" << "mnuEffects(7)" << false;
        QTest::newRow("mnuConvert(1)") << "mnuConvert" << 1 << "16 Couleurs (4bit)" << "mnuEffects(7)" << false;
        QTest::newRow("mnuConvert(2)") << "mnuConvert" << 2 << "256 Couleurs (8bit)" << "mnuEffects(7)" << false;
    }
    // Each item in its place under its design name, enabled, without a
    // shortcut; the fifth top-level menu holds them.
    void menuLayout()
    {
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, parent);
        QFETCH(bool, submenu);
        frmMain &w = *m_window;
        QCOMPARE(w.mnuEffectsPop->title(), QString("E&ffets"));
        // value(4) gives a null pointer when the bar has fewer than five menus, so the comparison
        // fails instead of reading out of range.
        QCOMPARE(w.menuBar()->actions().value(4), w.mnuEffectsPop->menuAction());
        QAction *action = item(array, index);
        QVERIFY(action);
        QCOMPARE(action->objectName(), QString("%1(%2)").arg(array).arg(index));
        QCOMPARE(action->text(), caption);
        QVERIFY(action->shortcut().isEmpty());
        QVERIFY(action->isEnabled());
        QCOMPARE(action->menu() != nullptr, submenu);
        // "mnuEffects(" is 11 characters long, so mid(11, 1) is the index digit: "mnuEffects(7)"
        // gives 7. This only works for single-digit parents.
        QMenu *holder = parent == "mnuEffectsPop" ? w.mnuEffectsPop : item("mnuEffects", parent.mid(11, 1).toInt())->menu();
        QVERIFY(holder);
        // Each action's position in its menu must equal its index in the array.
        QCOMPARE(holder->actions().value(index), action);
    }

    void effects_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("answer"); // a question's answer, "ok" for a dialog
        QTest::addColumn<bool>("undo");
        QTest::addColumn<int>("area");
        // The area column holds ints; an enum class column would need a registered metatype.
        const int sel = int(Area::Selection), whole = int(Area::Whole), dialog = int(Area::Dialog);
        QTest::newRow("Taille") << "mnuEffects" << 0 << "ok" << true << dialog;
        QTest::newRow("Horizontale") << "mnuFlip" << 0 << QString() << true << whole;
        QTest::newRow("Verticale") << "mnuFlip" << 1 << QString() << true << whole;
        QTest::newRow("90 horloge") << "mnuRotate" << 0 << QString() << true << whole;
        QTest::newRow("90 Contre horloge") << "mnuRotate" << 1 << QString() << true << whole;
        QTest::newRow("180") << "mnuRotate" << 2 << QString() << true << whole;
        QTest::newRow("Personnaliser 45") << "mnuRotate" << 3 << "45" << true << whole;
        QTest::newRow("Inverser") << "mnuEffects" << 3 << QString() << true << sel;
        QTest::newRow("Tirage") << "mnuEffects" << 4 << "ok" << true << sel;
        QTest::newRow("Nocturne") << "mnuEffects" << 5 << "ok" << true << sel;
        QTest::newRow("Remplacer couleur") << "mnuEffects" << 6 << QString() << true << sel;
        QTest::newRow("Noir/Blanc") << "mnuConvert" << 0 << QString() << true << whole;
        QTest::newRow("16 Couleurs") << "mnuConvert" << 1 << QString() << true << whole;
        QTest::newRow("256 Couleurs") << "mnuConvert" << 2 << QString() << true << whole;
        QTest::newRow("Pixelage 4") << "mnuEffects" << 8 << "4" << true << whole;
        QTest::newRow("Zigzag") << "mnuEffects" << 9 << QString() << true << sel;
    }
    // With a selection and either state of the modified flag: the undo copy
    // holds the picture from before, the item changes the selection only or
    // the picture outside it too, the picture is marked modified, and only
    // the dialogs drop the selection.
    void effects()
    {
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(QString, answer);
        QFETCH(bool, undo);
        QFETCH(int, area);
        frmMain &w = *m_window;
        auto &s = core::state();
        // Both states of the flag are tried, to show that the item sets Modified whether or not it
        // was already set.
        for (bool modified : {false, true}) {
            paintPicture();
            // The left colour is met inside and outside the selection.
            setPixel(s.Document.hDC, 2, 2, cellColour(10, 10));
            w.Colours->setLeft(cellColour(10, 10));
            select(kSel);
            s.Document.Modified = modified;
            // Undo is cleared in both the state and the Edit menu, so the checks below prove that
            // this item set them.
            s.CanUndo = false;
            w.mnuEdit0->setEnabled(false);
            const QImage before = snapshot(s.Document.hDC);

            ModalScript script;
            // "ok" rows accept an effect dialog, and any other non-null answer is typed into a
            // question. A null answer queues nothing: the item must then open no box at all, or
            // run() fails.
            if (answer == "ok")
                answerEffectDialog(script, true, [](QDialog &dlg) {
                    // Moves the area in the resize dialog; the others have no such box.
                    if (auto *offX = dlg.findChild<QLineEdit *>("txtOffX"))
                        offX->setText("3");
                });
            else if (!answer.isNull())
                answerQuestion(script, answer);
            run(item(array, index), script);

            QCOMPARE(s.CanUndo, undo);
            QCOMPARE(w.mnuEdit0->isEnabled(), undo);
            if (undo)
                QCOMPARE(snapshot(s.hdcBackup), before);
            QVERIFY(s.Document.Modified);
            // Only the "ok" rows, which are the dialogs, end with no selection.
            QCOMPARE(s.HasSel, answer != "ok");

            const QImage after = snapshot(s.Document.hDC);
            bool changedInside = false, changedOutside = false;
            // Sorts every changed pixel as inside or outside kSel, using the same bounds that
            // select() wrote.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (after.pixel(x, y) != before.pixel(x, y))
                        (kSel.contains(x, y) ? changedInside : changedOutside) = true;
            // Every item must change at least one pixel inside the selection.
            QVERIFY(changedInside);
            if (area == int(Area::Selection))
                QVERIFY2(!changedOutside, "a pixel outside the selection changed");
            if (area == int(Area::Whole))
                QVERIFY2(changedOutside, "the picture outside the selection did not change");
        }
    }

    void everyChangeAsksBeforeQuitting_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("answer"); // a question's answer, "ok" or "cancel" for a dialog
        QTest::addColumn<bool>("changes");
        // A null QString marks the rows whose item asks nothing.
        const QString none;
        QTest::newRow("Taille, OK") << "mnuEffects" << 0 << "ok" << true;
        QTest::newRow("Taille, Annuler") << "mnuEffects" << 0 << "cancel" << false;
        QTest::newRow("Horizontale") << "mnuFlip" << 0 << none << true;
        QTest::newRow("Verticale") << "mnuFlip" << 1 << none << true;
        QTest::newRow("90 horloge") << "mnuRotate" << 0 << none << true;
        QTest::newRow("90 Contre horloge") << "mnuRotate" << 1 << none << true;
        QTest::newRow("180") << "mnuRotate" << 2 << none << true;
        QTest::newRow("Personnaliser 45") << "mnuRotate" << 3 << "45" << true;
        QTest::newRow("Personnaliser 0") << "mnuRotate" << 3 << "0" << false;
        QTest::newRow("Personnaliser, Cancel") << "mnuRotate" << 3 << "cancel" << false;
        QTest::newRow("Inverser") << "mnuEffects" << 3 << none << true;
        QTest::newRow("Tirage, OK") << "mnuEffects" << 4 << "ok" << true;
        QTest::newRow("Tirage, Annuler") << "mnuEffects" << 4 << "cancel" << false;
        QTest::newRow("Nocturne, OK") << "mnuEffects" << 5 << "ok" << true;
        QTest::newRow("Nocturne, Annuler") << "mnuEffects" << 5 << "cancel" << false;
        QTest::newRow("Remplacer couleur") << "mnuEffects" << 6 << none << true;
        QTest::newRow("Noir/Blanc") << "mnuConvert" << 0 << none << true;
        QTest::newRow("16 Couleurs") << "mnuConvert" << 1 << none << true;
        QTest::newRow("256 Couleurs") << "mnuConvert" << 2 << none << true;
        QTest::newRow("Pixelage 4") << "mnuEffects" << 8 << "4" << true;
        QTest::newRow("Pixelage 0.5, refused") << "mnuEffects" << 8 << "0.5" << false;
        QTest::newRow("Pixelage, Cancel") << "mnuEffects" << 8 << "cancel" << false;
        QTest::newRow("Zigzag") << "mnuEffects" << 9 << none << true;
        QTest::newRow("Coller") << "mnuEdit" << 4 << none << true;
        QTest::newRow("Importer image") << "mnuspecial" << 6 << "ok" << true;
        QTest::newRow("Importer image, no picture chosen") << "mnuspecial" << 6 << "cancel" << false;
    }
    // From a saved, unmodified picture, as a user runs each command: one
    // that changes the picture marks it modified, so "&Quitter" asks before
    // the change is lost (Cancel keeps the window); a cancelled dialog or a
    // refused answer leaves the flag, and "&Quitter" closes at once.
    void everyChangeAsksBeforeQuitting()
    {
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(QString, answer);
        QFETCH(bool, changes);
        frmMain &w = *m_window;
        auto &s = core::state();
        // A file name plus a clear flag make the picture count as saved and unmodified.
        s.Document.FileName = m_program.filePath("saved.ico");
        s.Document.Modified = false;

        ModalScript script;
        if (array == "mnuspecial") {
            // The file dialog gets the BMP's path for "ok", or an empty string for the "no picture
            // chosen" row. Only a chosen picture goes on to the import dialog.
            script.fileDialog(answer == "ok" ? m_picture : QString());
            if (answer == "ok") {
                script.then([](QWidget *modal) {
                    auto *dlg = qobject_cast<dialogs::frmImport *>(modal);
                    // The import dialog is taken only once it holds a picture; cmdImport is then
                    // clicked with a queued mouse click.
                    if (!dlg || !dlg->hasPicture())
                        return false;
                    QPointer<dialogs::frmImport> guard(dlg);
                    QMetaObject::invokeMethod(dlg, [guard] {
                        if (guard)
                            QTest::mouseClick(guard->cmdImport, Qt::LeftButton);
                    }, Qt::QueuedConnection);
                    return true;
                });
            }
        } else if (answer == "ok" || answer == "cancel") {
            // Catches the "Personnaliser, Cancel" and "Pixelage, Cancel" rows, both answered as a
            // cancelled question. Every other "ok" or "cancel" row is an effect dialog answered
            // with OK or Cancel.
            if (array == "mnuRotate" || index == 8)
                answerQuestion(script, QString());
            else
                answerEffectDialog(script, answer == "ok");
        } else if (!answer.isNull()) {
            answerQuestion(script, answer);
        }
        if (array == "mnuEdit") {
            // A 10×10 red image on the clipboard gives "Coller" (mnuEdit index 4) something to
            // paste.
            QImage pasted(10, 10, QImage::Format_RGB32);
            pasted.fill(QColor(200, 10, 10));
            QGuiApplication::clipboard()->setImage(pasted);
        }
        // The item is triggered directly, not through run(). QTRY_VERIFY2 keeps processing events
        // until the script is done or the timeout passes, which covers boxes that open after
        // trigger() returns.
        item(array, index)->trigger();
        QTRY_VERIFY2(script.done(), "a question or dialog expected was not shown");
        // Waits until no modal widget is left, so the Modified check sees the state after every
        // box has closed.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(s.Document.Modified, changes);

        ModalScript quit;
        QString prompt;
        // Only a change should bring the save question, answered here with Cancel while its text
        // is kept. With no step queued, the quit script expects no box at all.
        if (changes)
            quit.messageBox(QMessageBox::Cancel, &prompt);
        // mnuFile index 17 is "&Quitter".
        w.mnuFile[17]->trigger();
        QVERIFY(quit.done());
        // Cancelling the save question keeps the window open; with nothing changed, the window
        // closes at once.
        if (changes) {
            QVERIFY(prompt.startsWith(QString::fromUtf8("Voulez vous enregistrer les modifications")));
            QVERIFY(w.isVisible());
        } else {
            QVERIFY(!w.isVisible());
        }
    }

    void questionBoxes_data()
    {
        // -1 stands for "Pixelage" (mnuEffects 8); any other value is a mnuRotate index.
        QTest::addColumn<int>("rotateIndex"); // -1: "Pixelage"
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("defaultAnswer");
        QTest::newRow("Personnaliser...") << 3 << "Entrez un angle pour tourner avec (degrees) :" << "0";
        QTest::newRow("Pixelage") << -1 << QString::fromUtf8("Entrez SVP l'intensité :") << "2";
    }
    // The boxes as shown; Cancel turns nothing, yet the angle's question
    // has taken the undo copy before it was asked, while "Pixelage" takes
    // none.
    void questionBoxes()
    {
        QFETCH(int, rotateIndex);
        QFETCH(QString, prompt);
        QFETCH(QString, defaultAnswer);
        auto &s = core::state();
        const QImage before = snapshot(s.Document.hDC);
        ModalScript script;
        QuestionSeen seen;
        // Cancels the box and records what it showed.
        answerQuestion(script, QString(), &seen);
        run(rotateIndex >= 0 ? item("mnuRotate", rotateIndex) : item("mnuEffects", 8), script);
        QCOMPARE(seen.title, QString("Velqor Glyphsmith"));
        QCOMPARE(seen.prompt, prompt);
        QCOMPARE(seen.answer, defaultAnswer);
        // Cancel leaves the picture untouched.
        QCOMPARE(snapshot(s.Document.hDC), before);
        // Only the angle's question takes the undo copy, even though it was cancelled.
        QCOMPARE(s.CanUndo, rotateIndex >= 0);
        QCOMPARE(m_window->mnuEdit0->isEnabled(), rotateIndex >= 0);
    }

    void customAngle_data()
    {
        // The answers show how the text is read. A leading number is taken even with spaces before
        // it and text after it (" 12.5deg" gives 12.5). Text with no leading number, empty text,
        // Cancel, and 400 nines all leave the angle at 0.
        QTest::addColumn<QString>("answer"); // null: Cancel
        QTest::addColumn<double>("angle");   // 0: nothing turns
        QTest::newRow("45") << "45" << 45.0;
        QTest::newRow("negative") << "-30" << -30.0;
        QTest::newRow("not rounded, trailing text") << " 12.5deg" << 12.5;
        QTest::newRow("0") << "0" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no leading number") << "abc45" << 0.0;
        QTest::newRow("cancel") << QString() << 0.0;
        QTest::newRow("too long for a double") << QString(400, '9') << 0.0;
    }
    // The typed angle turns the picture by any angle, the right colour
    // filling the corners; an answer worth 0 turns nothing, and neither
    // does one beyond any finite angle.
    void customAngle()
    {
        QFETCH(QString, answer);
        QFETCH(double, angle);
        auto &s = core::state();
        // The expected image is the current picture turned by core::RotateImage with kRight as the
        // fill. It is turned only for a non-zero angle, so a zero row expects the picture
        // unchanged.
        Surface expected = Surface::fromImage(snapshot(s.Document.hDC));
        if (angle != 0.0)
            core::RotateImage(expected, angle, core::SplitRGB(kRight));
        ModalScript script;
        answerQuestion(script, answer);
        run(item("mnuRotate", 3), script);
        QCOMPARE(snapshot(s.Document.hDC), snapshot(expected));
        // The undo copy is taken in every row, even Cancel and zero angles, because it is taken
        // before the question is asked.
        QVERIFY(s.CanUndo);
        if (angle != 0.0) {
            // The corners show the right colour.
            QCOMPARE(getPixel(s.Document.hDC, 0, 0), kRight);
        }
    }

    void pixelate_data()
    {
        // block 0 means the answer is refused. The rounding rows pin halves to the even neighbour:
        // 2.5 gives 2, 3.5 gives 4, and 0.5 gives 0 and is refused, while 0.6 gives 1. An answer
        // too big for 32 bits gives one block across the 32×32 picture.
        QTest::addColumn<QString>("answer"); // null: Cancel
        QTest::addColumn<int>("block");      // 0: refused, no undo copy
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("1 changes nothing") << "1" << 1;
        QTest::newRow("2.5 rounds to 2") << "2.5" << 2;
        QTest::newRow("3.5 rounds to 4") << "3.5" << 4;
        QTest::newRow("32") << "32" << 32;
        QTest::newRow("beyond 32 bits: one block") << "99999999999" << 32;
        QTest::newRow("0.6 rounds to 1") << "0.6" << 1;
        QTest::newRow("0.5 rounds to no block: refused") << "0.5" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("negative") << "-3" << 0;
        QTest::newRow("letters") << "x" << 0;
        QTest::newRow("cancel") << QString() << 0;
    }
    // Each block takes the colour of its top-left pixel; a refused answer
    // changes nothing and takes no undo copy. The selection plays no part.
    void pixelate()
    {
        QFETCH(QString, answer);
        QFETCH(int, block);
        auto &s = core::state();
        // A small selection set before the item runs, which the result must ignore.
        select(QRect(1, 1, 3, 3));
        ModalScript script;
        answerQuestion(script, answer);
        run(item("mnuEffects", 8), script);
        // Only an accepted block size takes the undo copy.
        QCOMPARE(s.CanUndo, block > 0);
        // For refused rows b becomes 1, so the loop expects every pixel unchanged. With block 4,
        // (6, 9) expects cellColour(4, 8).
        const int b = std::max(block, 1);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), cellColour(x / b * b, y / b * b));
    }

    void invert_data()
    {
        QTest::addColumn<Colour>("colour");
        QTest::addColumn<Colour>("inverted");
        // Each channel becomes 255 minus itself: (10, 200, 30) gives (245, 55, 225). White is the
        // exception and stays white, while black and near-white are turned as usual.
        QTest::newRow("colour") << rgb(10, 200, 30) << rgb(245, 55, 225);
        QTest::newRow("white stays white") << kWhite << kWhite;
        QTest::newRow("black turns white") << kBlack << kWhite;
        QTest::newRow("almost white turns almost black") << rgb(254, 255, 255) << rgb(1, 0, 0);
    }
    // Inside the selection only.
    void invert()
    {
        QFETCH(Colour, colour);
        QFETCH(Colour, inverted);
        auto &s = core::state();
        // Covers x 3..7 and y 4..5.
        const QRect area(3, 4, 5, 2);
        // One flat colour over the whole square, so any change outside the area shows up.
        fillRect(s.Document.hDC, {0, 0, 32, 32}, Brush::solid(colour));
        select(area);
        ModalScript script;
        run(item("mnuEffects", 3), script);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), area.contains(x, y) ? inverted : colour);
    }

    // Equal left and right colours change nothing, yet take the undo copy.
    void replaceWithItself()
    {
        auto &s = core::state();
        // The same cell colour as both left and right, so the replacement is a no-op.
        m_window->Colours->setLeft(cellColour(4, 4));
        m_window->Colours->setRight(cellColour(4, 4));
        const QImage before = snapshot(s.Document.hDC);
        ModalScript script;
        run(item("mnuEffects", 6), script);
        QCOMPARE(snapshot(s.Document.hDC), before);
        QVERIFY(s.CanUndo);
    }

    // Without a selection every pixel of exactly the left colour, and only
    // those, takes the right colour.
    void replaceWholePicture()
    {
        auto &s = core::state();
        // A second copy of cell (0, 0)'s colour, far from the first, so the check shows the whole
        // picture is searched.
        setPixel(s.Document.hDC, 30, 1, cellColour(0, 0));
        m_window->Colours->setLeft(cellColour(0, 0));
        ModalScript script;
        run(item("mnuEffects", 6), script);
        QCOMPARE(getPixel(s.Document.hDC, 0, 0), kRight);
        QCOMPARE(getPixel(s.Document.hDC, 30, 1), kRight);
        // A neighbouring colour that differs only slightly must keep its own colour.
        QCOMPARE(getPixel(s.Document.hDC, 1, 0), cellColour(1, 0));
    }

    void mirrorsAndTurns_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("index");
        // Horizontale takes (0, 0) from (0, 31), so it swaps top and bottom; Verticale takes it
        // from (31, 0), swapping left and right. The clockwise turn takes (x, y) from (y, 31 − x),
        // so (2, 1) comes from (1, 29).
        QTest::addColumn<QPoint>("fromOfCorner"); // where (0, 0) comes from
        QTest::addColumn<QPoint>("fromOf21");     // where (2, 1) comes from
        // Each quarter turn is undone by the other, while the mirrors and the half turn undo
        // themselves.
        QTest::addColumn<int>("undoIndex");       // the item that turns it back
        QTest::newRow("Horizontale") << "mnuFlip" << 0 << QPoint(0, 31) << QPoint(2, 30) << 0;
        QTest::newRow("Verticale") << "mnuFlip" << 1 << QPoint(31, 0) << QPoint(29, 1) << 1;
        QTest::newRow("90 horloge") << "mnuRotate" << 0 << QPoint(0, 31) << QPoint(1, 29) << 1;
        QTest::newRow("90 Contre horloge") << "mnuRotate" << 1 << QPoint(31, 0) << QPoint(30, 2) << 0;
        QTest::newRow("180") << "mnuRotate" << 2 << QPoint(31, 31) << QPoint(29, 30) << 2;
    }
    // Whole-picture moves without loss; each has its inverse in the menu
    // (the same item for the mirrors and the half turn).
    void mirrorsAndTurns()
    {
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(QPoint, fromOfCorner);
        QFETCH(QPoint, fromOf21);
        QFETCH(int, undoIndex);
        auto &s = core::state();
        // A 2×2 selection at the corner, yet the whole picture must move, and the selection must
        // still be set afterwards.
        select(QRect(0, 0, 2, 2));
        const QImage before = snapshot(s.Document.hDC);
        ModalScript script;
        run(item(array, index), script);
        QCOMPARE(getPixel(s.Document.hDC, 0, 0), cellColour(fromOfCorner.x(), fromOfCorner.y()));
        QCOMPARE(getPixel(s.Document.hDC, 2, 1), cellColour(fromOf21.x(), fromOf21.y()));
        // The same script is used again, with no steps queued, since these items ask nothing.
        run(item(array, undoIndex), script);
        QCOMPARE(snapshot(s.Document.hDC), before);
        QVERIFY(s.HasSel);
    }

    void reduce_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("bits");
        QTest::newRow("Noir/Blanc (1bit)") << 0 << 1;
        QTest::newRow("16 Couleurs (4bit)") << 1 << 4;
        QTest::newRow("256 Couleurs (8bit)") << 2 << 8;
    }
    // Only colours of the platform's table remain, each pixel its nearest
    // entry; white stays white, so the transparency survives.
    void reduce()
    {
        QFETCH(int, index);
        QFETCH(int, bits);
        auto &s = core::state();
        // Puts pure white beside near-white (250, 250, 250), so the nearest-entry mapping and the
        // white check both meet a pixel close to white.
        setPixel(s.Document.hDC, 5, 5, kWhite);
        setPixel(s.Document.hDC, 6, 5, rgb(250, 250, 250));
        const QImage before = snapshot(s.Document.hDC);
        ModalScript script;
        run(item("mnuConvert", index), script);
        // The expected colours come from the platform's table for this bit depth, each pixel
        // mapped from its value before the item ran.
        const auto table = systemPalette(bits);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const RgbQuad q = table[nearestSystemIndex(pixelOf(before, x, y), bits)];
                QCOMPARE(getPixel(s.Document.hDC, x, y), rgb(q.red, q.green, q.blue));
            }
        QCOMPARE(getPixel(s.Document.hDC, 5, 5), kWhite);
    }

    // Pixels whose column and row, counted from the area's corner, add up
    // even take the desktop's highlight colour, except white ones; the
    // others keep theirs.
    void zigzag()
    {
        auto &s = core::state();
        // Covers x 3..6 and y 2..4. Its corner (3, 2) is made white, and 0 + 0 is even, so that
        // pixel tests the white exception.
        const QRect area(3, 2, 4, 3);
        setPixel(s.Document.hDC, 3, 2, kWhite);
        select(area);
        const QImage before = snapshot(s.Document.hDC);
        // Read from the application palette. Parity counts from the area's corner: (4, 3) gives 1
        // + 1 = 2, so it takes the highlight, while (4, 2) gives 1 and keeps its colour.
        const Colour highlight = platform::fromQRgb(QGuiApplication::palette().color(QPalette::Highlight).rgb());
        ModalScript script;
        run(item("mnuEffects", 9), script);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                Colour want = pixelOf(before, x, y);
                if (area.contains(x, y) && (x - area.left() + y - area.top()) % 2 == 0 && want != kWhite)
                    want = highlight;
                QCOMPARE(getPixel(s.Document.hDC, x, y), want);
            }
    }

    // Every showing of a dialog starts from its design values; Cancel takes
    // no undo copy and keeps the selection.
    void dialogsStartAfresh()
    {
        auto &s = core::state();
        select(kSel);
        const QImage before = snapshot(s.Document.hDC);
        QString text;
        bool wrap = false;
        ModalScript first;
        answerEffectDialog(first, false, [](QDialog &dlg) {
            // The static_cast assumes "Tirage" (mnuEffects 4) shows a frmEarthQuake.
            auto &quake = static_cast<effects::frmEarthQuake &>(dlg);
            // Changes both fields and then cancels, so a second showing that reused this instance
            // would reveal "9" and an unchecked box.
            quake.txtIntense->setText("9");
            quake.chkEnds->setChecked(false);
        });
        run(item("mnuEffects", 4), first);
        ModalScript second;
        answerEffectDialog(second, false, [&](QDialog &dlg) {
            auto &quake = static_cast<effects::frmEarthQuake &>(dlg);
            text = quake.txtIntense->text();
            wrap = quake.chkEnds->isChecked();
        });
        run(item("mnuEffects", 4), second);
        // The design values are "3" and checked.
        QCOMPARE(text, QString("3"));
        QVERIFY(wrap);
        // Two cancels in a row take no undo copy, keep the selection and leave the picture
        // untouched.
        QVERIFY(!s.CanUndo);
        QVERIFY(s.HasSel);
        QCOMPARE(snapshot(s.Document.hDC), before);
    }

private:
    // Path of the BMP written in initTestCase, used by the import rows.
    QString m_picture;
    // Serves as the program folder given to MODTrans.
    QTemporaryDir m_program;
    // Serves as the config home given to SettingsStore.
    QTemporaryDir m_config;
    // Created in init() and destroyed in cleanup(), so no test sees another's window.
    std::unique_ptr<frmMain> m_window;
};

int main(int argc, char **argv)
{
    QTemporaryDir config;
    // The variable is set before QApplication is built, so configuration paths that follow
    // XDG_CONFIG_HOME point into a temporary folder for the whole run.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    EffectsMenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "effects_menu_test.moc"
