// The resample-and-move dialog: the boxes it starts with, the picture that
// typed positions and sizes give (also absurd ones), and what OK and Cancel
// leave in the document, the selection and the undo copy.

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "editor/frm_main.h"
#include "effects/frm_resample.h"
#include "platform/ini/settings_store.h"
#include "tests/support/fake_editor_host.h"

#include "../dialogs/modal_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using effects::frmResample;
using platform::Colour;
using platform::kWhite;
using platform::rgb;
using namespace platform::gdi;

namespace {

// Selects which picture paint() fills the document with; each ResultCase names one, so an expected
// picture can be told apart from a shifted or blurred one.
enum class Fixture { Ramp, Blocks, Checker };

// Ramp: every pixel its own colour, none white. Blocks: flat 2 x 2 blocks,
// so an exact halving keeps each block's colour. Checker: black and white
// pixels, which an averaging halving turns grey.
Colour fixturePixel(Fixture f, int x, int y)
{
    // Worked values: Ramp at (3, 2) gives rgb(24, 16, 77), and its channels stop at 31 * 8 = 248,
    // so no pixel is white. Blocks at (2, 2) and (3, 3) both give rgb(16, 16, 33). Checker at (0,
    // 0) is white because (0 + 0) % 2 is 0, and at (1, 0) it is black.
    switch (f) {
    case Fixture::Ramp: return rgb(x * 8, y * 8, 77);
    case Fixture::Blocks: return rgb((x / 2) * 16, (y / 2) * 16, 33);
    case Fixture::Checker: return (x + y) % 2 ? platform::kBlack : kWhite;
    }
    // Only reached for a value outside the three enumerators.
    return 0;
}

// Writes every pixel of the top-left 32 x 32, so the document must be at least that large.
void paint(Surface &doc, Fixture f)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(doc, x, y, fixturePixel(f, x, y));
}

// A block copy into a new surface of the same size gives a snapshot that later changes to the
// document do not touch.
Surface copyOf(const Surface &s)
{
    Surface c(s.width(), s.height());
    bitBlt(c, 0, 0, s.width(), s.height(), s, 0, 0, SRCCOPY);
    return c;
}

// The first pixel that differs, as text; empty when the 32 x 32 pictures
// match.
using Expect = Colour (*)(const Surface &pic, int x, int y);
// Scans rows from the top and each row from the left, so the report names the top-most, then
// left-most, mismatch. Both colours are printed as six zero-padded hex digits. An empty string
// means every one of the 1024 pixels matched.
QString firstDifference(const Surface &got, const std::function<Colour(int, int)> &want)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (getPixel(got, x, y) != want(x, y))
                return QString("(%1, %2): got %3, want %4")
                    .arg(x)
                    .arg(y)
                    .arg(getPixel(got, x, y), 6, 16, QChar('0'))
                    .arg(want(x, y), 6, 16, QChar('0'));
    return {};
}
// Wraps the wanted surface in a lambda so both overloads share one scan.
QString firstDifference(const Surface &got, const Surface &want)
{
    return firstDifference(got, [&want](int x, int y) { return getPixel(want, x, y); });
}

// Half-open test: the left and top edges are inside and the right and bottom edges are not. With
// bounds 8, 8, 32, 32, x = 8 is inside and x = 32 is outside.
bool in(int x, int y, int l, int t, int r, int b)
{
    return x >= l && x < r && y >= t && y < b;
}

// One row of typedValuesGiveThePicture: the fixture to paint, an optional selection, the four box
// texts exactly as typed, and a function that returns the wanted colour at (x, y) from the
// untouched original picture.
struct ResultCase {
    const char *name;
    Fixture fixture;
    bool hasSel;
    Rect sel;
    const char *x, *y, *w, *h;
    Expect expect;
};

// The colour a halving that averages black and white is expected to give.
const Colour kGrey = rgb(128, 128, 128);
// Left, top, right and bottom, so the selection is 8 x 8 at (4, 4), which matches the boxes "4",
// "4", "8", "8" that the dialog shows for it.
const Rect kSel{4, 4, 12, 12};

