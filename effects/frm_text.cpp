/*
 * Implements the text dialog. Every control redraws through RedrawMe, which draws a sample of the
 * chosen font into picPreview. It also builds m_result as the document with txtText printed at
 * OffX, OffY in NewForeColor. The offsets are stored in OffX and OffY by the boxes' change
 * handlers, and RedrawMe reads those stored values. Apply writes m_result over the whole document
 * and repaints picOrg; the dialog stays open for further applies, and Cancel only closes it.
 */
#include "effects/frm_text.h"

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "platform/controls/placed.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace effects {

using platform::Colour;
using platform::gdi::Brush;
using platform::gdi::Surface;

// Rounds ties to even: "12.5" gives 12 and "-3" gives -3.
std::int32_t offsetFromText(const QString &text)
{
    return platform::roundToInt32(platform::numericPrefix(text));
}

std::optional<QFont> makeFont(const TextFont &choice)
{
    // Asking Qt for an unknown or empty family would quietly give some
    // other font: with nothing to choose from there is nothing to draw.
    if (choice.family.isEmpty())
        return std::nullopt;
    QFont f(choice.family);
    // Points become pixels at 96 per inch, rounded half up: 8 points gives 10.67, so 11 pixels,
    // and 12 points gives 16. Zero or negative sizes clamp to 1 pixel.
    const double pixels = std::floor(choice.points * 96.0 / 72.0 + 0.5);
    f.setPixelSize(int(std::clamp(pixels, 1.0, 4096.0)));
    f.setBold(choice.bold);
    f.setItalic(choice.italic);
    f.setUnderline(choice.underline);
    f.setStrikeOut(choice.strikeOut);
    // Without antialiasing every text pixel takes the full colour. Without font merging, glyphs
    // the family lacks are not drawn from another font.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void printText(Surface &s, const QFont &font, const QString &text, std::int64_t x, std::int64_t y, Colour c)
{
    // The text grows right and down from its corner, so a corner at or past the right or bottom
    // edge draws nothing.
    if (text.isEmpty() || s.isNull() || x >= s.width() || y >= s.height())
        return;
    const QFontMetrics fm(font);
    // Generous bounds for the line and whatever hangs over its ends; a line
    // that ends before the surface begins is not drawn at all, so the
    // painter never sees coordinates far outside the picture.
    const std::int64_t reach = std::int64_t(fm.horizontalAdvance(text)) + 2 * std::int64_t(fm.maxWidth()) + 2 * std::int64_t(fm.height());
    const std::int64_t tall = 2 * std::int64_t(fm.height()) + 2;
    // Skips lines that end left of or above the surface, even counting overhangs.
    if (x + reach <= 0 || y + tall <= 0)
        return;

    QImage img = s.image();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // Overhangs to the left of or above the corner (italics) stay out.
    const int left = int(std::max<std::int64_t>(x, 0));
    const int top = int(std::max<std::int64_t>(y, 0));
    // Clips from the visible corner to the surface's edge.
    p.setClipRect(QRect(left, top, s.width() - left, s.height() - top));
    p.setFont(font);
    // Only the low 24 bits, the RGB part, reach the pen.
    p.setPen(QColor::fromRgb(platform::toQRgb(c & 0x00FFFFFFu)));
    p.setBackgroundMode(Qt::TransparentMode);
    // drawText takes the baseline; adding the ascent makes y the top of the line.
    p.drawText(QPoint(int(x), int(y) + fm.ascent()), text);
}

// Index 4 is "8", the size Form_Load selects.
const std::array<const char *, 31> &frmText::sizeEntries()
{
    static const std::array<const char *, 31> entries = {
        "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
        "20", "21", "22", "23", "24", "26", "28", "30", "34", "38", "42", "46", "50", "60", "72",
    };
    return entries;
}

frmText::frmText(core::EditorHost &host, QWidget *owner)
    : QDialog(owner)
    , m_host(host)
    , m_result(core::kIconSide, core::kIconSide)
{
    setObjectName("frmText");
    setWindowTitle(QString::fromUtf8(kCaption));
    // Unlike the effect dialogs there is no fixed-size hint; setFixedSize alone keeps the size.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(345, 209);
    buildControls();
}

frmText::~frmText() = default;

void frmText::buildControls()
{
    auto label = [this](QWidget *parent, const char *name, const char *text, QRect geometry) {
        return controls::plainLabel(parent, name, QString::fromUtf8(text), geometry);
    };
    auto box = [](QWidget *parent, const char *name, QRect geometry) {
        auto *b = new controls::PictureBox(parent);
        b->setObjectName(name);
        b->setGeometry(geometry);
        return b;
    };
    auto frame = [](QWidget *parent, const char *name, const char *caption, QRect geometry) {
        return controls::placed(new QGroupBox(QString::fromUtf8(caption), parent), name, geometry);
    };
    auto edit = [](QWidget *parent, const char *name, const char *text, QRect geometry) {
        return controls::placed(new QLineEdit(QString::fromUtf8(text), parent), name, geometry);
    };
    // Each box gets its own font at 8.25 points, so each letter shows the style it turns on.
    auto check = [](QWidget *parent, const char *name, const char *text, QRect geometry, QFont font) {
        auto *c = new QCheckBox(QString::fromUtf8(text), parent);
        c->setObjectName(name);
        c->setGeometry(geometry);
        font.setPointSizeF(8.25);
        c->setFont(font);
        return c;
    };

    Label1 = label(this, "Label1", "Originale:", {8, 8, 56, 13});
    picOrg = box(this, "picOrg", {24, 24, 36, 36});
    picOrg->setBorder(controls::PictureBox::Border::Sunken);
    picOrg->setHasSurface(true);
    Label2 = label(this, "Label2", "Résultat:", {80, 8, 51, 13});
    picResult = box(this, "picResult", {88, 24, 36, 36});
    picResult->setBorder(controls::PictureBox::Border::Sunken);
    picResult->setHasSurface(true);
    Label3 = label(this, "Label3", "Mon texte:", {184, 8, 61, 13});
    txtText = edit(this, "txtText", "Texte", {184, 24, 81, 19});

    Frame4 = frame(this, "Frame4", "", {8, 64, 225, 137});
    cmbFonts = new QComboBox(Frame4);
    cmbFonts->setObjectName("cmbFonts");
    controls::listsSystemNames(cmbFonts);
    cmbFonts->setGeometry(8, 16, 121, 21);
    cmbFontSize = new QComboBox(Frame4);
    cmbFontSize->setObjectName("cmbFontSize");
    cmbFontSize->setGeometry(136, 16, 73, 21);
    for (const char *entry : sizeEntries())
        cmbFontSize->addItem(QString::fromLatin1(entry));
    cmbFontSize->setCurrentIndex(-1);

    Frame2 = frame(Frame4, "Frame2", "Effets", {16, 48, 65, 73});
    QFont sans("MS Sans Serif");
    QFont bold = sans;
    bold.setBold(true);
    QFont italic("Times New Roman");
    italic.setItalic(true);
    QFont underlined = sans;
    underlined.setUnderline(true);
    QFont struck = sans;
    struck.setStrikeOut(true);
    chkBold = check(Frame2, "chkBold", "B", {8, 16, 25, 25}, bold);
    chkItalic = check(Frame2, "chkItalic", "I", {32, 16, 25, 25}, italic);
    chkUnderlined = check(Frame2, "chkUnderlined", "U", {8, 40, 25, 25}, underlined);
    chkStrikeThrough = check(Frame2, "chkStrikeThrough", "S", {32, 40, 25, 25}, struck);

    Frame1 = frame(Frame4, "Frame1", "Example", {112, 48, 97, 81});
    picPreview = box(Frame1, "picPreview", {8, 16, 81, 57});
    picPreview->setHasSurface(true);

    Frame3 = frame(this, "Frame3", "position", {248, 64, 83, 75});
    Label4 = label(Frame3, "Label4", "X:", {8, 24, 10, 13});
    txtOffX = edit(Frame3, "txtOffX", "0", {32, 22, 33, 19});
    Label5 = label(Frame3, "Label5", "Y:", {8, 50, 10, 13});
    txtOffY = edit(Frame3, "txtOffY", "0", {32, 48, 33, 19});

    cmdapply = new controls::ButtonPlus(this);
    cmdapply->setObjectName("cmdapply");
    cmdapply->setText(QString::fromUtf8("&Appliquer"));
    cmdapply->setGeometry(240, 144, 97, 25);
    cmdCancel = new controls::ButtonPlus(this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setText(QString::fromUtf8("&Annuler"));
    cmdCancel->setGeometry(240, 176, 97, 25);

    // Connected after every control has its starting value, so building the controls triggers no
    // redraw.
    for (QCheckBox *c : {chkBold, chkItalic, chkUnderlined, chkStrikeThrough})
        connect(c, &QCheckBox::clicked, this, &frmText::RedrawMe);
    connect(cmbFonts, &QComboBox::currentIndexChanged, this, &frmText::RedrawMe);
    connect(cmbFontSize, &QComboBox::currentIndexChanged, this, &frmText::RedrawMe);
    connect(txtText, &QLineEdit::textChanged, this, &frmText::RedrawMe);
    connect(txtOffX, &QLineEdit::textChanged, this, &frmText::txtOffX_Change);
    connect(txtOffY, &QLineEdit::textChanged, this, &frmText::txtOffY_Change);
    connect(picOrg, &controls::PictureBox::Paint, this, &frmText::picOrg_Paint);
    // RedrawMe also runs whenever picPreview paints, so the sample and the result are redrawn with
    // it.
    connect(picPreview, &controls::PictureBox::Paint, this, &frmText::RedrawMe);
    connect(cmdapply, &QToolButton::clicked, this, &frmText::cmdapply_Click);
    connect(cmdCancel, &QToolButton::clicked, this, &frmText::cmdCancel_Click);
}

void frmText::showEvent(QShowEvent *event)
{
    // Loads before the base show, so the lists and offsets are filled when the window appears.
    Form_Load();
    QDialog::showEvent(event);
}

void frmText::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    picOrg->resize(m_host.previewBoxSize());
    picResult->resize(m_host.previewBoxSize());
    // Selects 8 points (11 pixels). The change fires RedrawMe.
    cmbFontSize->setCurrentIndex(4);
    QCoreApplication::processEvents();
    // Setting the texts fires the change handlers, which parse OffX and OffY back. An integer
    // comes back unchanged.
    txtOffX->setText(QString::number(OffX));
    txtOffY->setText(QString::number(OffY));
    loadFonts(QFontDatabase::families());
    languageStep();
}

namespace {

// The platform names a family that several foundries make once per foundry,
// as "Nimbus Sans [urw]"; the user picks a family, by its plain name, once.
// It also lists the generic names "Serif", "Sans Serif" and "Monospace"
// beside the real families: they only stand for one of those, so they are
// left out.
QStringList plainFamilies(const QStringList &families)
{
    // A family without a trailing bracket is kept whole. So is one that is only a bracket, such as
    // "[x]", since the pattern needs a name before it. "Foo [a]" and "Foo [b]" both become one
    // "Foo", in first-seen order.
    static const QRegularExpression foundry(QStringLiteral("^(.*\\S)\\s*\\[[^\\[\\]]*\\]$"));
    static const QStringList generic{QStringLiteral("Serif"), QStringLiteral("Sans Serif"),
                                     QStringLiteral("Monospace")};
    QStringList listed;
    for (const QString &family : families) {
        const QRegularExpressionMatch m = foundry.match(family);
        const QString name = m.hasMatch() ? m.captured(1) : family;
        if (!listed.contains(name) && !generic.contains(name))
            listed << name;
    }
    return listed;
}

} // namespace

void frmText::loadFonts(const QStringList &families)
{
    cmbFonts->clear();
    const QStringList listed = plainFamilies(families);
    if (listed.isEmpty()) {
        // With no installed font the list still offers the application's
        // own font, by the family it is drawn in, so the dialog keeps working.
        const QString fallback = QFontInfo(QApplication::font()).family();
        // If the application font reports no family, Qt's default family is listed instead.
        cmbFonts->addItem(fallback.isEmpty() ? QFont().defaultFamily() : fallback);
    } else {
        cmbFonts->addItems(listed);
    }
    // The first family whose name begins with the sought name wins.
    int found = cmbFonts->findText(QStringLiteral("MS Sans Serif"), Qt::MatchStartsWith);
    // Else the family the desktop's font is drawn in: the name the desktop
    // gives is often a generic one, which the list leaves out.
    if (found < 0) {
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        // MatchFixedString compares the whole name, ignoring case.
        found = cmbFonts->findText(QFontInfo(desktop).family(), Qt::MatchFixedString);
    }
    // With neither found, the first family in the list is chosen.
    cmbFonts->setCurrentIndex(found >= 0 ? found : 0);
    // Filling the list already made index 0 current, and setCurrentIndex emits nothing for an
    // unchanged index, so the redraw is asked for here.
    RedrawMe();
}

void frmText::languageStep()
{
    lang::FormTexts texts(this);
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5})
        texts.add(l, l->objectName(), -1, lang::TextKind::Label);
    for (QWidget *w : std::initializer_list<QWidget *>{Frame1, Frame2, Frame3, Frame4, chkBold, chkItalic,
                                                       chkUnderlined, chkStrikeThrough, cmdapply, cmdCancel})
        texts.add(w, w->objectName());
    lang::MODTrans::LanguageStep(texts);
    controls::fitToTexts(this);
}

