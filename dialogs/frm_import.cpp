#include "dialogs/frm_import.h"

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "core/formats/picture_reader.h"
#include "dialogs/common_dialogs.h"
#include "platform/controls/placed.h"
#include "platform/numbers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace dialogs {

using platform::gdi::Surface;

namespace {

const Filter kPictureFilter = {
    {QStringLiteral("Supported pictures"), QStringLiteral("*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf")},
    {QStringLiteral("Windows Bitmaps (*.bmp;*.dib)"), QStringLiteral("*.bmp;*.dib")},
    {QStringLiteral("Compuserve GIF (*.gif)"), QStringLiteral("*.gif")},
    {QStringLiteral("JPEG bitmaps (*.jpg)"), QStringLiteral("*.jpg")},
    {QStringLiteral("Windows Metafiles (*.wmf;*.emf)"), QStringLiteral("*.wmf;*.emf")},
    {QStringLiteral("All files (*.*)"), QStringLiteral("*.*")},
};

constexpr int kScrollBarSide = 17;
// Corners are typed as at most nine digits, so they always fit 32 bits.
constexpr int kCornerDigits = 9;

// Keeps the dialog from taking the end of one of its own message boxes or
// file dialogs for a new activation.
class ChildWindow {
public:
    explicit ChildWindow(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~ChildWindow() { --m_depth; }
    ChildWindow(const ChildWindow &) = delete;
    ChildWindow &operator=(const ChildWindow &) = delete;

private:
    int &m_depth;
};

} // namespace

void frmImport::Show(core::EditorHost &host, QWidget *owner)
{
    frmImport dlg(host, owner);
    dlg.exec();
}

frmImport::frmImport(core::EditorHost &host, QWidget *owner)
    : QDialog(owner)
    , m_host(host)
{
    setObjectName("frmImport");
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    // Sized by its border: a size grip in the corner would lie on
    // "&Importer", which the layout keeps 5 pixels from the corner.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    buildControls();
    resize(373, 375);

    // The dialog counts as activated when the focus comes to it from
    // another window of the program, not back from its own file dialog or
    // message boxes, nor back from another program.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        if (!focus)
            return;
        QWindow *own = windowHandle();
        if (focus == own) {
            const bool fresh = !m_focusWasHere && !m_focusWasChild && m_childDepth == 0;
            m_focusWasHere = true;
            m_focusWasChild = false;
            if (fresh && !m_activationQueued) {
                m_activationQueued = true;
                QTimer::singleShot(0, this, [this] {
                    m_activationQueued = false;
                    Form_Activate();
                });
            }
            return;
        }
        bool child = m_childDepth > 0;
        for (QWindow *w = focus->transientParent(); w && !child; w = w->transientParent())
            child = w == own;
        m_focusWasHere = false;
        m_focusWasChild = child;
    });
}

frmImport::~frmImport() = default;

