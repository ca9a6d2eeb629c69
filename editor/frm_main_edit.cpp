// The main window's edit menu: undo, and the exchange of pictures with
// other programs through the system clipboard.

#include "editor/frm_main.h"
#include "dialogs/common_dialogs.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace editor {

using namespace platform::gdi;

namespace {

struct EditMenuItem {
    int index;
    const char *caption;
    const char *shortcut;
};

// Item 0, "&Annuler", is made with the menu bar.
constexpr EditMenuItem kEditMenu[] = {
    {1, "-", ""},
    {2, "Couper", "Ctrl+X"},
    {3, "Copier", "Ctrl+C"},
    {4, "Coller", "Ctrl+V"},
};

constexpr int kUndo = 0;
constexpr int kCut = 2;
constexpr int kCopy = 3;
constexpr int kPaste = 4;

// The cells that cut and copy work on: the selection, or the whole picture
// when there is none. A marquee still being dragged may have its corners in
// any order and reach past the picture, so the area is ordered and kept to
// the picture's cells; it may come out empty.
Rect clipboardArea(const core::EditorState &s)
{
    if (!s.HasSel)
        return {0, 0, core::kIconSide, core::kIconSide};
    auto cell = [](std::int32_t v) { return std::clamp(v, 0, core::kIconSide); };
    const int x1 = cell(std::min(s.SelX1, s.SelX2));
    const int x2 = cell(std::max(s.SelX1, s.SelX2));
    const int y1 = cell(std::min(s.SelY1, s.SelY2));
    const int y2 = cell(std::max(s.SelY1, s.SelY2));
    return {x1, y1, x2, y2};
}

// The part of a pasted picture that lands in the 32 x 32 document, as
// opaque pixels. Only the top-left corner is ever converted, however large
// the picture. Pixels with transparency are laid over white, the picture's
// own transparent colour, rather than taking whatever colour hides under
// their alpha.
QImage pastedCorner(const QImage &picture)
{
    const QImage corner = picture.copy(0, 0, std::min(picture.width(), core::kIconSide),
                                       std::min(picture.height(), core::kIconSide));
    if (!corner.hasAlphaChannel())
        return corner;
    QImage opaque(corner.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter p(&opaque);
    p.drawImage(0, 0, corner);
    return opaque;
}

// Why a picture on the clipboard could not be read. The usual reason is its
// size: the image reader refuses to decode more than its allocation limit
// at once, and the platform's clipboard hands over nothing then.
QString unreadablePictureMessage(const QMimeData &data)
{
    const double limit = double(QImageReader::allocationLimit()) * 1024.0 * 1024.0;
    for (const QString &format : data.formats()) {
        if (limit <= 0.0 || !format.startsWith(QLatin1String("image/")))
            continue;
        QByteArray bytes = data.data(format);
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::ReadOnly))
            continue;
        const QSize size = QImageReader(&buffer).size();
        if (size.isValid() && double(size.width()) * double(size.height()) * 4.0 > limit)
            return QString::fromUtf8("L'image du presse-papiers est trop grande pour être lue (%1 × %2 pixels) : "
                                     "rien n'a été collé.")
                .arg(size.width())
                .arg(size.height());
    }
    return QString::fromUtf8("L'image du presse-papiers n'a pas pu être lue : rien n'a été collé.");
}

} // namespace

void frmMain::buildEditMenu()
{
    mnuEdit[kUndo] = mnuEdit0;
    for (const EditMenuItem &item : kEditMenu) {
        auto *action = new QAction(QString::fromUtf8(item.caption), this);
        action->setObjectName(QStringLiteral("mnuEdit(%1)").arg(item.index));
        if (QByteArray(item.caption) == "-")
            action->setSeparator(true);
        if (*item.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        const int index = item.index;
        connect(action, &QAction::triggered, this, [this, index] { mnuEdit_Click(index); });
        mnuEditPop->addAction(action);
        mnuEdit[std::size_t(item.index)] = action;
    }
}

// No command here takes an undo copy: after a cut or a paste, "&Annuler"
// goes back to the copy of the last earlier edit. None drops the selection.
void frmMain::mnuEdit_Click(int Index)
{
    auto &s = core::state();
    switch (Index) {
    case kUndo:
        RestoreBackup();
        break;
    case kCut:
    case kCopy: {
        const Rect area = clipboardArea(s);
        // An empty area has nothing to put: the clipboard keeps what it
        // holds and nothing is cut.
        if (area.width() <= 0 || area.height() <= 0)
            break;
        // White stays white: the clipboard picture carries no transparency.
        const QImage copy = s.Document.hDC.constImage()
                                .copy(area.left, area.top, area.width(), area.height())
                                .convertToFormat(QImage::Format_RGB888);
        QGuiApplication::clipboard()->setImage(copy);
        if (Index == kCut) {
            fillRect(s.Document.hDC, area, s.hWhiteBrush);
            PictureChanged();
        }
        break;
    }
    case kPaste: {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (!data || !data->hasImage())
            break;
        const QImage picture = QGuiApplication::clipboard()->image();
        if (picture.isNull()) {
            dialogs::showMessage(this, QMessageBox::Critical, unreadablePictureMessage(*data));
            break;
        }
        const Surface corner = Surface::fromImage(pastedCorner(picture));
        bitBlt(s.Document.hDC, 0, 0, corner.width(), corner.height(), corner, 0, 0, SRCCOPY);
        PictureChanged();
        break;
    }
    default:
        break;
    }
}

} // namespace editor