TextFont frmText::fontChoice() const
{
    TextFont choice;
    choice.bold = chkBold->isChecked();
    choice.italic = chkItalic->isChecked();
    choice.underline = chkUnderlined->isChecked();
    choice.strikeOut = chkStrikeThrough->isChecked();
    choice.family = cmbFonts->currentText();
    // The size text goes through its numeric prefix, so "8" gives 8 points.
    choice.points = platform::numericPrefix(cmbFontSize->currentText());
    return choice;
}

std::optional<QFont> frmText::SetFont() const
{
    return makeFont(fontChoice());
}

void frmText::RedrawMe()
{
    const std::optional<QFont> font = SetFont();

    Surface &preview = picPreview->surface();
    // The box is cleared each time; with no font it stays empty.
    platform::gdi::fillRect(preview, preview.rect(), Brush::solid(picPreview->backColor()));
    if (font && !preview.isNull()) {
        const QString sample = QString::fromLatin1(kSample);
        const QFontMetrics fm(*font);
        // Centred whatever the size: a large sample shows its middle.
        const double left = (preview.width() - fm.horizontalAdvance(sample)) / 2.0;
        const double top = (preview.height() - fm.height()) / 2.0;
        QImage img = preview.image();
        QPainter p(&img);
        p.setFont(*font);
        p.setPen(QColor::fromRgb(platform::toQRgb(NewForeColor & 0x00FFFFFFu)));
        p.drawText(QPointF(left, top + fm.ascent()), sample);
    }
    picPreview->refresh();

    const Surface &doc = core::state().Document.hDC;
    platform::gdi::fillRect(m_result, m_result.rect(), Brush::solid(platform::kWhite));
    platform::gdi::bitBlt(m_result, 0, 0, core::kIconSide, core::kIconSide, doc, 0, 0, platform::gdi::SRCCOPY);
    // With no font, m_result is the plain copy of the document.
    if (font)
        printText(m_result, *font, txtText->text(), OffX, OffY, NewForeColor);

    Surface &shown = picResult->surface();
    // The box may be larger than the picture; the area past it shows the box's back colour.
    platform::gdi::fillRect(shown, shown.rect(), Brush::solid(picResult->backColor()));
    platform::gdi::bitBlt(shown, 0, 0, core::kIconSide, core::kIconSide, m_result, 0, 0, platform::gdi::SRCCOPY);
    picResult->refresh();
}

void frmText::picOrg_Paint()
{
    Surface &shown = picOrg->surface();
    platform::gdi::bitBlt(shown, 0, 0, core::kIconSide, core::kIconSide, core::state().Document.hDC, 0, 0,
                          platform::gdi::SRCCOPY);
}

void frmText::txtOffX_Change()
{
    // Stores the offset RedrawMe uses, then redraws with it.
    OffX = offsetFromText(txtOffX->text());
    RedrawMe();
}

void frmText::txtOffY_Change()
{
    OffY = offsetFromText(txtOffY->text());
    RedrawMe();
}

void frmText::cmdapply_Click()
{
    // Rebuilds m_result from the document as it stands now, so a second apply prints onto the
    // first.
    RedrawMe();
    platform::gdi::bitBlt(core::state().Document.hDC, 0, 0, core::kIconSide, core::kIconSide, m_result, 0, 0,
                          platform::gdi::SRCCOPY);
    m_host.PictureChanged();
    // picOrg now shows the applied picture, which is the starting point for the next apply.
    picOrg_Paint();
    picOrg->refresh();
}

void frmText::cmdCancel_Click()
{
    // What was applied stays in the picture.
    reject();
}

} // namespace effects