void frmImport::buildControls()
{
    auto label = [](QWidget *parent, const char *name, const char *text, QRect geometry) {
        return controls::plainLabel(parent, name, QString::fromUtf8(text), geometry);
    };
    auto box = [this](const char *name, const char *text, QRect geometry) {
        auto *e = new QLineEdit(QString::fromUtf8(text), this);
        e->setObjectName(name);
        e->setGeometry(geometry);
        // Digits only, and few enough of them to fit 32 bits.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setMaxLength(kCornerDigits);
        return e;
    };

    Label1 = label(this, "Label1", "Image complète :", {16, 8, 102, 13});
    Picture1 = new controls::PictureBox(this);
    Picture1->setObjectName("Picture1");
    Picture1->setBorder(controls::PictureBox::Border::Sunken);
    Picture1->setGeometry(16, 24, 293, 309);
    // The viewport follows the window: it starts right under its title
    // whatever room the texts get, and the layout sizes it.
    controls::sizedByItsLayout(Picture1);
    // The picture box's inner area: its children sit at inner coordinates.
    m_view = new QWidget(Picture1);
    m_view->setObjectName("Picture1Inner");
    m_view->setGeometry(Picture1->borderWidth(), Picture1->borderWidth(), Picture1->scaleWidth(),
                        Picture1->scaleHeight());

    picFull = new controls::PictureBox(m_view);
    picFull->setObjectName("picFull");
    picFull->setBackColor(platform::kWhite);
    picFull->setHasSurface(true);
    picFull->setGeometry(0, 0, 272, 288);
    scrHorizontal = new QScrollBar(Qt::Horizontal, m_view);
    scrHorizontal->setObjectName("scrHorizontal");
    scrHorizontal->setGeometry(0, 288, 273, kScrollBarSide);
    scrVertical = new QScrollBar(Qt::Vertical, m_view);
    scrVertical->setObjectName("scrVertical");
    scrVertical->setGeometry(272, 0, kScrollBarSide, 289);
    for (QScrollBar *bar : {scrHorizontal, scrVertical}) {
        // The picture moves when a drag of the thumb ends, not during it.
        bar->setTracking(false);
        bar->setRange(0, 0);
        bar->setSingleStep(16);
        bar->raise();
    }

    Label2 = label(this, "Label2", "Résultat:", {320, 8, 51, 13});
    picResult = new controls::PictureBox(this);
    picResult->setObjectName("picResult");
    picResult->setBorder(controls::PictureBox::Border::Sunken);
    picResult->setHasSurface(true);
    picResult->setGeometry(328, 24, 36, 36);

    Label3 = label(this, "Label3", "X1:", {312, 96, 20, 13});
    txtLeft = box("txtLeft", "0", {320, 112, 41, 19});
    Label4 = label(this, "Label4", "Y1:", {312, 136, 19, 13});
    txtTop = box("txtTop", "0", {320, 152, 41, 19});
    Label5 = label(this, "Label5", "X2:", {312, 176, 20, 13});
    txtWidth = box("txtWidth", "32", {320, 192, 41, 19});
    Label6 = label(this, "Label6", "Y2:", {312, 216, 19, 13});
    txtHeight = box("txtHeight", "3", {320, 232, 41, 19});

    cmdSelect = new controls::ButtonPlus(this);
    cmdSelect->setObjectName("cmdSelect");
    cmdSelect->setText(QStringLiteral("&Selectionner image"));
    cmdSelect->setGeometry(16, 344, 145, 25);
    cmdImport = new controls::ButtonPlus(this);
    cmdImport->setObjectName("cmdImport");
    cmdImport->setText(QStringLiteral("&Importer"));
    cmdImport->setGeometry(264, 344, 97, 25);

    connect(cmdSelect, &QToolButton::clicked, this, &frmImport::cmdSelect_Click);
    connect(cmdImport, &QToolButton::clicked, this, &frmImport::cmdImport_Click);
    connect(picFull, &controls::PictureBox::MouseDown, this, &frmImport::picFull_MouseDown);
    connect(picFull, &controls::PictureBox::MouseMove, this, &frmImport::picFull_MouseMove);
    connect(picFull, &controls::PictureBox::MouseUp, this, &frmImport::picFull_MouseUp);
    connect(picFull, &controls::PictureBox::Paint, this, [this] { ReDraw(true); });
    connect(scrHorizontal, &QScrollBar::valueChanged, this, [this](int v) { picFull->move(-v, picFull->y()); });
    connect(scrVertical, &QScrollBar::valueChanged, this, [this](int v) { picFull->move(picFull->x(), -v); });
    connect(txtLeft, &QLineEdit::textChanged, this, [this] { numberBoxChanged(txtLeft, X1); });
    connect(txtTop, &QLineEdit::textChanged, this, [this] { numberBoxChanged(txtTop, Y1); });
    connect(txtWidth, &QLineEdit::textChanged, this, [this] { numberBoxChanged(txtWidth, X2); });
    connect(txtHeight, &QLineEdit::textChanged, this, [this] { numberBoxChanged(txtHeight, Y2); });
}

void frmImport::showEvent(QShowEvent *event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void frmImport::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    picFull->surface().bkMode = platform::gdi::BkMode::Transparent;
    picResult->resize(m_host.previewBoxSize());
    X1 = platform::roundToInt32(platform::numericPrefix(txtLeft->text()));
    Y1 = platform::roundToInt32(platform::numericPrefix(txtTop->text()));
    X2 = platform::roundToInt32(platform::numericPrefix(txtWidth->text()));
    Y2 = platform::roundToInt32(platform::numericPrefix(txtHeight->text()));
    applyMinimumSize();
    Form_Resize();
}

