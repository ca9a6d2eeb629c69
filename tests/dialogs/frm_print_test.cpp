// The print dialog: the printed size of each list entry, where the picture
// lands on the page and on the preview sheet, the orientation buttons,
// printing into a PDF file and the failures of a print, and the file
// menu's "&Imprimer".

#include "dialogs/frm_print.h"

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "editor/frm_main.h"
#include "platform/ini/settings_store.h"
#include "tests/dialogs/modal_helpers.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using dialogs::frmPrint;
using dialogs::PagePlacement;
using dialogs::SheetPlacement;
using platform::Colour;
using platform::rgb;
using testing_modal::ModalScript;
using namespace platform::gdi;

// QTest::addColumn and QFETCH need the placement structs registered as metatypes, so the data
// tables can carry them as whole values.
Q_DECLARE_METATYPE(PagePlacement)
Q_DECLARE_METATYPE(SheetPlacement)

namespace {

// Two picture colours far enough apart that near() and the sheet checks can tell them from each
// other and from white paper.
const Colour kRed = rgb(200, 30, 40);
const Colour kBlue = rgb(30, 50, 210);

// The picture: left half red, right half blue, the bottom row white.
void paintDocument()
{
    // Writes into the shared document surface that init() has just recreated, so every test starts
    // from the same 32 by 32 picture. Column 15 is the last red one and column 16 the first blue
    // one.
    Surface &doc = core::state().Document.hDC;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(doc, x, y, y == 31 ? platform::kWhite : x < 16 ? kRed : kBlue);
}

// An A4 PDF printer at high resolution, so no real printer is needed. The unique_ptr keeps
// ownership and the dialog only gets the raw pointer. Each test declares the printer before the
// dialog, so the printer outlives it.
std::unique_ptr<QPrinter> pdfPrinter(const QString &file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

// Compares a rendered pixel with a Colour channel by channel: red from the low byte, green from
// bits 8 to 15, blue from bits 16 to 23. The tolerance of 6 absorbs small shifts from rasterizing,
// so (203, 28, 44) still matches kRed.
bool near(QRgb a, Colour b, int tolerance = 6)
{
    return std::abs(qRed(a) - int(b & 0xFF)) <= tolerance && std::abs(qGreen(a) - int(b >> 8 & 0xFF)) <= tolerance &&
           std::abs(qBlue(a) - int(b >> 16 & 0xFF)) <= tolerance;
}

} // namespace

class FrmPrintTest : public QObject {
    Q_OBJECT
private slots:
    // Points the settings store and the program folder, with its Lang subfolder made first, into
    // the temporary directory. The language file that Form_Load writes therefore lands there, and
    // loadShowsTheDefaults can read it back.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("prog/Lang"));
        lang::MODTrans::SetProgramFolder(m_home.filePath("prog"));
    }
    // Qt runs this before each test function: a fresh state and a newly painted document, so no
    // document change carries from one test into the next.
    void init()
    {
        core::resetState();
        core::newDocument(core::state());
        paintDocument();
    }

