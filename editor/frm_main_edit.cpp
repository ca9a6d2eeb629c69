// The main window's edit menu: undo, and the exchange of pictures with
// other programs through the system clipboard.

#include "editor/frm_main.h"
#include "dialogs/common_dialogs.h"

#include "core/formats/picture_reader.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <limits>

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

// Another program's picture reaches us as its encoded bytes, under these
// types in order of preference. The bytes Qt would hand over as a picture
// ("application/x-qt-image") come last: their type says nothing of their
// content.
const char *const kOutsidePictureTypes[] = {"image/png", "image/bmp", "image/x-bmp", "image/x-ms-bmp",
                                            "image/gif", "image/jpeg", "application/x-qt-image"};

// Qt's own picture reader decodes as much as this at once by default; an
// outside picture is held to it. Only its top-left corner is pasted, but
// the whole picture is decoded to get there.
constexpr core::formats::PictureLimits kPasteLimits{std::numeric_limits<int>::max(),
                                                    std::int64_t(256) * 1024 * 1024 / 4};

QString unreadablePictureText()
{
    return QString::fromUtf8("L'image du presse-papiers n'a pas pu être lue : rien n'a été collé.");
}
QString tooLargePictureText(const QSize &size)
{
    return QString::fromUtf8("L'image du presse-papiers est trop grande pour être lue (%1 × %2 pixels) : "
                             "rien n'a été collé.")
        .arg(size.width())
        .arg(size.height());
}

// The picture to paste, or the text telling why there is none; neither
// when the clipboard holds no picture.
struct ClipboardPicture {
    QImage picture;
    QString error;
};

ClipboardPicture clipboardPicture(const QClipboard &clipboard)
{
    const QMimeData *data = clipboard.mimeData();
    if (!data)
        return {};
    // A picture this program put on the clipboard is taken as it is.
    if (clipboard.ownsClipboard()) {
        if (!data->hasImage())
            return {};
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        return {picture, picture.isNull() ? unreadablePictureText() : QString()};
    }
    // Another program's is decoded here, with the import's checks: Qt's
    // clipboard would hand it to its bitmap decoder, which fills the rows
    // of a bitmap cut short with whatever memory held.
    const QStringList offered = data->formats();
    for (const char *type : kOutsidePictureTypes) {
        const QString name = QString::fromLatin1(type);
        const auto at = std::find_if(offered.begin(), offered.end(),
                                     [&](const QString &f) { return f.compare(name, Qt::CaseInsensitive) == 0; });
        if (at == offered.end())
            continue;
        QByteArray bytes = data->data(*at);
        if (bytes.isEmpty())
            continue;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        using core::formats::DecodedPicture;
        const DecodedPicture decoded =
            core::formats::decodePicture(buffer, {"png", "bmp", "gif", "jpeg"}, kPasteLimits);
        if (decoded.outcome == DecodedPicture::Outcome::TooLarge)
            return {QImage(), tooLargePictureText(decoded.size)};
        if (decoded.outcome != DecodedPicture::Outcome::Decoded)
            return {QImage(), unreadablePictureText()};
        return {decoded.image, QString()};
    }
    // No bytes at all: a clipboard that stays within the program (a
    // platform without a system clipboard) holds the picture itself.
    if (!data->hasImage())
        return {};
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    return {picture, picture.isNull() ? unreadablePictureText() : QString()};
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
        const ClipboardPicture pasted = clipboardPicture(*QGuiApplication::clipboard());
        if (!pasted.error.isEmpty()) {
            dialogs::showMessage(this, QMessageBox::Critical, pasted.error);
            break;
        }
        if (pasted.picture.isNull())
            break;
        const Surface corner = Surface::fromImage(pastedCorner(pasted.picture));
        bitBlt(s.Document.hDC, 0, 0, corner.width(), corner.height(), corner, 0, 0, SRCCOPY);
        PictureChanged();
        break;
    }
    default:
        break;
    }
}

} // namespace editor