void frmImport::applyMinimumSize()
{
    // The smallest client area the layout holds at, from the controls as
    // the fit sized them: the two titles and the two buttons side by side,
    // the right-hand column above "&Importer", each pair apart by the
    // layout's own 5 pixels, and a viewport with room for its two scroll
    // bars beside the column. The preview's title stands left of its
    // anchored place when its text is wider, as the fit pulls it inside.
    // Never more than the screen leaves the window.
    constexpr int kGap = 5;
    const int titles = Label1->geometry().right() + 1 + kGap + std::max(picResult->width() + 10, Label2->width());
    const int buttons = cmdSelect->geometry().right() + 1 + kGap + cmdImport->width() + 5;
    const int viewportFrame = 2 * Picture1->borderWidth();
    const int viewportWide = Picture1->x() + viewportFrame + 2 * kScrollBarSide + kGap + columnWidth();
    int column = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, picResult, Label3, txtLeft, Label4, txtTop, Label5,
                                                       txtWidth, Label6, txtHeight})
        column = std::max(column, w->geometry().bottom() + 1);
    const int aboveImport = column + kGap + cmdImport->height() + 5;
    const int viewportHigh = Picture1->y() + viewportFrame + 2 * kScrollBarSide + cmdSelect->height() + 10;
    QSize least(std::max({titles, buttons, viewportWide}), std::max(aboveImport, viewportHigh));
    if (QScreen *screen = this->screen()) {
        const QSize frame = frameGeometry().size() - geometry().size();
        least = least.boundedTo(screen->availableGeometry().size() - frame);
    }
    setMinimumSize(least);
}

int frmImport::columnWidth() const
{
    // The boxes 5 pixels from the right edge and their labels 5 left of
    // them; a label wider than its box reaches further left, its right edge
    // 5 pixels from the window's.
    int widest = 0;
    for (QLabel *l : {Label3, Label4, Label5, Label6})
        widest = std::max(widest, l->width());
    return std::max(txtLeft->width() + 10, widest + 5);
}

void frmImport::Form_Activate()
{
    if (m_activating)
        return;
    m_activating = true;
    if (!hasPicture()) {
        QCoreApplication::processEvents();
        cmdSelect_Click();
        if (!hasPicture()) {
            m_activating = false;
            reject();
            return;
        }
    }
    languageStep();
    m_activating = false;
}

void frmImport::languageStep()
{
    ++m_languageSteps;
    lang::FormTexts texts(this);
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5, Label6})
        texts.add(l, l->objectName(), -1, lang::TextKind::Label);
    texts.add(cmdSelect, "cmdSelect");
    texts.add(cmdImport, "cmdImport");
    lang::MODTrans::LanguageStep(texts);
    controls::fitToTexts(this);
    applyMinimumSize();
}

void frmImport::cmdSelect_Click()
{
    QString fileName;
    {
        ChildWindow child(m_childDepth);
        fileName = ShowOpenDialog(this, kPictureFilter, QString::fromLatin1(kOpenTitle));
    }
    if (fileName.isEmpty())
        return;

    // The new picture replaces the old one only once it has loaded: a file
    // that fails keeps what the dialog showed, and the corners with it.
    core::formats::LoadedPicture loaded = core::formats::loadPicture(fileName);
    if (!loaded.picture) {
        ChildWindow child(m_childDepth);
        showMessage(this, QMessageBox::Critical, loaded.error);
        return;
    }
    m_picture = std::move(*loaded.picture);

    scrVertical->setValue(0);
    scrHorizontal->setValue(0);
    picFull->setGeometry(0, 0, m_picture.width(), m_picture.height());
    ReDraw(true);
    setScrollRanges();
}

void frmImport::setScrollRanges()
{
    // The vertical bar's left edge is the visible width of the picture, the
    // horizontal bar's top edge its visible height. The picture's size cap
    // keeps both maxima well inside a scroll bar's range.
    const int horizontal = m_picture.width() - scrVertical->x();
    const int vertical = m_picture.height() - scrHorizontal->y();
    scrHorizontal->setRange(0, std::max(0, horizontal));
    scrVertical->setRange(0, std::max(0, vertical));
    scrHorizontal->setPageStep(std::max(1, scrVertical->x()));
    scrVertical->setPageStep(std::max(1, scrHorizontal->y()));
    scrVertical->setEnabled(vertical > 0);
    scrHorizontal->setEnabled(horizontal > 0);
}

