// One paint of the progress bar: clear, the look that Scrolling chooses, the
// caption. L, T, R and B below are the client rectangle's edges as they
// stand when a step runs; the XP looks move L right by 3 while they draw the
// bar and take it back when they draw the frame.

#include "platform/controls/progressbar/xp_progressbar.h"

#include "platform/numbers.h"

#include <QFontMetrics>
#include <QPainter>

#include <climits>
#include <cmath>

namespace controls {

using platform::Colour;
using platform::gdi::Rect;
using platform::gdi::Surface;

namespace {

// Edge parts, as the platform's edge drawing names them.
constexpr unsigned kRaisedOuter = 1;
constexpr unsigned kSunkenOuter = 2;
constexpr unsigned kRaisedInner = 4;
constexpr unsigned kSunkenInner = 8;
// The etched edge pairs a sunken outer ring with a raised inner one, and the bump edge is the
// reverse.
constexpr unsigned kEdgeEtched = kSunkenOuter | kRaisedInner;
constexpr unsigned kEdgeBump = kRaisedOuter | kSunkenInner;

// System colour indexes of the 3-D edges.
constexpr Colour kShadow = 0x80000000u | 16;
constexpr Colour kHilight = 0x80000000u | 20;
constexpr Colour kDarkShadow = 0x80000000u | 21;
constexpr Colour kLight = 0x80000000u | 22;

} // namespace

// The steps run in a set order. The background goes first, each look draws over it, and the
// caption comes last so that it lies on top of the bar.
void XP_ProgressBar::paint()
{
    // A negative percentage shows as an empty bar, as one over 100 shows
    // as a full one.
    m_percent = std::clamp(m_percent, 0, 100);
    const QWidget *window = hwnd();
    // The client rectangle is rebuilt from the window's size at every paint. Left therefore starts
    // at 0 whatever shift a look made, and the looks and CenterTextRect take right and bottom as
    // the width and height.
    m_rcClient = {0, 0, window->width(), window->height()};
    Surface &dc = *m_dc;
    // The dark look needs a black ground, and every other look a white one.
    FillRectColor(m_rcClient, m_scrolling == Dark ? platform::kBlack : platform::kWhite, dc);
    switch (m_scrolling) {
    case Flat: DrawFlat(); break;
    case Etched: DrawEtched(); break;
    case Shaded: DrawShaded(); break;
    case Dark: DrawDark(); break;
    case Hatched: DrawHatched(); break;
    case Picture: DrawPicture(); break;
    case Glossy: DrawGlossy(); break;
    // Every value not named above, XpBlocks and XpSearch among them, takes the XP path. CalcBlocks
    // shifts L and sizes m_rcBar, and DrawXPBar draws that bar. DrawXPFrame must run last because
    // it takes the shift back.
    default:
        CalcBlocks();
        DrawXPBar();
        if (m_scrolling == XpBlocks)
            DrawSeparators();
        DrawXPFrame();
        break;
    }
    DrawCaption();
}

// ---- Caption ----

void XP_ProgressBar::drawText(const QString &text, const Rect &r)
{
    Surface &dc = *m_dc;
    if (dc.isNull() || r.isEmpty())
        return;
    QImage image = dc.image();
    QPainter p(&image);
    QFont font = m_font;
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(QColor::fromRgb(platform::toQRgb(TranslateColor(dc.textColour))));
    // The text is clipped to the rectangle, so a rectangle narrower than the text shows only the
    // text's left part.
    const QRect box(r.left, r.top, r.width(), r.height());
    p.setClipRect(box);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void XP_ProgressBar::CenterTextRect(const QString &text)
{
    QFont font = m_font;
    font.setStyleStrategy(QFont::NoAntialias);
    QImage probe(1, 1, QImage::Format_RGB32);
    // The size is measured against an image rather than a widget, because drawText also paints
    // into an image.
    const QFontMetrics metrics(font, &probe);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const double R = m_rcClient.right;
    const double B = m_rcClient.bottom;
    // With R = 200, B = 20, w = 30 and h = 14, the box runs from 85 to 115 across and from 3 to 17
    // down.
    m_rcText.left = platform::roundToInt32(R / 2 - w / 2.0);
    m_rcText.top = platform::roundToInt32(B / 2 - h / 2.0);
    m_rcText.right = m_rcText.left + w;
    m_rcText.bottom = m_rcText.top + h;
}

void XP_ProgressBar::DrawCaption()
{
    const QString text = m_scrolling == XpSearch ? QStringLiteral("Searching..")
                                                 : QString::number(m_percent) + QStringLiteral(" %");
    // The text is built before this test, but nothing is drawn when captions are off.
    if (!m_showText)
        return;
    Surface &dc = *m_dc;
    // The text goes over the look without a background. The mode is put
    // back afterwards: the hatched look's spaces depend on it, and they must
    // look the same at every paint, not only at the first one into a new
    // buffer.
    const platform::gdi::BkMode savedMode = dc.bkMode;
    dc.bkMode = platform::gdi::BkMode::Transparent;
    dc.textColour = TranslateColor(m_scrolling == Dark ? 0xC0C0C0 : 0);
    CenterTextRect(text);
    // e is the bar end in pixels, taken as a share of the client width.
    const double e = m_percent / 100.0 * m_rcClient.right;
    const bool overBar = m_scrolling == Dark || m_scrolling == Glossy;
    // Take the text from 85 to 115 on R = 200. At 50 %, e = 100: the whole text is drawn, then 85
    // to 100 again in the bar colour. At 60 %, e = 120 passes 115, so the first drawing is skipped
    // and the second covers the whole text.
    if (!(overBar && e > m_rcText.right))
        drawText(text, m_rcText);
    if (overBar && e >= m_rcText.left) {
        // The part left of the bar end again, in the colour that shows on
        // the bar.
        DrawCaptionOverBar(text);
    }
    dc.bkMode = savedMode;
}

void XP_ProgressBar::DrawCaptionOverBar(const QString &text)
{
    Surface &dc = *m_dc;
    dc.textColour = TranslateColor(m_scrolling == Dark ? Lc(80) : platform::kWhite);
    const double R = m_rcClient.right;
    // Left is recomputed from the width CenterTextRect stored, and right becomes the bar end, so
    // drawText's clip keeps just the part over the bar. This changes m_rcText, so it has to run
    // after the full caption is drawn.
    m_rcText.left = platform::roundToInt32(R / 2 - (m_rcText.right - m_rcText.left) / 2.0);
    m_rcText.right = platform::roundToInt32(m_percent / 100.0 * R);
    drawText(text, m_rcText);
}

// ---- XP looks ----

void XP_ProgressBar::CalcBlocks()
{
    // Looks other than XpBlocks have no blocks. A step is then just the 2-pixel gap, and the bar
    // end snaps to an even offset from its start.
    m_blockWidth = m_scrolling == XpBlocks ? 6 : 0;
    m_blockGap = 2;
    // DrawXPFrame takes this shift back. m_rcBar starts as a copy of the shifted rectangle.
    m_rcClient.left += 3;
    m_rcBar = m_rcClient;
    const int stepLen = m_blockGap + m_blockWidth;
    // The scale is 98, so the bar reaches R at 98 %.
    m_fraction = m_percent / 98.0;
    if (m_fraction < 0)
        m_fraction = 0;
    const int L = m_rcClient.left, T = m_rcClient.top, R = m_rcClient.right, B = m_rcClient.bottom;
    if (m_orientation == 0) {
        // Whole blocks only: the bar end is cut back to a step boundary.
        const int x = platform::roundToInt32((R - L) * m_fraction + L);
        m_rcBar.right = x - ((x - m_rcBar.left) % stepLen);
        if (m_rcBar.right < L)
            m_rcBar.right = L;
    } else {
        // Vertically the bar grows from the bottom, so the fraction becomes the share left empty
        // at the top.
        m_fraction = 1 - m_fraction;
        const int y = platform::roundToInt32((B - T) * m_fraction + T);
        // y - bottom is zero or negative, and C++'s % keeps that sign, so the top moves down to a
        // step boundary counted up from B. With T = 0, B = 100 and 49 %: y = 50, -50 % 8 = -2, and
        // the top lands on 52.
        m_rcBar.top = y - ((y - m_rcBar.bottom) % stepLen);
        if (m_rcBar.top > B)
            m_rcBar.top = B;
    }
}

void XP_ProgressBar::DrawXPBar()
{
    Surface &dc = *m_dc;
    const int R = m_rcClient.right, B = m_rcClient.bottom;
    Colour C = m_color;
    auto gradient = [&](Colour end, Colour start, int x, int y, int x2, int y2, bool bH) {
        DrawGradient(end, start, x, y, x2, y2, dc, bH);
    };
    if (m_orientation == 0) {
        // A stub shows even at 0 %.
        if (m_rcBar.right < 15)
            m_rcBar.right = 12;
        // The body spans x 4 to the bar end, pulled in by 4 when that end lies within 4 pixels of
        // R. It spans rows 8 to B - 8.
        const Rect body{4, 8, m_rcBar.right + 4 > R ? m_rcBar.right - 4 : m_rcBar.right, B - 8};
        // The search look draws no body. It draws three short gradients, each 40 darker than the
        // one before, spaced 12 apart. At 0 % they start 45 pixels left of the bar end, and they
        // move right as the percentage grows.
        if (m_scrolling == XpSearch) {
            for (int i = 0; i < 3; ++i) {
                const int x = platform::roundToInt32(m_rcBar.right + i * (m_blockGap + 10) - (100 - m_percent) / 100.0 * 45);
                gradient(Lc(220 - 40 * i), Lc(200 - 40 * i), x, 3, 9, B - 2, true);
            }
            return;
        }
        // Bands above and below the flat body shade from Lc(150) into the bar colour and back.
        gradient(Lc(150), C, 4, 3, body.right, 6, false);
        FillRectColor(body, C, dc);
        gradient(C, Lc(150), 4, body.bottom - 2, body.right, 6, false);
    } else {
        const Rect body{9, m_rcBar.top, R - 8, B};
        if (m_scrolling == XpSearch) {
            for (int i = 0; i < 3; ++i) {
                const int y = m_rcBar.top + i * (m_blockGap + 10);
                gradient(Lc(220 - 40 * i), Lc(200 - 40 * i), R - 2, y, 2, 9, false);
            }
            return;
        }
        gradient(Lc(150), C, 4, m_rcBar.top, 4, B, true);
        FillRectColor(body, C, dc);
        gradient(C, Lc(150), R - 8, m_rcBar.top, 4, B, true);
    }
}

void XP_ProgressBar::DrawSeparators()
{
    Surface &dc = *m_dc;
    const platform::gdi::Brush white = platform::gdi::Brush::solid(platform::kWhite);
    const int stepLen = m_blockGap + m_blockWidth;
    m_rcGap = m_rcClient;
    if (m_orientation == 0) {
        // The counter is 64-bit, so stepping past a bar end near INT_MAX cannot overflow. With the
        // bar at left 3 and 8-pixel steps, the gaps cover 10 to 12, 18 to 20 and so on, up to the
        // bar end.
        for (long long x = m_rcBar.left + m_blockWidth; x <= m_rcBar.right; x += stepLen) {
            m_rcGap.left = int(x + 1);
            m_rcGap.right = int(x + 1 + m_blockGap);
            platform::gdi::fillRect(dc, m_rcGap, white);
        }
    } else {
        // Vertically the gaps are laid from the bottom up, each just above a step boundary, while
        // a whole block still fits above it.
        for (long long y = m_rcBar.bottom; y >= m_rcBar.top + m_blockWidth; y -= stepLen) {
            m_rcGap.top = int(y - 2);
            m_rcGap.bottom = int(y - 2 + m_blockGap);
            platform::gdi::fillRect(dc, m_rcGap, white);
        }
    }
}

void XP_ProgressBar::DrawXPFrame()
{
    Surface &dc = *m_dc;
    // This takes back the 3 that CalcBlocks or DrawGlossy added to L. Without that earlier shift,
    // the outline's left edge would fall at -3.
    m_rcClient.left -= 3;
    const int R = m_rcClient.right, B = m_rcClient.bottom;
    DrawLine(2, 1, R - 2, 1, dc, 0xBEBEBE);
    DrawLine(2, B - 2, R - 2, B - 2, dc, 0xEFEFEF);
    DrawLine(1, 2, 1, B - 2, dc, 0xBEBEBE);
    DrawLine(2, 2, 2, B - 2, dc, 0xEFEFEF);
    DrawLine(2, 2, R - 2, 2, dc, 0xEFEFEF);
    DrawLine(R - 2, 2, R - 2, B - 2, dc, 0xEFEFEF);
    // The outline goes over the bevel, and the corner pixels below go over the outline.
    FrameRectColor(m_rcClient, TranslateColor(0x686868), dc);
    // The rounded corners; a coordinate is counted from the left or top, or
    // back from R or B.
    static constexpr struct {
        int x;
        bool fromRight;
        int y;
        bool fromBottom;
        Colour colour;
    } corners[] = {
        {0, false, 0, false, 0xFFFFFF}, {0, false, 1, false, 0xA6ABAC}, {0, false, 2, false, 0x7D7E7F},
        {1, false, 0, false, 0xA7ABAC}, {1, false, 1, false, 0x777777}, {2, false, 0, false, 0x7D7E7F},
        {2, false, 2, false, 0xBEBEBE}, {0, false, 1, true, 0xFFFFFF},  {1, false, 1, true, 0xA6ABAC},
        {2, false, 1, true, 0x7D7E7F},  {0, false, 3, true, 0x7D7E7F},  {0, false, 2, true, 0xA7ABAC},
        {1, false, 2, true, 0x777777},  {1, true, 0, false, 0xFFFFFF},  {1, true, 1, false, 0xBEBEBE},
        {1, true, 2, false, 0x7D7E7F},  {2, true, 2, false, 0xBEBEBE},  {2, true, 1, false, 0x686868},
        {1, true, 1, true, 0xFFFFFF},   {1, true, 2, true, 0xBEBEBE},   {1, true, 3, true, 0x7D7E7F},
        {2, true, 2, true, 0x777777},   {2, true, 1, true, 0xBEBEBE},   {3, true, 1, true, 0x7D7E7F},
    };
    // Each entry sets one pixel, counting back from R or B where its flags say so. For example,
    // {2, true, 1, true} lands on (R - 2, B - 1).
    for (const auto &c : corners)
        platform::gdi::setPixel(dc, c.fromRight ? R - c.x : c.x, c.fromBottom ? B - c.y : c.y, TranslateColor(c.colour));
}

// ---- The other looks ----

void XP_ProgressBar::drawEdge(Rect r, unsigned edge)
{
    Surface &dc = *m_dc;
    // Draws one ring, with top and left in the first colour and bottom and right in the second. An
    // empty rectangle draws nothing.
    auto side = [&](const Rect &q, Colour topLeft, Colour bottomRight) {
        if (q.isEmpty())
            return;
        const Colour tl = TranslateColor(topLeft);
        const Colour br = TranslateColor(bottomRight);
        DrawLine(q.left, q.top, q.right - 1, q.top, dc, tl);
        DrawLine(q.left, q.top, q.left, q.bottom - 1, dc, tl);
        DrawLine(q.left, q.bottom - 1, q.right, q.bottom - 1, dc, br);
        DrawLine(q.right - 1, q.top, q.right - 1, q.bottom, dc, br);
    };
    // Each ring tests the raised bit before the sunken one, so a value with both bits set shows
    // raised.
    if (edge & kRaisedOuter)
        side(r, kLight, kDarkShadow);
    else if (edge & kSunkenOuter)
        side(r, kShadow, kHilight);
    // The inner ring sits one pixel inside the outer one, even when no outer ring was drawn.
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (edge & kRaisedInner)
        side(r, kHilight, kShadow);
    else if (edge & kSunkenInner)
        side(r, kDarkShadow, kLight);
}

void XP_ProgressBar::DrawFlat()
{
    Surface &dc = *m_dc;
    const int L = m_rcClient.left, W = m_rcClient.right - m_rcClient.left, B = m_rcClient.bottom;
    FrameRectColor(m_rcClient, Lc(100), dc);
    // The bar starts inside the 1-pixel frame. With W = 200 at 50 %, it ends at 100.
    m_rcBar = {1, 1, platform::roundToInt32(m_percent / 100.0 * W + L), B - 1};
    FillRectColor(m_rcBar, Lc(180), dc);
}

void XP_ProgressBar::DrawEtched()
{
    drawEdge(m_rcClient, kEdgeEtched);
    const int L = m_rcClient.left, W = m_rcClient.right - m_rcClient.left, B = m_rcClient.bottom;
    // The scale is W - 4, so at 100 % with W = 200 the gradient ends at 196.
    const int n = platform::roundToInt32(m_percent / 100.0 * (W - 4) + L);
    Colour end = Lc(140), start = Lc(200);
    DrawGradient(end, start, 2, 2, n, B - 3, *m_dc, true);
}

void XP_ProgressBar::DrawShaded()
{
    Surface &dc = *m_dc;
    const int L = m_rcClient.left, R = m_rcClient.right, W = R - L, B = m_rcClient.bottom;
    FrameRectColor(m_rcClient, Lc(10), dc);
    // The scale is 101, so with W = 200 a full bar ends at 198. Only the right edge of m_rcBar is
    // set or used here.
    m_rcBar.right = platform::roundToInt32(m_percent / 101.0 * W + L);
    Colour c1 = m_color, c2 = Lc(100);
    // The full-width gradient is the empty track. The bar's gradient goes over it, and a dark line
    // marks the bar's end.
    DrawGradient(c1, c2, 2, 2, R - 2, B - 5, dc, false);
    Colour c3 = Lc(250), c4 = m_color;
    DrawGradient(c3, c4, 3, 3, m_rcBar.right, B - 6, dc, false);
    DrawLine(m_rcBar.right, 2, m_rcBar.right, B - 2, dc, Lc(25));
}

void XP_ProgressBar::DrawDark()
{
    Surface &dc = *m_dc;
    const int L = m_rcClient.left, W = m_rcClient.right - L, B = m_rcClient.bottom;
    FrameRectColor(m_rcClient, Dk(200), dc);
    const int n = platform::roundToInt32(m_percent / 100.0 * (W - 5) + L);
    Colour end = 0, start = LightenColor(Dk(100), 10);
    DrawGradient(end, start, 2, 2, n, B - 2, dc, true);
}

void XP_ProgressBar::DrawHatched()
{
    Surface &dc = *m_dc;
    drawEdge(m_rcClient, kEdgeBump);
    const int L = m_rcClient.left, W = m_rcClient.right - L, B = m_rcClient.bottom;
    m_rcBar = {2, 2, platform::roundToInt32(m_percent / 101.0 * W + L), B - 2};
    // The style is read as a signed 16-bit value. 0xFFFF becomes -1 and is refused below, while
    // 0x10003 becomes 3.
    const int style = std::int16_t(std::uint16_t(m_brushStyle));
    // This is set before the style test, so it stays set even when the bar is left unfilled.
    dc.bkColour = Lc(140);
    // A style the platform does not know makes no brush: the bar stays
    // unfilled.
    if (style < 0 || style > 5)
        return;
    platform::gdi::fillRect(dc, m_rcBar,
                            platform::gdi::Brush::hatched(platform::gdi::HatchStyle(style), TranslateColor(Color())));
}

void XP_ProgressBar::DrawPicture()
{
    Surface &dc = *m_dc;
    // Only a sunken outer ring is drawn. Without a picture the bar stays empty.
    drawEdge(m_rcClient, kSunkenOuter);
    if (m_image.isNull())
        return;
    const int L = m_rcClient.left, W = m_rcClient.right - L, B = m_rcClient.bottom;
    m_rcBar.right = platform::roundToInt32(m_percent / 101.0 * W + L);
    // The picture tiles the bar from the surface's origin, as a pattern
    // brush does; the fill is the bar end wide, from column 2.
    const Rect fill = Rect{2, 2, 2 + m_rcBar.right, 2 + (B - 4)};
    // Clipping to the surface keeps the loops below inside each scan line.
    const Rect clipped{std::max(fill.left, 0), std::max(fill.top, 0), std::min(fill.right, dc.width()),
                       std::min(fill.bottom, dc.height())};
    if (clipped.isEmpty())
        return;
    const QImage tile = m_image.convertToFormat(QImage::Format_RGB32);
    const int tw = tile.width(), th = tile.height();
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        // Row and column come from the surface coordinates modulo the tile size, so the pattern
        // stays in place as the bar grows.
        const auto *src = reinterpret_cast<const std::uint32_t *>(tile.constScanLine(y % th));
        std::uint32_t *dst = dc.scanLine(y);
        for (int x = clipped.left; x < clipped.right; ++x)
            dst[x] = src[x % tw] | 0xFF000000u;
    }
}

void XP_ProgressBar::DrawGlossy()
{
    Surface &dc = *m_dc;
    const int L = m_rcClient.left, R = m_rcClient.right, W = R - L, B = m_rcClient.bottom;
    m_rcBar.right = platform::roundToInt32(m_percent / 100.0 * (W - 4) + L);
    // With B = 21, h = 9. The upper gradients start at row 2 and the lower ones at row h.
    const int h = platform::roundToInt32((B - 3) / 2.0);
    auto gradient = [&](Colour end, Colour start, int x, int y, int x2, int y2) {
        DrawGradient(end, start, x, y, x2, y2, dc, false);
    };
    // The track is drawn first, white into silver above and flat below. Then the bar goes over the
    // same rows up to its end.
    gradient(0xFFFFFF, 0xC0C0C0, 2, 2, R - 3, h);
    const Colour s = BlendColors(0xC0C0C0, 0, 255);
    gradient(s, s, 2, h, R - 3, h);
    gradient(Lc(150), Dk(180), 2, 2, m_rcBar.right, h);
    gradient(Dk(190), m_color, 2, h, m_rcBar.right, h);
    // This makes the shift CalcBlocks would have made, since DrawXPFrame takes 3 off L.
    m_rcClient.left = L + 3;
    DrawXPFrame();
}

} // namespace controls