    // Each entry is a percentage of the 32-cell picture: 300% gives 32 * 3 = 96 and 5000% gives 32
    // * 50 = 1600 printer dots.
    void printedSize_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("size");
        QTest::newRow("100%") << "100%" << 32;
        QTest::newRow("300%") << "300%" << 96;
        QTest::newRow("1500%") << "1500%" << 480;
        QTest::newRow("5000%") << "5000%" << 1600;
    }
    void printedSize()
    {
        QFETCH(QString, entry);
        QFETCH(int, size);
        QCOMPARE(dialogs::printedSize(entry), size);
    }

    // Centred on the printable area, halves to even; a picture larger than
    // the page stands out on every side.
    void pagePlacement_data()
    {
        // Rows are printable width, height and picture size. For 5000% on 4800 x 6600: x = (4800 -
        // 1600) / 2 = 1600, y = (6600 - 1600) / 2 = 2500, and 1600 / 32 = 50 dots per cell. With
        // 4801 the half is 2384.5, which goes down to the even 2384. With 4803 it is 2385.5, which
        // goes up to 2386. A 1600 picture on 1000 x 800 gives (1000 - 1600) / 2 = -300 and (800 -
        // 1600) / 2 = -400.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("size");
        QTest::addColumn<PagePlacement>("expected");
        QTest::newRow("5000% on 4800 x 6600") << 4800 << 6600 << 1600 << PagePlacement{1600, 2500, 1600, 1600, 50.0};
        QTest::newRow("100% on 4800 x 6600") << 4800 << 6600 << 32 << PagePlacement{2384, 3284, 32, 32, 1.0};
        QTest::newRow("halves down to even") << 4801 << 6601 << 32 << PagePlacement{2384, 3284, 32, 32, 1.0};
        QTest::newRow("halves up to even") << 4803 << 6603 << 32 << PagePlacement{2386, 3286, 32, 32, 1.0};
        QTest::newRow("larger than the page") << 1000 << 800 << 1600 << PagePlacement{-300, -400, 1600, 1600, 50.0};
    }
    // Checking field by field makes a failure name the field that differs; dotsPerCell is a double
    // and gets QCOMPARE's fuzzy floating-point comparison.
    void pagePlacement()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, size);
        QFETCH(PagePlacement, expected);
        const PagePlacement got = dialogs::pagePlacement(width, height, size);
        QCOMPARE(got.x, expected.x);
        QCOMPARE(got.y, expected.y);
        QCOMPARE(got.width, expected.width);
        QCOMPARE(got.height, expected.height);
        QCOMPARE(got.dotsPerCell, expected.dotsPerCell);
    }

    void sheetPlacement_data()
    {
        // The expected values match each page value scaled by sheet size over printable size and
        // rounded. For x and width, 1600 * 344 / 4800 = 114.7 gives 115. For y, 2500 * 467.667 /
        // 6600 = 177.1 gives 177; for height, 1600 * 467.667 / 6600 = 113.4 gives 113. At 100% the
        // 32 dots shrink to 2.3, so 2 pixels. Landscape swaps both sizes, and a zero printable
        // area must give a default SheetPlacement.
        QTest::addColumn<double>("sheetWidth");
        QTest::addColumn<double>("sheetHeight");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("size");
        QTest::addColumn<SheetPlacement>("expected");
        QTest::newRow("portrait 5000%") << 344.0 << 467.667 << 4800 << 6600 << 1600 << SheetPlacement{115, 177, 115, 113};
        QTest::newRow("landscape 5000%")
            << 467.667 << 344.0 << 6600 << 4800 << 1600 << SheetPlacement{177, 115, 113, 115};
        QTest::newRow("portrait 100%") << 344.0 << 467.667 << 4800 << 6600 << 32 << SheetPlacement{171, 233, 2, 2};
        QTest::newRow("no printable area") << 344.0 << 467.667 << 0 << 0 << 1600 << SheetPlacement{};
    }
    void sheetPlacement()
    {
        QFETCH(double, sheetWidth);
        QFETCH(double, sheetHeight);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, size);
        QFETCH(SheetPlacement, expected);
        const SheetPlacement got = dialogs::sheetPlacement(sheetWidth, sheetHeight, width, height, size);
        QCOMPARE(got.x, expected.x);
        QCOMPARE(got.y, expected.y);
        QCOMPARE(got.width, expected.width);
        QCOMPARE(got.height, expected.height);
    }

    // Each opening: the 15 sizes with "5000%" chosen, "Portrait" on, the
    // sheet where the design puts it and the picture drawn on it.
    void loadShowsTheDefaults()
    {
        // The constructor sets the title before Form_Load. Form_Load fills 15 entries, from 100%
        // at index 0 to 5000% at index 14, and selects the last.
        auto printer = pdfPrinter(m_home.filePath("unused.pdf"));
        frmPrint dlg(nullptr, printer.get());
        QCOMPARE(dlg.windowTitle(), QString(" Velqor Glyphsmith - Impression"));
        dlg.Form_Load();
        QCOMPARE(dlg.cboStretch->count(), 15);
        QCOMPARE(dlg.cboStretch->itemText(0), QString("100%"));
        QCOMPARE(dlg.cboStretch->itemText(10), QString("1500%"));
        QCOMPARE(dlg.cboStretch->currentText(), QString("5000%"));
        QVERIFY(dlg.optStyle[0]->isChecked());
        // Right after Form_Load the portrait sheet sits at x 56, while orientationAndSize expects
        // x 18 once a button has been clicked; both keep the 344 x 468 size.
        QCOMPARE(dlg.picPaper->geometry(), QRect(56, 2, 344, 468));
        QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Portrait);
        checkSheet(dlg);
        // Reading the landscape caption from the reference language file, with "?" as fallback,
        // shows that Form_Load wrote the dialog's texts there.
        QCOMPARE(lang::MODTrans::ReadIniValue(lang::MODTrans::ReferenceFile(), "frmPrint", "optStyle(1).Caption", "?"),
                 QString("Paysage"));
    }

    // The orientation buttons turn the sheet and the printer; every size
    // choice redraws the preview where the page will have the picture.
    void orientationAndSize_data()
    {
        // Entry indexes 14, 9 and 11 are 5000%, 1000% and 2000%. Landscape swaps the sheet to 468
        // x 344 at (2, 18), and the printer's page layout must turn with it.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QRect>("sheet");
        QTest::addColumn<QPageLayout::Orientation>("printerOrientation");
        QTest::newRow("portrait 5000%") << 0 << 14 << QRect(18, 2, 344, 468) << QPageLayout::Portrait;
        QTest::newRow("landscape 5000%") << 1 << 14 << QRect(2, 18, 468, 344) << QPageLayout::Landscape;
        QTest::newRow("landscape 1000%") << 1 << 9 << QRect(2, 18, 468, 344) << QPageLayout::Landscape;
        QTest::newRow("portrait 2000%") << 0 << 11 << QRect(18, 2, 344, 468) << QPageLayout::Portrait;
    }
    void orientationAndSize()
    {
        QFETCH(int, orientation);
        QFETCH(int, entry);
        QFETCH(QRect, sheet);
        QFETCH(QPageLayout::Orientation, printerOrientation);
        auto printer = pdfPrinter(m_home.filePath("unused.pdf"));
        frmPrint dlg(nullptr, printer.get());
        dlg.Form_Load();
        // click() goes through the radio button itself, so the orientation has to reach the
        // printer through the button's own signal.
        dlg.optStyle[std::size_t(orientation)]->click();
        // Changing the size after the orientation checks that the redraw keeps the turned sheet
        // and printer.
        dlg.cboStretch->setCurrentIndex(entry);
        QCOMPARE(dlg.picPaper->geometry(), sheet);
        QCOMPARE(printer->pageLayout().orientation(), printerOrientation);
        checkSheet(dlg);
    }

    // A new opening starts on "Portrait", and so does the printer that the
    // last one turned.
    void reopeningStartsInPortrait()
    {
        // The inner block destroys the first dialog while the shared printer is still landscape.
        // Only the second Form_Load can turn it back.
        auto printer = pdfPrinter(m_home.filePath("unused.pdf"));
        {
            frmPrint dlg(nullptr, printer.get());
            dlg.Form_Load();
            dlg.optStyle_Click(1);
            QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
        }
        frmPrint dlg(nullptr, printer.get());
        dlg.Form_Load();
        QVERIFY(dlg.optStyle[0]->isChecked());
        QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Portrait);
        checkSheet(dlg);
    }

    // Printing into a PDF file: one page, the picture centred at its size,
    // white cells as paper; the dialog closes and the document is as it was.
    void printsToPdf_data()
    {
        // Entries 14, 12 and 0 give 1600, 960 and 32 dots; only the first two are large enough for
        // the rendered-page checks.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("entry");
        QTest::newRow("portrait 5000%") << 0 << 14;
        QTest::newRow("landscape 3000%") << 1 << 12;
        QTest::newRow("portrait 100%") << 0 << 0;
    }
    void printsToPdf()
    {
        QFETCH(int, orientation);
        QFETCH(int, entry);
        // One file name per row, so no row ever reads another row's PDF.
        const QString file = m_home.filePath(QString("print-%1-%2.pdf").arg(orientation).arg(entry));
        auto printer = pdfPrinter(file);
        frmPrint dlg(nullptr, printer.get());
        dlg.Form_Load();
        dlg.optStyle_Click(orientation);
        dlg.cboStretch->setCurrentIndex(entry);
        const int size = dialogs::printedSize(dlg.cboStretch->currentText());
        // Taken before printing. The printable rectangle, in printer dots, is where
        // pagePlacement's offsets start; the full page gives the rendered width to expect.
        const QRect printable = printer->pageLayout().paintRectPixels(printer->resolution());
        const QRect page = printer->pageLayout().fullRectPixels(printer->resolution());
        dlg.cmdPrint_Click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // Counting "/Type /Page" only when a newline, carriage return or space follows leaves out
        // "/Type /Pages", so exactly one page object must be present.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
        // The document still has its red cell, so printing left the shared picture unchanged.
        QCOMPARE(getPixel(core::state().Document.hDC, 3, 3), kRed);

        // The page as a second reader draws it.
        const QString gs = QStandardPaths::findExecutable("gs");
        // Rendering needs Ghostscript on the path. Sizes under 320 dots, the entries below 1000%,
        // are skipped because their cells would span fewer than 10 printer dots.
        if (gs.isEmpty() || size < 320)
            return;
        const int dpi = 60;
        const QString png = file + ".png";
        QProcess p;
        p.start(gs, {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=png16m", QString("-r%1").arg(dpi),
                     "-o", png, file});
        QVERIFY(p.waitForFinished(60000));
        QImage shown(png);
        QVERIFY(!shown.isNull());
        // Converts printer dots to rendered pixels; a printer at 1200 dpi would give 0.05, so a
        // 1600-dot picture would span 80 pixels.
        const double scale = double(dpi) / printer->resolution();
        // Landscape must render wider than tall and portrait the other way. The rendered width
        // must match the full page within 2 pixels.
        QCOMPARE(shown.width() > shown.height(), orientation == 1);
        QVERIFY(std::abs(shown.width() - page.width() * scale) <= 2);
        // Placement offsets count from the printable area, so the cell centres add printable.x()
        // and printable.y() as well.
        const PagePlacement place = dialogs::pagePlacement(printable.width(), printable.height(), size);
        // The middle of cell (cx, cy) on the rendered page.
        auto cell = [&](int cx, int cy) {
            const double x = printable.x() + place.x + (cx + 0.5) * place.dotsPerCell;
            const double y = printable.y() + place.y + (cy + 0.5) * place.dotsPerCell;
            return shown.pixel(int(x * scale), int(y * scale));
        };
        // Corner cells of each coloured half, row 30 being the last coloured row. Row 31 is the
        // white one and must print as paper.
        QVERIFY(near(cell(0, 0), kRed));
        QVERIFY(near(cell(15, 30), kRed));
        QVERIFY(near(cell(16, 0), kBlue));
        QVERIFY(near(cell(31, 30), kBlue));
        QVERIFY(near(cell(5, 31), platform::kWhite));
        // Outside the picture, paper.
        const double left = (printable.x() + place.x - 2 * place.dotsPerCell) * scale;
        QVERIFY(near(shown.pixel(int(left), int((printable.y() + place.y + 100) * scale)), platform::kWhite));
    }

    // A print that cannot be done says why with the information icon and
    // leaves the dialog open.
    void failedPrintStaysOpen_data()
    {
        // An empty file gives a printer with no output file name, which the dialog reports as no
        // printer. The other row names a folder that does not exist under the temporary home.
        QTest::addColumn<QString>("file"); // "" : no printer, no file
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer") << "" << QString::fromUtf8("Aucune imprimante n'est disponible");
        QTest::newRow("unwritable output") << "missing-folder/out.pdf"
                                           << QString::fromUtf8("L'impression n'a pas pu commencer");
    }
    void failedPrintStaysOpen()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        auto printer = pdfPrinter(file.isEmpty() ? QString() : m_home.filePath(file));
        frmPrint dlg(nullptr, printer.get());
        dlg.Form_Load();
        // The script answers the one expected message box with OK and records its text, icon and
        // title.
        ModalScript script;
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &icon, &title);
        dlg.cmdPrint_Click();
        QVERIFY(script.done());
        // Only the start of the message is fixed; QVERIFY2 prints the whole text when it fails.
        QVERIFY2(text.startsWith(message), qPrintable(text));
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(title, QString("Velqor Glyphsmith"));
        // 0 is QDialog::Rejected, so the failed print did not accept the dialog.
        QCOMPARE(dlg.result(), 0);
        // The failed print must leave no output file behind.
        if (!file.isEmpty())
            QVERIFY(!QFile::exists(m_home.filePath(file)));
    }

    // "&Imprimer" of the file menu is enabled and shows the dialog modally
    // over the main window, without asking to save changes.
    void fileMenuOpensTheDialog()
    {
        // A real main window, shown and exposed, so the menu action runs as a user's click would.
        editor::frmMain w;
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // With the document marked modified, reaching the print dialog directly shows the menu did
        // not ask to save first; the handler takes only a frmPrint.
        core::state().Document.Modified = true;
        QAction *item = w.mnuFile[10];
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        QCOMPARE(item->text(), QString("&Imprimer"));

        ModalScript script;
        QWidget *owner = nullptr;
        QString size;
        script.then([&](QWidget *modal) {
            auto *dlg = qobject_cast<frmPrint *>(modal);
            if (!dlg)
                return false;
            owner = dlg->parentWidget();
            size = dlg->cboStretch->currentText();
            // Queued, so the Quit click runs inside the dialog's modal loop after the handler
            // returns, closing it and letting trigger() return.
            QMetaObject::invokeMethod(dlg->cmdQuit, "click", Qt::QueuedConnection);
            return true;
        });
        item->trigger();
        QVERIFY(script.done());
        QCOMPARE(owner, &w);
        QCOMPARE(size, QString("5000%"));
        core::state().Document.Modified = false;
    }