// Each expect reads the snapshot taken before the dialog opened and returns white wherever nothing
// should land.
const ResultCase kResultCases[] = {
    {"design values: the picture as it was", Fixture::Ramp, false, {}, "0", "0", "32", "32",
     [](const Surface &p, int x, int y) { return getPixel(p, x, y); }},
    {"half size in the top-left quarter", Fixture::Blocks, false, {}, "0", "0", "16", "16",
     [](const Surface &p, int x, int y) { return in(x, y, 0, 0, 16, 16) ? getPixel(p, 2 * x, 2 * y) : kWhite; }},
    {"halving averages black and white to grey", Fixture::Checker, false, {}, "0", "0", "16", "16",
     [](const Surface &, int x, int y) { return in(x, y, 0, 0, 16, 16) ? kGrey : kWhite; }},
    {"moved 8 right and down, the rest white", Fixture::Ramp, false, {}, "8", "8", "32", "32",
     [](const Surface &p, int x, int y) { return in(x, y, 8, 8, 32, 32) ? getPixel(p, x - 8, y - 8) : kWhite; }},
    {"negative offsets move left and up", Fixture::Ramp, false, {}, "-8", "-4", "32", "32",
     [](const Surface &p, int x, int y) { return in(x, y, 0, 0, 24, 28) ? getPixel(p, x + 8, y + 4) : kWhite; }},
    {"negative width from the right edge mirrors", Fixture::Ramp, false, {}, "31", "0", "-32", "32",
     [](const Surface &p, int x, int y) { return getPixel(p, 31 - x, y); }},
    {"typed prefixes rounded to even", Fixture::Ramp, false, {}, " 8.5px", "7.5", "32.4", "31.5",
     [](const Surface &p, int x, int y) { return in(x, y, 8, 8, 32, 32) ? getPixel(p, x - 8, y - 8) : kWhite; }},
    {"zero width draws nothing", Fixture::Ramp, false, {}, "0", "0", "0", "32",
     [](const Surface &, int, int) { return kWhite; }},
    {"zero height draws nothing", Fixture::Ramp, false, {}, "0", "0", "32", "0",
     [](const Surface &, int, int) { return kWhite; }},
    {"empty width box draws nothing", Fixture::Ramp, false, {}, "0", "0", "", "32",
     [](const Surface &, int, int) { return kWhite; }},
    {"letters-only height draws nothing", Fixture::Ramp, false, {}, "0", "0", "32", "abc",
     [](const Surface &, int, int) { return kWhite; }},
    {"huge size: the top-left pixel fills the picture", Fixture::Ramp, false, {}, "0", "0", "99999999999",
     "99999999999", [](const Surface &p, int, int) { return getPixel(p, 0, 0); }},
    {"huge offset: nothing lands", Fixture::Ramp, false, {}, "99999999999", "0", "32", "32",
     [](const Surface &, int, int) { return kWhite; }},
    {"huge negative offset: nothing lands", Fixture::Ramp, false, {}, "0", "-99999999999", "32", "32",
     [](const Surface &, int, int) { return kWhite; }},
    {"most negative width from the largest offset", Fixture::Ramp, false, {}, "99999999999", "0",
     "-99999999999", "32", [](const Surface &p, int, int y) { return getPixel(p, 31, y); }},
    {"more digits than a double holds", Fixture::Ramp, false, {}, "0", "0", "32",
     "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
     "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
     "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
     "9999999999999999999999999999999999999999999999999",
     [](const Surface &p, int x, int) { return getPixel(p, x, 0); }},
    {"selection kept where it was: the picture as it was", Fixture::Ramp, true, kSel, "4", "4", "8", "8",
     [](const Surface &p, int x, int y) { return getPixel(p, x, y); }},
    {"selection moved right covers what was there", Fixture::Ramp, true, kSel, "20", "4", "8", "8",
     [](const Surface &p, int x, int y) {
         // The 8 x 8 selection lands at x 20..28, so doc x = 20 reads the original x = 4, a shift
         // of 16.
         if (in(x, y, 20, 4, 28, 12))
             return getPixel(p, x - 16, y);
         // The selection's old place is cleared to white, and every other pixel keeps its own
         // colour.
         return in(x, y, 4, 4, 12, 12) ? kWhite : getPixel(p, x, y);
     }},
    {"selection of zero width leaves its place white", Fixture::Ramp, true, kSel, "4", "4", "0", "8",
     [](const Surface &p, int x, int y) { return in(x, y, 4, 4, 12, 12) ? kWhite : getPixel(p, x, y); }},
    {"selection pushed half out of the picture", Fixture::Ramp, true, kSel, "-4", "28", "8", "8",
     [](const Surface &p, int x, int y) {
         // Offset -4 with y 28 leaves only x 0..4, y 28..32 inside the picture. Doc (0, 28) lies 4
         // pixels into the selection, so it reads the original (8, 4).
         if (in(x, y, 0, 28, 4, 32))
             return getPixel(p, x + 8, y - 24);
         // As in the moved case, the old place goes white and the rest is left alone.
         return in(x, y, 4, 4, 12, 12) ? kWhite : getPixel(p, x, y);
     }},
};

} // namespace

