/*
 * Prints the document's picture centred on one page and previews it on a paper sheet. The free
 * functions hold the arithmetic: printedSize turns a size-list entry into printer dots,
 * pagePlacement centres that square on the printable area, sheetPlacement scales the same
 * placement down to the preview sheet, and printPicture stretches and paints it. frmPrint wires
 * the size list, the two orientation buttons and the print button to these. One QPrinter is shared
 * across openings through Printer(), and its width and height, read at every redraw and print,
 * follow the orientation set on it here.
 */
#include "dialogs/frm_print.h"

#include "dialogs/common_dialogs.h"
#include "platform/lang/modtrans.h"
#include "platform/controls/placed.h"
#include "core/blits.h"
#include "core/editor_state.h"
#include "platform/numbers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>

#include <cmath>
#include <limits>
#include <memory>

namespace dialogs {

using platform::gdi::Surface;

namespace {

// Rounds to nearest with ties to even under the default rounding mode, then clamps to int's range:
// 2.5 gives 2, 3.5 gives 4.
int toInt(double v)
{
    // Ties to even; sizes far outside a page are still whole numbers.
    const double r = std::nearbyint(v);
    // Written as negated comparisons so that NaN, which fails every comparison, lands here too and
    // gives INT_MIN.
    if (!(r > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (!(r < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(r);
}

// Returned by reference so that Printer() can fill it on first use and the post routine can reset
// it.
std::unique_ptr<QPrinter> &sharedPrinter()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

} // namespace

// Example: "400%" has prefix 400, and 400 × 32 / 100 = 128 dots; "5000%" gives 1600. A prefix that
// is not positive, or NaN, fails the test and gives 0, which printPicture refuses.
int printedSize(const QString &entry)
{
    const double percent = platform::numericPrefix(entry);
    if (!(percent > 0))
        return 0;
    return platform::roundToInt32(percent * 32.0 / 100.0);
}

// Centres a size × size square; odd leftovers round to even: width 4800 and size 1600 give x =
// 1600, width 101 and size 32 give 34.5, so 34. A size larger than the area gives negative
// offsets. dotsPerCell is size / kIconSide, not rounded.
PagePlacement pagePlacement(int printableWidth, int printableHeight, int size)
{
    PagePlacement p;
    p.x = toInt((double(printableWidth) - size) / 2.0);
    p.y = toInt((double(printableHeight) - size) / 2.0);
    p.width = size;
    p.height = size;
    p.dotsPerCell = size / double(core::kIconSide);
    return p;
}

// Scales the page placement by sheet / printable on each axis. Example: sheet 344 wide, printable
// 4800, size 1600: x = 1600 × 344 / 4800 = 114.67, so 115, and width = 344 / 4800 × 1600, also
// 115.
SheetPlacement sheetPlacement(double sheetWidth, double sheetHeight, int printableWidth, int printableHeight, int size)
{
    // Guards the divisions below; an empty printable area gives an all-zero placement.
    if (printableWidth <= 0 || printableHeight <= 0)
        return {};
    const double pw = printableWidth;
    const double ph = printableHeight;
    SheetPlacement s;
    s.x = toInt((pw - size) / 2.0 * sheetWidth / pw);
    s.y = toInt((ph - size) / 2.0 * sheetHeight / ph);
    s.width = toInt(sheetWidth / pw * size);
    s.height = toInt(sheetHeight / ph * size);
    return s;
}

QString printPicture(QPrinter &printer, const Surface &picture, int size)
{
    // Without a printer Qt falls back to writing a PDF file, and with no
    // file named there is nowhere to print.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        return QString::fromUtf8("Aucune imprimante n'est disponible : installez une imprimante par défaut.");
    // Checked before the painter begins, so a size of 0 from the list starts no print job.
    if (size <= 0)
        return QString::fromUtf8("La taille d'impression n'est pas valide.");

    // White pixels are the icon's transparent ones: they print as paper.
    Surface sheet(core::kIconSide, core::kIconSide);
    platform::gdi::fillRect(sheet, sheet.rect(), platform::gdi::Brush::solid(platform::kWhite));
    core::TransparentBlit(picture, 0, 0, core::kIconSide, core::kIconSide, platform::kWhite, sheet, sheet);

    QPainter painter;
    if (!painter.begin(&printer))
        return QString::fromUtf8("L'impression n'a pas pu commencer : l'imprimante ou le fichier de sortie est "
                                 "inaccessible.");
    // printer.width() and height() are the printable area in device pixels, the same unit as size.
    const PagePlacement place = pagePlacement(printer.width(), printer.height(), size);
    // The picture goes to the printer already stretched to its dots, so
    // that every cell is a block of whole dots of one colour: handed over
    // at 32 x 32, a PDF reader or a printer driver would smooth it.
    Surface dots(place.width, place.height);
    // A surface that could not be made at place.width × place.height is null, and that size is
    // reported as not valid.
    if (dots.isNull())
        return QString::fromUtf8("La taille d'impression n'est pas valide.");
    platform::gdi::stretchBlt(dots, 0, 0, place.width, place.height, sheet, 0, 0, core::kIconSide, core::kIconSide,
                              platform::gdi::SRCCOPY);
    // Drawn at its own size at the centred offset, so the painter does no scaling.
    painter.drawImage(QPoint(place.x, place.y), dots.constImage());
    // end() finishes the job, so its failure is reported even when drawing went through.
    if (!painter.end())
        return QString::fromUtf8("L'impression a échoué.");
    return QString();
}

// Form_Load selects the last entry, so each opening starts at 5000 %, which is 1600 dots.
const std::array<const char *, 15> &frmPrint::sizeEntries()
{
    static const std::array<const char *, 15> entries = {
        "100%", "200%", "300%", "400%", "500%", "600%", "700%", "800%",
        "900%", "1000%", "1500%", "2000%", "3000%", "4000%", "5000%",
    };
    return entries;
}

QPrinter &frmPrint::Printer()
{
    std::unique_ptr<QPrinter> &printer = sharedPrinter();
    if (!printer) {
        // HighResolution makes width() and height() count the printer's own dots.
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Released with the application, before Qt's printing support goes.
        qAddPostRoutine([] { sharedPrinter().reset(); });
    }
    return *printer;
}

// exec blocks until print or quit; the orientation chosen stays on the shared printer afterwards.
void frmPrint::Show(QWidget *owner)
{
    frmPrint dlg(owner);
    dlg.exec();
}

frmPrint::frmPrint(QWidget *owner, QPrinter *printer)
    : QDialog(owner)
    , m_printer(printer ? printer : &Printer())
{
    setObjectName("frmPrint");
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(515, 605);
    buildControls();
}

frmPrint::~frmPrint() = default;

void frmPrint::buildControls()
{
    FramePlus2 = new controls::FramePlus(QString::fromUtf8("Barre d'outils de l'aperçu avant l'impression :"), this);
    FramePlus2->setObjectName("FramePlus2");
    FramePlus2->setGeometry(80, 3, 425, 89);
    Label1 = new QLabel(QStringLiteral("Dimenssion :"), FramePlus2);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(8, 32, 75, 13);
    cboStretch = new QComboBox(FramePlus2);
    cboStretch->setObjectName("cboStretch");
    cboStretch->setGeometry(8, 56, 97, 21);
    for (const char *entry : sizeEntries())
        cboStretch->addItem(QString::fromLatin1(entry));
    cboStretch->setCurrentIndex(-1);

    const char *styles[] = {"Portrait", "Paysage"};
    const QRect places[] = {{136, 32, 49, 49}, {192, 32, 57, 49}};
    for (int i = 0; i < 2; ++i) {
        auto *opt = new QRadioButton(QString::fromLatin1(styles[i]), FramePlus2);
        opt->setObjectName(QStringLiteral("optStyle(%1)").arg(i));
        opt->setGeometry(places[i]);
        optStyle[std::size_t(i)] = opt;
        // clicked, not toggled: setChecked below does not emit clicked, so building calls no
        // optStyle_Click.
        connect(opt, &QRadioButton::clicked, this, [this, i] { optStyle_Click(i); });
    }
    optStyle[0]->setChecked(true);

    cmdPrint = new controls::ButtonPlus(FramePlus2);
    cmdPrint->setObjectName("cmdPrint");
    cmdPrint->setText(QStringLiteral("&Imprimer"));
    cmdPrint->setGeometry(264, 32, 73, 49);
    cmdQuit = new controls::ButtonPlus(FramePlus2);
    cmdQuit->setObjectName("cmdQuit");
    cmdQuit->setText(QStringLiteral("&Quitter"));
    cmdQuit->setGeometry(344, 32, 73, 49);

    FramePlus1 = new controls::FramePlus(QString::fromUtf8("Aperçu :"), this);
    FramePlus1->setObjectName("FramePlus1");
    FramePlus1->setGeometry(8, 80, 497, 513);
    Picture1 = new controls::PictureBox(FramePlus1);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(8, 24, 481, 481);
    picPaper = new controls::PictureBox(Picture1);
    picPaper->setObjectName("picPaper");
    picPaper->setBackColor(platform::kWhite);
    picPaper->setHasSurface(true);
    placePaper(56, 2, 344, 467.667);

    // Connected after the list is filled and cleared, so building fires no redraw; the first one
    // comes from Form_Load selecting an entry.
    connect(cboStretch, &QComboBox::currentIndexChanged, this, [this] { RedrawPrev(); });
    connect(cmdPrint, &QToolButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(cmdQuit, &QToolButton::clicked, this, &frmPrint::cmdQuit_Click);
    connect(picPaper, &controls::PictureBox::Paint, this, &frmPrint::RedrawPrev);
}

// Keeps the fractional size for sheetPlacement's scaling while the widget gets whole pixels:
// 467.667 becomes 468.
void frmPrint::placePaper(double left, double top, double width, double height)
{
    m_sheetWidth = width;
    m_sheetHeight = height;
    picPaper->setGeometry(toInt(left), toInt(top), toInt(width), toInt(height));
}

void frmPrint::showEvent(QShowEvent *event)
{
    // Runs at every show, but m_loaded lets its body act only the first time.
    Form_Load();
    QDialog::showEvent(event);
}

void frmPrint::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // The printer outlives the dialog: it is turned back to portrait, the
    // orientation the dialog shows chosen, so that the page printed is the
    // one previewed.
    m_printer->setPageOrientation(QPageLayout::Portrait);
    // Selecting the last entry fires RedrawPrev through the list's signal.
    cboStretch->setCurrentIndex(cboStretch->count() - 1);
    lang::FormTexts texts(this);
    texts.add(FramePlus2, "FramePlus2");
    texts.add(Label1, "Label1", -1, lang::TextKind::Label);
    texts.add(optStyle[0], "optStyle", 0);
    texts.add(optStyle[1], "optStyle", 1);
    texts.add(cmdPrint, "cmdPrint");
    texts.add(cmdQuit, "cmdQuit");
    texts.add(FramePlus1, "FramePlus1");
    lang::MODTrans::LanguageStep(texts);
    controls::fitToTexts(this);
}

void frmPrint::optStyle_Click(int Index)
{
    // Updates are held while the paper is moved, resized and redrawn, so the sheet appears only in
    // its new place.
    Picture1->setUpdatesEnabled(false);
    if (Index == 0) {
        placePaper(18, 2, 344, 467.667);
        m_printer->setPageOrientation(QPageLayout::Portrait);
    } else {
        // Landscape swaps the sheet's width and height, and the printer's printable area swaps
        // with it.
        placePaper(2, 18, 467.667, 344);
        m_printer->setPageOrientation(QPageLayout::Landscape);
    }
    RedrawPrev();
    Picture1->setUpdatesEnabled(true);
}

void frmPrint::RedrawPrev()
{
    Surface &sheet = picPaper->surface();
    // Clearing first removes the picture drawn at the previous size or place.
    platform::gdi::fillRect(sheet, sheet.rect(), platform::gdi::Brush::solid(picPaper->backColor()));
    const SheetPlacement place = sheetPlacement(m_sheetWidth, m_sheetHeight, m_printer->width(),
                                                m_printer->height(), printedSize(cboStretch->currentText()));
    platform::gdi::stretchBlt(sheet, place.x, place.y, place.width, place.height, core::state().Document.hDC, 0, 0,
                              core::kIconSide, core::kIconSide, platform::gdi::SRCCOPY);
    picPaper->refresh();
}

void frmPrint::cmdPrint_Click()
{
    // Prints the document as it is now; on failure the message shows and the dialog stays open for
    // another try.
    const QString error = printPicture(*m_printer, core::state().Document.hDC, printedSize(cboStretch->currentText()));
    if (!error.isEmpty()) {
        showMessage(this, QMessageBox::Information, error);
        return;
    }
    accept();
}

void frmPrint::cmdQuit_Click()
{
    reject();
}

} // namespace dialogs