private:
    // The sheet shows the picture where the page will have it, and white
    // paper around it.
    void checkSheet(frmPrint &dlg)
    {
        // Worked out from the dialog's own sheet size, printer size and current entry, so one
        // check serves every orientation and size.
        const SheetPlacement at =
            dialogs::sheetPlacement(dlg.sheetWidth(), dlg.sheetHeight(), dlg.printer().width(),
                                    dlg.printer().height(), dialogs::printedSize(dlg.cboStretch->currentText()));
        // More than 4 pixels each way keeps the sampled corners inside the picture and apart from
        // each other.
        QVERIFY(at.width > 4 && at.height > 4);
        const Surface &sheet = dlg.picPaper->surface();
        QCOMPARE(getPixel(sheet, at.x, at.y), kRed);
        QCOMPARE(getPixel(sheet, at.x + at.width - 1, at.y), kBlue);
        // Shrunk, the white bottom row drops out of the preview.
        if (at.height >= 32)
            QCOMPARE(getPixel(sheet, at.x + at.width - 1, at.y + at.height - 1), platform::kWhite);
        // One pixel left, right and above the picture must be white paper. Below is left
        // unchecked, since the picture's bottom row may be white too.
        QCOMPARE(getPixel(sheet, at.x - 1, at.y + 1), platform::kWhite);
        QCOMPARE(getPixel(sheet, at.x + at.width, at.y + 1), platform::kWhite);
        QCOMPARE(getPixel(sheet, at.x + 1, at.y - 1), platform::kWhite);
    }

    // Holds the config and program folders for the whole run and is removed with the test object.
    QTemporaryDir m_home;
};

QTEST_MAIN(FrmPrintTest)
#include "frm_print_test.moc"