void frmImport::ArrangeNumbers(std::int32_t &nX1, std::int32_t &nY1, std::int32_t &nX2, std::int32_t &nY2)
{
    if (nX1 > nX2)
        std::swap(nX1, nX2);
    if (nY1 > nY2)
        std::swap(nY1, nY2);
}

void frmImport::drawBand(int width)
{
    // An outline drawn by inverting: drawn twice, it is gone. A wide pen
    // stands across the outline's pixels, so each pixel of the band is
    // inverted exactly once.
    Surface &s = picFull->surface();
    const int half = width / 2;
    const std::int64_t left = std::min(X1, X2);
    const std::int64_t right = std::max(X1, X2);
    const std::int64_t top = std::min(Y1, Y2);
    const std::int64_t bottom = std::max(Y1, Y2);
    if (right <= left || bottom <= top)
        return;
    auto clampInt = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -1, std::int64_t(1) << 30)); };
    const int oL = clampInt(left - half), oR = clampInt(right + half);
    const int oT = clampInt(top - half), oB = clampInt(bottom + half);
    const int iL = clampInt(left + half + 1), iR = clampInt(right - 1 - half);
    const int iT = clampInt(top + half + 1), iB = clampInt(bottom - 1 - half);
    if (iR <= iL || iB <= iT) {
        platform::gdi::invertRect(s, {oL, oT, oR, oB});
    } else {
        platform::gdi::invertRect(s, {oL, oT, oR, iT});
        platform::gdi::invertRect(s, {oL, iB, oR, oB});
        platform::gdi::invertRect(s, {oL, iT, iL, iB});
        platform::gdi::invertRect(s, {iR, iT, oR, iB});
    }
    picFull->refresh();
}

frmImport::Corners frmImport::arranged() const
{
    // The stored corners stay as the boxes show them; only their use is
    // ordered. Swapping the stored ones would make a corner typed next
    // pair with the other box's old value.
    Corners c{X1, Y1, X2, Y2};
    ArrangeNumbers(c.x1, c.y1, c.x2, c.y2);
    return c;
}

void frmImport::ReDraw(bool ShowRect)
{
    const Corners c = arranged();
    Surface &full = picFull->surface();
    platform::gdi::fillRect(full, full.rect(), platform::gdi::Brush::solid(picFull->backColor()));
    if (hasPicture())
        platform::gdi::bitBlt(full, 0, 0, full.width(), full.height(), m_picture, 0, 0, platform::gdi::SRCCOPY);
    if (ShowRect) {
        m_penWidth = 1;
        drawBand(m_penWidth);

        Surface &result = picResult->surface();
        // The preview shows the rectangle alone: what lies outside the
        // picture stays white, as it will in the document.
        platform::gdi::fillRect(result, result.rect(), platform::gdi::Brush::solid(platform::kWhite));
        if (hasPicture()) {
            m_picture.stretchMode = platform::gdi::StretchMode::Halftone;
            result.stretchMode = platform::gdi::StretchMode::Halftone;
            platform::gdi::stretchBlt(result, 0, 0, core::kIconSide, core::kIconSide, m_picture, c.x1, c.y1,
                                      c.x2 - c.x1, c.y2 - c.y1, platform::gdi::SRCCOPY);
        }
        picResult->refresh();
    }
    picFull->refresh();
}

void frmImport::numberBoxChanged(QLineEdit *box, std::int32_t &corner)
{
    corner = platform::roundToInt32(platform::numericPrefix(box->text()));
    ReDraw(true);
}

void frmImport::picFull_MouseDown(int, int, int X, int Y)
{
    ReDraw(false);
    X1 = X;
    Y1 = Y;
    m_penWidth = 3;
    drawBand(m_penWidth);
}

