/*
 * Colour-key operations on drawing surfaces, and the loading of an icon from a file into the
 * editor's document. The mask makers and TransparentBlit compare only the low 24 bits of each
 * pixel with the key converted by toQRgb, and each operation refuses a width or height outside 1
 * to kMaxSurfaceSide. ReplaceColor reuses TransparentBlit with a solid background.
 * ExtractIconToImage draws into a white surface of its own and copies it into the shared document
 * only once the draw has succeeded.
 */
#include "core/blits.h"

#include "core/editor_state.h"
#include "platform/pe/icon_image.h"
#include "platform/pe/pe_icons.h"

#include <QFileInfo>

#include <vector>

namespace core {

namespace {

using platform::gdi::kMaxSurfaceSide;

// Both sides must be from 1 to kMaxSurfaceSide; zero, negative or larger sizes make the operations
// return false and write nothing.
bool validSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxSurfaceSide && h <= kMaxSurfaceSide; }

// Pixel of a surface, or black outside it: a fresh temporary bitmap is
// black where the clipped copy left it alone.
std::uint32_t pixelOr(const Surface &s, int x, int y, std::uint32_t otherwise)
{
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height())
        return otherwise;
    return s.scanLine(y)[x];
}

bool inside(const Surface &s, int x, int y) { return x >= 0 && y >= 0 && x < s.width() && y < s.height(); }

} // namespace

bool MakeColorMask(const Surface &hdcSrc, int x, int y, int w, int h, MonoSurface &hdcMask, Colour KeyColor)
{
    if (!validSize(w, h))
        return false;
    // The key's top byte is cleared before conversion and the result's alpha after it, so alpha
    // never takes part in the match.
    const std::uint32_t key = platform::toQRgb(KeyColor & 0x00FFFFFFu) & 0x00FFFFFFu;
    // The mask is addressed from (0,0) while the source is read from (x,y); mask bits for pixels
    // outside the source are left as they were.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (inside(hdcSrc, x + i, y + j))
                hdcMask.setBit(i, j, (hdcSrc.scanLine(y + j)[x + i] & 0x00FFFFFFu) == key);
    return true;
}

bool MakeColorMask(const Surface &hdcSrc, int x, int y, int w, int h, Surface &hdcMask, Colour KeyColor)
{
    if (!validSize(w, h))
        return false;
    const std::uint32_t key = platform::toQRgb(KeyColor & 0x00FFFFFFu) & 0x00FFFFFFu;
    // A key pixel takes the mask's background colour and any other pixel its text colour, and
    // writes stop at the mask's own width and height.
    const std::uint32_t one = platform::toQRgb(hdcMask.bkColour & 0x00FFFFFFu);
    const std::uint32_t zero = platform::toQRgb(hdcMask.textColour & 0x00FFFFFFu);
    for (int j = 0; j < h && j < hdcMask.height(); ++j)
        for (int i = 0; i < w && i < hdcMask.width(); ++i) {
            // Outside the source the monochrome bitmap keeps its fresh 0.
            const bool isKey = inside(hdcSrc, x + i, y + j) && (hdcSrc.scanLine(y + j)[x + i] & 0x00FFFFFFu) == key;
            hdcMask.scanLine(j)[i] = isKey ? one : zero;
        }
    return true;
}

// A key pixel takes the background pixel at (i,j), from the background's own origin rather than at
// (x,y): with x=5, the source pixel at column 5 reads background column 0.
bool TransparentBlit(const Surface &hdcSrc, int x, int y, int w, int h, Colour KeyColor, const Surface &hdcBack,
                     Surface &hdcDest)
{
    if (!validSize(w, h))
        return false;
    const std::uint32_t key = platform::toQRgb(KeyColor & 0x00FFFFFFu) & 0x00FFFFFFu;
    // Composite first: the destination may be the source or the background.
    std::vector<std::uint32_t> composite(std::size_t(w) * std::size_t(h));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const bool inSource = inside(hdcSrc, x + i, y + j);
            const std::uint32_t src = pixelOr(hdcSrc, x + i, y + j, 0xFF000000u);
            const bool isKey = inSource && (src & 0x00FFFFFFu) == key;
            composite[std::size_t(j) * std::size_t(w) + std::size_t(i)] =
                isKey ? pixelOr(hdcBack, i, j, 0xFF000000u) : src;
        }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (inside(hdcDest, x + i, y + j))
                hdcDest.scanLine(y + j)[x + i] = composite[std::size_t(j) * std::size_t(w) + std::size_t(i)] | 0xFF000000u;
    return true;
}

bool ReplaceColor(const Surface &hdcSrc, int x, int y, int w, int h, Colour KeyColor, Colour FillColor,
                  Surface &hdcDest)
{
    if (!validSize(w, h))
        return false;
    // A w x h surface all in FillColor: since the background is read at (i,j), every key pixel of
    // the area becomes FillColor.
    Surface fill(w, h);
    std::fill(fill.bits(), fill.bits() + std::size_t(w) * std::size_t(h), platform::toQRgb(FillColor & 0x00FFFFFFu));
    return TransparentBlit(hdcSrc, x, y, w, h, KeyColor, fill, hdcDest);
}

int ExtractIconToImage(const QString &FileName, int Mode, int IconIndex)
{
    const QFileInfo info(FileName);
    // An empty name, a path that is not a file, or a hidden file return kExtractMissing and leave
    // the document untouched.
    if (FileName.isEmpty() || !info.isFile() || info.isHidden())
        return kExtractMissing;
    // Drawn aside: a damaged icon must not leave a half-drawn or white
    // picture behind.
    Surface drawn(kIconSide, kIconSide);
    std::fill(drawn.bits(), drawn.bits() + kIconSide * kIconSide, platform::toQRgb(platform::kWhite));
    // Bit 2 of Mode picks the icon at IconIndex; without it the file's associated icon is used.
    const auto icon = (Mode & 2) ? platform::pe::iconFile(FileName, IconIndex)
                                 : platform::pe::associatedIconFile(FileName);
    if (icon && !platform::pe::drawIconFile(drawn, *icon))
        return kExtractUnreadable;
    // An icon the file lists whose data does not read is as damaged; only an
    // index past the file's icons leaves the picture white.
    if (!icon && (Mode & 2) && IconIndex >= 0 && IconIndex < platform::pe::iconCount(FileName))
        return kExtractUnreadable;

    // From here the extraction succeeds and returns 0: the document becomes unmodified, is remade
    // at kIconSide square only when its size differs, and receives the drawn or white picture.
    IconDocument &doc = state().Document;
    doc.Modified = false;
    if (doc.hDC.width() != kIconSide || doc.hDC.height() != kIconSide) {
        doc.hDC = Surface(kIconSide, kIconSide);
        doc.Width = doc.Height = kIconSide;
    }
    std::copy(drawn.bits(), drawn.bits() + kIconSide * kIconSide, doc.hDC.bits());
    return 0;
}

} // namespace core
