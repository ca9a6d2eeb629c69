// The text dialog: offsets typed by the user, the font choices, and what
// "&Appliquer" writes into the picture.

#include "core/editor_state.h"
#include "effects/frm_text.h"
#include "tests/support/fake_editor_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

using effects::frmText;
using platform::Colour;
using platform::rgb;
using namespace platform::gdi;

namespace {

// The values a typed offset saturates to once it passes the 32-bit range.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A picture that is not all white, so white text shows where it lands.
void paintBackground(Surface &doc)
{
    // 4 x 4 blocks alternate: (0, 0) gives rgb(250, 250, 250) and (4, 0) gives rgb(20, 40, 60).
    // Neither is pure white, so pure white text still changes pixels.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(doc, x, y, (x / 4 + y / 4) % 2 ? rgb(20, 40, 60) : rgb(250, 250, 250));
}

Surface copyOf(const Surface &s)
{
    Surface c(s.width(), s.height());
    bitBlt(c, 0, 0, s.width(), s.height(), s, 0, 0, SRCCOPY);
    return c;
}

// Compares only the top-left 32 x 32.
bool samePixels(const Surface &a, const Surface &b)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (getPixel(a, x, y) != getPixel(b, x, y))
                return false;
    return true;
}

// The family the desktop's font is drawn in.
QString desktopSans()
{
    // QFontInfo reports the family actually resolved for the system font, not the name that was
    // asked for, which may be generic.
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
}

} // namespace