void frmImport::picFull_MouseMove(int Button, int, int X, int Y)
{
    X = std::clamp(X, 0, picFull->scaleWidth());
    Y = std::clamp(Y, 0, picFull->scaleHeight());
    if (Button != 1)
        return;
    drawBand(m_penWidth);
    X2 = X;
    Y2 = Y;
    drawBand(m_penWidth);
}

void frmImport::picFull_MouseUp(int, int, int X, int Y)
{
    X2 = std::clamp(X, 0, picFull->scaleWidth());
    Y2 = std::clamp(Y, 0, picFull->scaleHeight());
    txtLeft->setText(QString::number(X1));
    txtTop->setText(QString::number(Y1));
    txtWidth->setText(QString::number(X2));
    txtHeight->setText(QString::number(Y2));
}

void frmImport::cmdImport_Click()
{
    if (!hasPicture())
        return;
    const Corners c = arranged();
    if (c.x2 == c.x1 || c.y2 == c.y1) {
        ChildWindow child(m_childDepth);
        showMessage(this, QMessageBox::Warning,
                    QString::fromUtf8("Le rectangle à importer est vide : tracez-le sur l'image ou "
                                      "tapez ses deux coins."));
        return;
    }
    Surface &doc = core::state().Document.hDC;
    m_picture.stretchMode = platform::gdi::StretchMode::Halftone;
    doc.stretchMode = platform::gdi::StretchMode::Halftone;
    // The whole picture is replaced: where the rectangle leaves the loaded
    // picture the icon is white (transparent), not what it held before.
    Surface result(core::kIconSide, core::kIconSide);
    result.stretchMode = platform::gdi::StretchMode::Halftone;
    platform::gdi::fillRect(result, result.rect(), core::state().hWhiteBrush);
    platform::gdi::stretchBlt(result, 0, 0, core::kIconSide, core::kIconSide, m_picture, c.x1, c.y1, c.x2 - c.x1,
                              c.y2 - c.y1, platform::gdi::SRCCOPY);
    platform::gdi::bitBlt(doc, 0, 0, core::kIconSide, core::kIconSide, result, 0, 0, platform::gdi::SRCCOPY);
    // The imported picture is not the current file's: closing asks first.
    m_host.PictureChanged();
    accept();
}

void frmImport::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmImport::Form_Resize()
{
    const int W = width();
    const int H = height();
    // A negative size cannot be given: that step is skipped and the next
    // one runs. Positions may go negative when the window is very small.
    auto sizeIf = [](int value, auto apply) {
        if (value >= 0)
            apply(value);
    };
    // The column's left edge; the viewport ends 5 pixels before it.
    const int columnLeft = W - columnWidth();
    sizeIf(columnLeft - 5 - Picture1->x(), [this](int v) { Picture1->resize(v, Picture1->height()); });
    sizeIf(H - Picture1->y() - cmdSelect->height() - 10, [this](int v) { Picture1->resize(Picture1->width(), v); });
    m_view->setGeometry(Picture1->borderWidth(), Picture1->borderWidth(), Picture1->scaleWidth(),
                        Picture1->scaleHeight());
    cmdSelect->move(cmdSelect->x(), H - cmdSelect->height() - 5);
    cmdImport->move(W - cmdImport->width() - 5, cmdSelect->y());
    Label2->move(W - picResult->width() - 10, Label2->y());
    picResult->move(W - picResult->width() - 5, picResult->y());
    Label3->move(columnLeft, Label3->y());
    for (QLabel *l : {Label4, Label5, Label6})
        l->move(Label3->x(), l->y());
    txtLeft->move(W - txtLeft->width() - 5, txtLeft->y());
    for (QLineEdit *e : {txtTop, txtWidth, txtHeight})
        e->move(txtLeft->x(), e->y());
    const int innerW = Picture1->scaleWidth();
    const int innerH = Picture1->scaleHeight();
    scrVertical->move(innerW - scrVertical->width(), scrVertical->y());
    scrHorizontal->move(scrHorizontal->x(), innerH - scrHorizontal->height());
    sizeIf(innerW - scrVertical->width(), [this](int v) { scrHorizontal->resize(v, scrHorizontal->height()); });
    sizeIf(innerH - scrHorizontal->height(), [this](int v) { scrVertical->resize(scrVertical->width(), v); });
    setScrollRanges();
}

} // namespace dialogs