// Drives frmResample against a fake host, which records the calls the dialog makes, and against
// the shared editor state.
class FrmResampleTest : public QObject {
    Q_OBJECT
private slots:
    // Points settings and the program folder into a temporary home, and creates the Lang folder
    // there before any dialog runs; startsFromDesignOrSelection later reads the reference language
    // file.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("prog/Lang"));
        lang::MODTrans::SetProgramFolder(m_home.filePath("prog"));
    }
    // Clears the program folder before the temporary home is removed along with the test object.
    void cleanupTestCase() { lang::MODTrans::SetProgramFolder({}); }

    // Each test starts from fresh state, a new document painted with Ramp, and a host with nothing
    // recorded.
    void init()
    {
        core::resetState();
        core::newDocument(core::state());
        paint(core::state().Document.hDC, Fixture::Ramp);
        m_host = {};
    }

    void startsFromDesignOrSelection_data()
    {
        QTest::addColumn<bool>("hasSel");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("no selection: design values") << false << QStringList{"0", "0", "32", "32"};
        QTest::newRow("selection: its place and size") << true << QStringList{"4", "4", "8", "8"};
    }
    void startsFromDesignOrSelection()
    {
        QFETCH(bool, hasSel);
        QFETCH(QStringList, boxes);
        // The selection must be set before the dialog is built and loaded, because Form_Load takes
        // the box values from it.
        setSelection(hasSel, kSel);
        // Before Form_Load the dialog still shows its design texts and size.
        frmResample dlg(m_host);
        // The design texts, before the language file has its say.
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Changer la taille de l'icone"));
        QCOMPARE(dlg.Label1->text(), QString::fromUtf8("Originale :"));
        QCOMPARE(dlg.Label2->text(), QString::fromUtf8("Changée :"));
        QCOMPARE(dlg.FramePlus1->title(), QString("Image Position"));
        QCOMPARE(dlg.FramePlus2->title(), QString(" Taille d'image "));
        QCOMPARE(dlg.Label5->text(), QString("Largeur:"));
        QCOMPARE(dlg.Label6->text(), QString("Longueur:"));
        QCOMPARE(dlg.cmdOK->text(), QString("&OK"));
        QCOMPARE(dlg.cmdCancel->text(), QString("&Annuler"));
        QCOMPARE(dlg.size(), QSize(259, 188));

        // The preview size is set on the host before loading, and both picture boxes take this
        // size, as the next checks show.
        m_host.preview = QSize(40, 38);
        dlg.Form_Load();
        QCOMPARE(boxTexts(dlg), boxes);
        QCOMPARE(dlg.picOrg->size(), QSize(40, 38));
        QCOMPARE(dlg.picSample->size(), QSize(40, 38));
        // The starting boxes leave the picture as it is.
        QCOMPARE(firstDifference(dlg.preview(), core::state().Document.hDC), QString());
        // From the first preview on, the picture's own stretches average.
        QCOMPARE(core::state().Document.hDC.stretchMode, StretchMode::Halftone);
        // Its texts went into the reference language file.
        QFile ref(lang::MODTrans::ReferenceFile());
        QVERIFY(ref.open(QIODevice::ReadOnly));
        QVERIFY(ref.readAll().contains("[frmResample]"));
    }

    void typedValuesGiveThePicture_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kResultCases)); ++i)
            QTest::newRow(kResultCases[i].name) << i;
    }
    void typedValuesGiveThePicture()
    {
        QFETCH(int, row);
        const ResultCase &c = kResultCases[row];
        // Repainting replaces init's Ramp with the case's fixture.
        Surface &doc = core::state().Document.hDC;
        paint(doc, c.fixture);
        // The expectations read this snapshot rather than doc, because OK rewrites doc in place.
        const Surface pic = copyOf(doc);
        setSelection(c.hasSel, c.sel);

        frmResample dlg(m_host);
        dlg.Form_Load();
        // Nothing else is called between typing and the preview checks, so changing the texts
        // alone must bring the preview up to date.
        dlg.txtOffX->setText(QString::fromUtf8(c.x));
        dlg.txtOffY->setText(QString::fromUtf8(c.y));
        dlg.txtNewWidth->setText(QString::fromUtf8(c.w));
        dlg.txtNewHeight->setText(QString::fromUtf8(c.h));
        // Binds the case's expect function to the snapshot, so both firstDifference calls compare
        // against the same wanted picture.
        const auto want = [&](int x, int y) { return c.expect(pic, x, y); };
        QCOMPARE(firstDifference(dlg.preview(), want), QString());
        QCOMPARE(firstDifference(dlg.picSample->surface(), want), QString());
        // Nothing reaches the picture before OK.
        QCOMPARE(firstDifference(doc, pic), QString());

        // Calls the handler directly, with no event loop, yet the dialog must still end up
        // Accepted.
        dlg.cmdOK_Click();
        QCOMPARE(firstDifference(doc, want), QString());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void okTakesTheUndoCopyThenDropsTheSelection()
    {
        setSelection(true, kSel);
        // The host keeps the picture as it was when CreateBackup ran, and this snapshot checks
        // that the undo copy holds the picture from before OK.
        const Surface before = copyOf(core::state().Document.hDC);
        frmResample dlg(m_host);
        dlg.Form_Load();
        dlg.txtOffX->setText("20");
        // Snapshot of the preview before OK, so the check after OK shows that OK wrote exactly
        // what was previewed.
        const Surface preview = copyOf(dlg.preview());
        // Loading and typing must not reach the host.
        QCOMPARE(m_host.calls, QStringList());
        dlg.cmdOK_Click();
        // The order matters: the backup comes before the picture changes, the selection mask is
        // dropped, and only then is the repaint announced.
        QCOMPARE(m_host.calls, (QStringList{"CreateBackup", "DestroyMask", "PictureChanged"}));
        QCOMPARE(firstDifference(m_host.atBackup, before), QString());
        QCOMPARE(firstDifference(core::state().Document.hDC, preview), QString());
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Annuler") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("Escape") << 2;
    }
    void cancelChangesNothing()
    {
        QFETCH(int, how);
        setSelection(true, kSel);
        const Surface before = copyOf(core::state().Document.hDC);
        frmResample dlg(m_host);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // With the selection at 4, 4, 8, 8, these texts move it to x 0 and widen it to 32, so the
        // preview differs. The next check confirms this, which gives the cancel path a pending
        // change to throw away.
        dlg.txtOffX->setText("0");
        dlg.txtNewWidth->setText("32");
        QVERIFY(firstDifference(dlg.preview(), before) != QString());
        // Row 0 uses the Annuler button, row 1 close() and row 2 the Escape key; every way must
        // reject.
        if (how == 0)
            QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
        else if (how == 1)
            dlg.close();
        else
            QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // Cancel leaves no host call, no change to the picture, and the selection exactly as it
        // was.
        QCOMPARE(m_host.calls, QStringList());
        QCOMPARE(firstDifference(core::state().Document.hDC, before), QString());
        const auto &s = core::state();
        QVERIFY(s.HasSel);
        QCOMPARE((Rect{s.SelX1, s.SelY1, s.SelX2, s.SelY2}), kSel);
    }

    // Shown from the main window, as its effects menu does: a fresh
    // dialog each time, and OK reaches the main window's undo, selection
    // and repaint.
    void shownOverTheMainWindow_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Annuler") << false;
    }
    void shownOverTheMainWindow()
    {
        QFETCH(bool, ok);
        editor::frmMain main;
        main.Form_Load();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        Surface &doc = core::state().Document.hDC;
        paint(doc, Fixture::Ramp);
        const Surface before = copyOf(doc);
        setSelection(true, kSel);

        // Two showings in a row: the second shows that each opening is a new dialog built from the
        // state the first one left behind.
        for (int showing = 0; showing < 2; ++showing) {
            testing_modal::ModalScript script;
            QStringList shown;
            QSize sampleSize;
            // The handler returns false for any widget that is not the resample dialog, and true
            // once it has filled in the box and queued the click.
            script.then([&](QWidget *w) {
                auto *dlg = qobject_cast<frmResample *>(w);
                if (!dlg)
                    return false;
                shown = boxTexts(*dlg);
                sampleSize = dlg->picSample->size();
                dlg->txtOffX->setText("20");
                // The click runs later from the event loop; if the dialog is gone by then, the
                // guard is null and nothing is clicked.
                QPointer<frmResample> guard(dlg);
                QMetaObject::invokeMethod(dlg, [guard, ok] {
                    if (guard)
                        (ok ? guard->cmdOK : guard->cmdCancel)->click();
                }, Qt::QueuedConnection);
                return true;
            });
            // The first effects menu entry opens the dialog modally; the script acts on it from
            // inside that modal loop.
            main.mnuEffects[0]->trigger();
            QVERIFY(script.done());
            QCOMPARE(sampleSize, main.picSmallIcon->size());
            if (showing == 0) {
                QCOMPARE(shown, (QStringList{"4", "4", "8", "8"}));
            } else {
                // The selection went with the first OK; nothing of the
                // earlier showing stays in the boxes.
                QCOMPARE(shown, ok ? (QStringList{"0", "0", "32", "32"}) : (QStringList{"4", "4", "8", "8"}));
            }
            // A cancelled showing has no picture to check.
            if (!ok)
                continue;
            // Only the first OK, when the selection still exists, is checked pixel by pixel.
            if (showing == 0) {
                // The main window's undo copy must hold the picture from before the first OK.
                QCOMPARE(firstDifference(core::state().hdcBackup, before), QString());
                QCOMPARE(firstDifference(doc,
                                         [&](int x, int y) {
                                             if (in(x, y, 20, 4, 28, 12))
                                                 return getPixel(before, x - 16, y);
                                             return in(x, y, 4, 4, 12, 12) ? kWhite : getPixel(before, x, y);
                                         }),
                         QString());
                // The actual-size preview shows the new picture.
                QCOMPARE(firstDifference(main.picSmallIcon->surface(), doc), QString());
            }
        }
        const auto &s = core::state();
        // After OK the selection is gone and undo is available with its menu entry; after Cancel
        // the reverse holds.
        QCOMPARE(s.HasSel, !ok);
        QCOMPARE(s.CanUndo, ok);
        QCOMPARE(main.mnuEdit0->isEnabled(), ok);
        if (!ok)
            QCOMPARE(firstDifference(doc, before), QString());
        // OK marks the picture modified; Cancel leaves the flag as it was.
        QCOMPARE(s.Document.Modified, ok);
    }

private:
    // Writes the Rect straight into the shared state's selection; right and bottom become SelX2
    // and SelY2.
    static void setSelection(bool on, Rect r)
    {
        auto &s = core::state();
        s.HasSel = on;
        s.SelX1 = r.left;
        s.SelY1 = r.top;
        s.SelX2 = r.right;
        s.SelY2 = r.bottom;
    }
    // The order is X, Y, width, height, the same order the data rows use.
    static QStringList boxTexts(const frmResample &dlg)
    {
        return {dlg.txtOffX->text(), dlg.txtOffY->text(), dlg.txtNewWidth->text(), dlg.txtNewHeight->text()};
    }
    QTemporaryDir m_home;
    // Reset in init, so each test sees only the calls its own dialog made.
    testsupport::FakeEditorHost m_host;
};

// No XDG variable is set here, because initTestCase sends settings into the temporary home.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FrmResampleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_resample_test.moc"