// Covers the text dialog through its boxes and handlers, against a fake host and the shared
// document.
class FrmTextTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Fresh state and a patterned document for each test, and a host with no recorded calls.
        core::resetState();
        core::newDocument(core::state());
        paintBackground(core::state().Document.hDC);
        m_host = {};
    }

    // The dialog as the text tool leaves it, on DejaVu Sans.
    std::unique_ptr<frmText> openDialog(int offX, int offY, Colour colour)
    {
        // The offsets and colour are set before Form_Load, which copies them into the boxes, as
        // loadShowsTheFields checks.
        auto dlg = std::make_unique<frmText>(m_host);
        dlg->OffX = offX;
        dlg->OffY = offY;
        dlg->NewForeColor = colour;
        dlg->Form_Load();
        // Without an exact match the dialog keeps its own starting font.
        const int dejavu = dlg->cmbFonts->findText("DejaVu Sans", Qt::MatchExactly);
        if (dejavu >= 0)
            dlg->cmbFonts->setCurrentIndex(dejavu);
        return dlg;
    }

    void loadShowsTheFields()
    {
        auto dlg = openDialog(7, 9, rgb(1, 2, 3));
        QCOMPARE(dlg->txtOffX->text(), QString("7"));
        QCOMPARE(dlg->txtOffY->text(), QString("9"));
        QCOMPARE(dlg->OffX, 7);
        QCOMPARE(dlg->OffY, 9);
        QCOMPARE(dlg->NewForeColor, rgb(1, 2, 3));
        // The size list has 31 entries, ends at 72, and starts on 8.
        QCOMPARE(dlg->cmbFontSize->count(), 31);
        QCOMPARE(dlg->cmbFontSize->currentText(), QString("8"));
        QCOMPARE(dlg->cmbFontSize->itemText(30), QString("72"));
        QCOMPARE(dlg->windowTitle(), QString("Velqor Glyphsmith - Calligrafon"));
        // Several tests rely on this family being installed.
        QVERIFY2(dlg->cmbFonts->findText("DejaVu Sans", Qt::MatchExactly) >= 0, "fonts-dejavu-core is needed");
    }

    void startingFont_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("first whose name begins so, any case")
            << QStringList{"Arial", "ms sans serif Bold", "MS Sans Serif"} << "ms sans serif Bold";
        QTest::newRow("none: the first font") << QStringList{"Arial", "Sans"} << "Arial";
        QTest::newRow("else the desktop's sans family") << QStringList{"Arial", "<desktop>", "Zapf"} << "<desktop>";
        QTest::newRow("the desktop's family from two foundries")
            << QStringList{"Arial", "<desktop> [B&H]", "<desktop> [urw]", "Zapf"} << "<desktop>";
        QTest::newRow("the design's font before the desktop's")
            << QStringList{"<desktop>", "MS Sans Serif"} << "MS Sans Serif";
        // The desktop's font is often named by a generic name, which only
        // stands for the family it is drawn in.
        QTest::newRow("the desktop's family, not a generic name")
            << QStringList{"Arial", "Monospace", "Sans Serif", "Serif", "<desktop>", "Zapf"} << "<desktop>";
    }
    void startingFont()
    {
        QFETCH(QStringList, families);
        QFETCH(QString, chosen);
        // The placeholder is replaced inside each entry, so "<desktop> [B&H]" keeps its foundry
        // suffix once the real family is put in.
        families.replaceInStrings("<desktop>", desktopSans());
        chosen.replace("<desktop>", desktopSans());
        frmText dlg(m_host);
        dlg.Form_Load();
        dlg.loadFonts(families);
        QCOMPARE(dlg.cmbFonts->currentText(), chosen);
    }

    // A family made by several foundries is listed once, by its plain name.
    void listedFamilies_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("one foundry each") << QStringList{"Cantarell", "DejaVu Sans"}
                                          << QStringList{"Cantarell", "DejaVu Sans"};
        // Suffixes that differ in case and spacing still collapse into one plain entry.
        QTest::newRow("several foundries")
            << QStringList{"Cantarell", "Nimbus Sans [urw]", "Nimbus Sans [URW ]", "Nimbus Sans [UKWN]", "Noto Sans"}
            << QStringList{"Cantarell", "Nimbus Sans", "Noto Sans"};
        QTest::newRow("plain and per foundry") << QStringList{"C059", "C059 [urw]", "D050000L [URW ]"}
                                               << QStringList{"C059", "D050000L"};
        // Brackets that are not a trailing suffix on a name stay, and a name made only of a
        // bracket stays whole.
        QTest::newRow("brackets inside a name") << QStringList{"Mono [Bold] Sans", "[urw]"}
                                                << QStringList{"Mono [Bold] Sans", "[urw]"};
        // "Serif [urw]" is dropped as well, since its plain name is generic.
        QTest::newRow("generic names left out")
            << QStringList{"DejaVu Sans", "Monospace", "Noto Serif", "Sans Serif", "Serif", "Serif [urw]"}
            << QStringList{"DejaVu Sans", "Noto Serif"};
    }
    void listedFamilies()
    {
        QFETCH(QStringList, families);
        QFETCH(QStringList, listed);
        frmText dlg(m_host);
        dlg.Form_Load();
        dlg.loadFonts(families);
        QStringList shown;
        for (int i = 0; i < dlg.cmbFonts->count(); ++i)
            shown << dlg.cmbFonts->itemText(i);
        QCOMPARE(shown, listed);
    }

    // At opening, the installed fonts: no foundry suffix, no name twice, no
    // generic name, and the family the desktop's font is drawn in chosen
    // (unless the design's font is installed).
    void fontListAtOpening()
    {
        auto dlg = std::make_unique<frmText>(m_host);
        dlg->Form_Load();
        QStringList shown;
        for (int i = 0; i < dlg->cmbFonts->count(); ++i) {
            const QString name = dlg->cmbFonts->itemText(i);
            QVERIFY2(!name.endsWith(']'), qPrintable(name));
            QVERIFY2(!shown.contains(name), qPrintable(name + " twice"));
            QVERIFY2(!QStringList({"Serif", "Sans Serif", "Monospace"}).contains(name), qPrintable(name));
            shown << name;
        }
        QVERIFY2(shown.contains(desktopSans()), qPrintable(desktopSans() + " is not installed"));
        // MatchStartsWith is case-insensitive here, which is the same rule as the first row of
        // startingFont.
        const int design = dlg->cmbFonts->findText("MS Sans Serif", Qt::MatchStartsWith);
        QCOMPARE(dlg->cmbFonts->currentText(), design >= 0 ? dlg->cmbFonts->itemText(design) : desktopSans());
    }

    void offsetTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
        QTest::newRow("2.5 rounds to even") << "2.5" << 2;
        QTest::newRow("3.5 rounds to even") << "3.5" << 4;
        QTest::newRow("-2.5") << "-2.5" << -2;
        QTest::newRow("no digits") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        // The leading number is read and the text after it is ignored, so " 7px" gives 7; text
        // with no digits gives 0.
        QTest::newRow("leading blank, trailing letters") << " 7px" << 7;
        QTest::newRow("beyond 32 bits saturates") << "99999999999" << kMax;
        QTest::newRow("below 32 bits saturates") << "-99999999999" << kMin;
        QTest::newRow("more digits than a double holds") << QString(400, QChar('9')) << kMax;
    }
    void offsetTyped()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        // Checks the parser on its own, then checks that typing into the boxes updates OffX and
        // OffY the same way.
        QCOMPARE(effects::offsetFromText(text), offset);
        auto dlg = openDialog(1, 1, rgb(200, 0, 0));
        const Surface before = copyOf(core::state().Document.hDC);
        dlg->txtOffX->setText(text);
        dlg->txtOffY->setText(text);
        QCOMPARE(dlg->OffX, offset);
        QCOMPARE(dlg->OffY, offset);
        // Whatever the offset, applying must neither crash nor write
        // anything but the text.
        dlg->cmdapply_Click();
        // An offset far off the picture must leave it untouched; between these bounds the test
        // only requires that applying returns.
        if (offset < -100 || offset >= 32)
            QVERIFY(samePixels(core::state().Document.hDC, before));
    }

    void pixelSize_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("pixels");
        // Every row fits points times 4/3 rounded to the nearest pixel: 8 gives 10.67, so 11, and
        // 10 gives 13.33, so 13.
        QTest::newRow("4") << 4.0 << 5;
        QTest::newRow("8") << 8.0 << 11;
        QTest::newRow("9") << 9.0 << 12;
        QTest::newRow("10") << 10.0 << 13;
        QTest::newRow("72") << 72.0 << 96;
    }
    void pixelSize()
    {
        QFETCH(double, points);
        QFETCH(int, pixels);
        effects::TextFont choice;
        choice.family = "DejaVu Sans";
        choice.points = points;
        const auto font = effects::makeFont(choice);
        // makeFont can give nothing, so the result is checked before it is used.
        QVERIFY(font);
        QCOMPARE(font->pixelSize(), pixels);
    }

    void applyWritesOnlyTextColour_data()
    {
        QTest::addColumn<int>("offX");
        QTest::addColumn<int>("offY");
        QTest::addColumn<Colour>("colour");
        QTest::addColumn<int>("sizeIndex");
        QTest::addColumn<QString>("styles");
        QTest::addColumn<bool>("drawsSomething");
        QTest::newRow("plain 8 points") << 3 << 4 << rgb(200, 0, 0) << 4 << "" << true;
        QTest::newRow("white text stays exactly white") << 0 << 0 << platform::kWhite << 10 << "" << true;
        QTest::newRow("bold italic underlined struck") << 2 << 5 << rgb(0, 0, 255) << 8 << "BIUS" << true;
        QTest::newRow("italic overhang stays right of the offset") << 6 << 2 << rgb(0, 128, 0) << 20 << "I" << true;
        QTest::newRow("72 points runs past the edges") << 1 << 1 << rgb(9, 9, 9) << 30 << "" << true;
        QTest::newRow("negative offset cuts the start") << -5 << -6 << rgb(200, 0, 0) << 20 << "" << true;
        QTest::newRow("offset 32 draws nothing") << 32 << 0 << rgb(200, 0, 0) << 4 << "" << false;
        QTest::newRow("far left draws nothing") << -100000 << 0 << rgb(200, 0, 0) << 4 << "" << false;
    }
    void applyWritesOnlyTextColour()
    {
        QFETCH(int, offX);
        QFETCH(int, offY);
        QFETCH(Colour, colour);
        QFETCH(int, sizeIndex);
        QFETCH(QString, styles);
        QFETCH(bool, drawsSomething);
        auto dlg = openDialog(offX, offY, colour);
        dlg->cmbFontSize->setCurrentIndex(sizeIndex);
        dlg->chkBold->setChecked(styles.contains('B'));
        dlg->chkItalic->setChecked(styles.contains('I'));
        dlg->chkUnderlined->setChecked(styles.contains('U'));
        dlg->chkStrikeThrough->setChecked(styles.contains('S'));
        // The descenders, the underscore and the accented capital push the glyphs above and below
        // an ordinary line of text.
        dlg->txtText->setText("Wjg_fÅ");
        const Surface before = copyOf(core::state().Document.hDC);
        // Cleared first, so the check after applying proves that applying set the flag.
        core::state().Document.Modified = false;

        dlg->cmdapply_Click();
        // Applying marks the picture modified, so closing asks first.
        QVERIFY(core::state().Document.Modified);
        const Surface &after = core::state().Document.hDC;
        int changed = 0;
        // Every changed pixel must be exactly the text colour, with no blended edge, and must lie
        // at or right of and below the offset.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (getPixel(after, x, y) == getPixel(before, x, y))
                    continue;
                ++changed;
                QCOMPARE(getPixel(after, x, y), colour);
                QVERIFY2(x >= offX && y >= offY, qPrintable(QString("changed at %1,%2").arg(x).arg(y)));
            }
        }
        // Offset 32 and the far-left offset must change nothing, while every other row must change
        // something.
        QCOMPARE(changed > 0, drawsSomething);
        // Applying sends only the repaint notice; no backup is taken.
        QCOMPARE(m_host.calls, QStringList{"PictureChanged"});
        QVERIFY(samePixels(dlg->result(), after));

        // A second apply prints the same text on top: nothing more changes.
        const Surface once = copyOf(after);
        // A second apply writes the same exact-colour pixels again, so the picture must stay as it
        // was.
        dlg->cmdapply_Click();
        QVERIFY(samePixels(core::state().Document.hDC, once));
    }

    void emptyTextChangesNothing()
    {
        auto dlg = openDialog(2, 2, rgb(200, 0, 0));
        dlg->txtText->setText("");
        const Surface before = copyOf(core::state().Document.hDC);
        dlg->cmdapply_Click();
        // Applying empty text leaves every pixel as it was.
        QVERIFY(samePixels(core::state().Document.hDC, before));
    }

    // Without any installed font (the platform then lists only its generic
    // names) the dialog offers the application's font and still writes text.
    void noInstalledFontFallsBackToTheApplicationFont_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::newRow("nothing listed") << QStringList{};
        QTest::newRow("only generic names") << QStringList{"Monospace", "Sans Serif", "Serif"};
    }
    void noInstalledFontFallsBackToTheApplicationFont()
    {
        QFETCH(QStringList, families);
        auto dlg = openDialog(2, 2, rgb(200, 0, 0));
        dlg->loadFonts(families);
        // The fallback lists exactly one font, and that font is none of the names given.
        QCOMPARE(dlg->cmbFonts->count(), 1);
        QVERIFY(!dlg->cmbFonts->currentText().isEmpty());
        QVERIFY2(!families.contains(dlg->cmbFonts->currentText()), qPrintable(dlg->cmbFonts->currentText()));
        // The fallback font must be usable, and the apply that follows must actually draw.
        QVERIFY(dlg->SetFont());
        dlg->txtText->setText("H");
        const Surface before = copyOf(core::state().Document.hDC);
        dlg->cmdapply_Click();
        QVERIFY(!samePixels(core::state().Document.hDC, before));
    }

    void cancelKeepsWhatWasApplied()
    {
        auto dlg = openDialog(2, 2, rgb(200, 0, 0));
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        // After applying, Cancel only closes the dialog; the text already applied stays in the
        // picture.
        dlg->cmdapply_Click();
        const Surface applied = copyOf(core::state().Document.hDC);
        QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QVERIFY(samePixels(core::state().Document.hDC, applied));
    }

private:
    testsupport::FakeEditorHost m_host;
};

int main(int argc, char **argv)
{
    // The language step reads the chosen language from the user's settings.
    QTemporaryDir config;
    // Set before QApplication starts, so every settings read and write goes into a directory that
    // lasts until main returns.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    FrmTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_text_test.moc"
