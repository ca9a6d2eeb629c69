/*
 * Asks, before a file is written, the colour depth, the optimisation method and, for cursors, the
 * hotspot. The answers go into the dialog's BitCnt and ArrUBnd and into the shared state's
 * SaveOption, HotSpotX and HotSpotY. instance() makes and loads one dialog and then keeps
 * returning it; OK and Cancel only hide it, so its choices carry over to the next save. prepare
 * sets the file kind, which decides whether the hotspot frame shows and whether optimising is
 * enabled, and showFor runs it modally. Closing the window sets SaveOption to 255 and destroys the
 * dialog, so the next instance() starts from the defaults.
 */
#include "dialogs/frm_save.h"

#include "dialogs/common_dialogs.h"
#include "platform/lang/modtrans.h"
#include "platform/controls/placed.h"
#include "core/editor_state.h"
#include "platform/gdi/surface.h"
#include "platform/numbers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

#include <charconv>
#include <cmath>
#include <string>

namespace dialogs {

using namespace platform::gdi;

namespace {

// QPointer becomes null when the dialog is deleted, so instance() builds a new one after a close.
QPointer<frmSave> g_instance;

// One row per line of the depth list, in the same order; cmbSaveAs's index picks the row.
struct DepthEntry {
    const char *text;
    std::int32_t bitCount;
    std::int32_t arrUBnd;
};
constexpr DepthEntry kDepths[] = {
    {"Black/White (1bit)", 1, 127},
    {"16 colors (4bit)", 4, 511},
    {"256 colors (8bit)", 8, 1023},
    {"24 bit!", 24, 3071},
};

} // namespace


// host and owner are used only when a new dialog is made; later calls return the existing one
// whatever they pass.
frmSave &frmSave::instance(core::EditorHost &host, QWidget *owner)
{
    if (!g_instance) {
        g_instance = new frmSave(host, owner);
        g_instance->Form_Load();
    }
    return *g_instance;
}

// Null when no dialog exists; never makes one.
frmSave *frmSave::loaded()
{
    return g_instance.data();
}

frmSave::frmSave(core::EditorHost &host, QWidget *owner)
    : QDialog(owner)
    , m_host(host)
{
    setObjectName("frmSave");
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(245, 168);
    buildControls();
}

frmSave::~frmSave() = default;

void frmSave::buildControls()
{
    Label1 = new QLabel(QString::fromUtf8("Enregistrer sous.."), this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(8, 8, 81, 13);

    cmbSaveAs = new QComboBox(this);
    cmbSaveAs->setObjectName("cmbSaveAs");
    for (const DepthEntry &d : kDepths)
        cmbSaveAs->addItem(QString::fromUtf8(d.text));
    cmbSaveAs->setCurrentIndex(-1);
    cmbSaveAs->setGeometry(16, 32, 105, 21);

    picPrev = new controls::PictureBox(this);
    picPrev->setObjectName("picPrev");
    picPrev->setBorder(controls::PictureBox::Border::Sunken);
    picPrev->setHasSurface(true);
    picPrev->setGeometry(168, 16, 36, 36);

    Frame1 = new controls::FramePlus(QString::fromUtf8("Optimiser"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(8, 64, 113, 65);
    cmbOptimize = new QComboBox(Frame1);
    cmbOptimize->setObjectName("cmbOptimize");
    cmbOptimize->addItems({QStringLiteral("None"), QStringLiteral("High"), QStringLiteral("Extreme!")});
    cmbOptimize->setCurrentIndex(-1);
    cmbOptimize->setGeometry(8, 32, 97, 21);

    Frame2 = new controls::FramePlus(QStringLiteral("Hotspot"), this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(128, 64, 113, 65);
    Label2 = new QLabel(QStringLiteral("X:"), Frame2);
    Label2->setObjectName("Label2");
    Label2->setGeometry(8, 32, 13, 13);
    txtHotX = new QLineEdit(QStringLiteral("0"), Frame2);
    txtHotX->setObjectName("txtHotX");
    txtHotX->setGeometry(24, 32, 25, 19);
    Label3 = new QLabel(QStringLiteral("Y:"), Frame2);
    Label3->setObjectName("Label3");
    Label3->setGeometry(56, 32, 12, 13);
    txtHotY = new QLineEdit(QStringLiteral("0"), Frame2);
    txtHotY->setObjectName("txtHotY");
    txtHotY->setGeometry(72, 32, 25, 19);

    cmdOK = new controls::ButtonPlus(this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setText(QStringLiteral("&OK"));
    cmdOK->setGeometry(16, 136, 97, 25);
    cmdCancel = new controls::ButtonPlus(this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setText(QStringLiteral("&Annuler"));
    cmdCancel->setGeometry(136, 136, 97, 25);

    connect(cmbSaveAs, &QComboBox::currentIndexChanged, this, [this] { cmbSaveAs_Click(); });
    connect(cmbOptimize, &QComboBox::currentIndexChanged, this, [this] { cmbOptimize_Click(); });
    connect(cmdOK, &QToolButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QToolButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(picPrev, &controls::PictureBox::MouseDown, this, &frmSave::picPrev_MouseDown);
    connect(picPrev, &controls::PictureBox::MouseMove, this, &frmSave::picPrev_MouseMove);
    connect(picPrev, &controls::PictureBox::Paint, this, &frmSave::picPrev_Paint);
}

// Called once per dialog, from instance(). Setting the indexes fires the handlers: index 1 gives 4
// bits, which disables optimising, and index 2 sets SaveOption to 2.
void frmSave::Form_Load()
{
    // The preview has the size of the editor's actual-size preview.
    picPrev->resize(m_host.previewBoxSize());
    cmbSaveAs->setCurrentIndex(1);
    cmbOptimize->setCurrentIndex(2);

    m_texts = std::make_unique<lang::FormTexts>(this);
    m_texts->add(Label1, QStringLiteral("Label1"), -1, lang::TextKind::Label);
    m_texts->add(Frame1, QStringLiteral("Frame1"));
    m_texts->add(Frame2, QStringLiteral("Frame2"));
    m_texts->add(Label2, QStringLiteral("Label2"), -1, lang::TextKind::Label);
    m_texts->add(Label3, QStringLiteral("Label3"), -1, lang::TextKind::Label);
    m_texts->add(cmdOK, QStringLiteral("cmdOK"));
    m_texts->add(cmdCancel, QStringLiteral("cmdCancel"));
    lang::MODTrans::LanguageStep(*m_texts);
    controls::fitToTexts(this);
}

// The empty title is reached only by a value outside the four kinds.
QString frmSave::captionFor(SaveKind kind)
{
    switch (kind) {
    case SaveKind::Icon:
        return QStringLiteral("Save Icon");
    case SaveKind::Cursor:
        return QStringLiteral("Save Cursor");
    case SaveKind::Bitmap:
        return QStringLiteral("Save Bitmap");
    case SaveKind::PCX:
        return QStringLiteral("Save PCX");
    }
    return {};
}

void frmSave::prepare(SaveKind kind)
{
    m_kind = kind;
    // Until a kind is given, updateOptimizeEnabled treats the file as paletted.
    m_kindSet = true;
    // This visibility also decides whether cmdOK reads the hotspot boxes.
    Frame2->setVisible(kind == SaveKind::Cursor);
    setWindowTitle(captionFor(kind));
    // Worked out for every save, so that the list's state always matches
    // the kind of file about to be written.
    updateOptimizeEnabled();
}

void frmSave::showFor(SaveKind kind)
{
    prepare(kind);
    exec();
}

// Fills the boxes only; the state's hotspot changes at OK.
void frmSave::presetHotSpot(int x, int y)
{
    txtHotX->setText(QString::number(x));
    txtHotY->setText(QString::number(y));
}

void frmSave::updateOptimizeEnabled()
{
    // Optimising needs 8 bits and an icon or cursor: 8 bits for a Bitmap disables it, 8 bits for
    // an Icon enables it.
    const bool palettedFile = !m_kindSet || m_kind == SaveKind::Icon || m_kind == SaveKind::Cursor;
    cmbOptimize->setEnabled(BitCnt == 8 && palettedFile);
}

void frmSave::cmbSaveAs_Click()
{
    const int index = cmbSaveAs->currentIndex();
    // An index of -1 keeps the previous depth but still refreshes the enabled state and the
    // preview.
    if (index >= 0 && index < int(std::size(kDepths))) {
        BitCnt = kDepths[index].bitCount;
        ArrUBnd = kDepths[index].arrUBnd;
    }
    updateOptimizeEnabled();
    picPrev_Paint();
    picPrev->refresh();
}

void frmSave::cmbOptimize_Click()
{
    const int index = cmbOptimize->currentIndex();
    // Only the three methods reach the shared state; -1 leaves it unchanged.
    if (index >= 0 && index <= 2)
        core::state().SaveOption = std::uint8_t(index);
}

void frmSave::cmdOK_Click()
{
    auto &s = core::state();
    if (!Frame2->isHidden()) {
        const double x = platform::numericPrefix(txtHotX->text());
        // Checked before rounding: 31.4 passes and becomes 31, 31.6 is refused, and -0.4 is
        // refused though it would round to 0.
        if (x > 31 || x < 0) {
            showMessage(this, QMessageBox::Warning,
                        QString::fromUtf8("X Hotspot doit avoir une valeur entre 0 et 31 !"));
            return;
        }
        const double y = platform::numericPrefix(txtHotY->text());
        if (y > 31 || y < 0) {
            showMessage(this, QMessageBox::Warning,
                        QString::fromUtf8("Y Hotspot doit avoir une valeur entre 0 et 31 !"));
            return;
        }
        s.HotSpotX = platform::roundToInt16(x);
        s.HotSpotY = platform::roundToInt16(y);
    }
    // The method written is the one the list shows, whatever happened to
    // the shared value since the user picked it.
    const int method = cmbOptimize->currentIndex();
    if (method >= 0 && method <= 2)
        s.SaveOption = std::uint8_t(method);
    // hide() ends showFor's exec and keeps the dialog, with its choices, for the next save.
    hide();
}

void frmSave::cmdCancel_Click()
{
    // The same 255 that closeEvent writes to mark a cancelled save.
    core::state().SaveOption = 255;
    hide();
}

void frmSave::reject()
{
    // Escape comes through reject, so it cancels and hides like the button, and the dialog stays
    // loaded.
    cmdCancel_Click();
}

void frmSave::closeEvent(QCloseEvent *event)
{
    // Closing the window cancels the save and unloads the dialog: the next
    // save starts again from the defaults. (The main window closes it only
    // at exit, when no save is waiting for the answer.)
    core::state().SaveOption = 255;
    event->accept();
    hide();
    // Cleared now rather than when deleteLater runs, so loaded() answers null at once; a newer
    // dialog held by the pointer is left alone.
    if (g_instance == this)
        g_instance = nullptr;
    deleteLater();
}

void frmSave::picPrev_MouseDown(int, int, int x, int y)
{
    // Any button sets the hotspot to the pixel clicked in the preview; a value past 31 is refused
    // at OK.
    txtHotX->setText(QString::number(x));
    txtHotY->setText(QString::number(y));
}

void frmSave::picPrev_MouseMove(int button, int, int x, int y)
{
    // Dragging updates the boxes only while button 1 is held.
    if (button != 1)
        return;
    txtHotX->setText(QString::number(x));
    txtHotY->setText(QString::number(y));
}

void frmSave::picPrev_Paint()
{
    // BitCnt stays 0 until a depth has been chosen, and nothing is drawn before that.
    if (BitCnt == 0)
        return;
    const Surface &doc = core::state().Document.hDC;
    // Only a document of kIconSide × kIconSide is reduced; otherwise the preview keeps what it
    // showed.
    if (doc.width() != core::kIconSide || doc.height() != core::kIconSide)
        return;
    // The platform's own reduction at this depth, drawn back at 1:1.
    const DibBits dib = getDIBits(doc, BitCnt);
    Surface reduced(core::kIconSide, core::kIconSide);
    // When the bits cannot be set back, the preview is left as it was.
    if (!setDIBits(reduced, dib.bitCount, dib.bits, dib.palette))
        return;
    bitBlt(picPrev->surface(), 0, 0, core::kIconSide, core::kIconSide, reduced, 0, 0, SRCCOPY);
}

} // namespace dialogs
