// The progress bar's properties, saved settings, off-screen buffer and the
// colour and line primitives its looks are drawn with. The looks themselves
// are in xp_progressbar_draw.cpp.

#include "platform/controls/progressbar/xp_progressbar.h"

#include "platform/numbers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <climits>
#include <cmath>

namespace controls {

using platform::Colour;
using platform::gdi::Rect;
using platform::gdi::Surface;

namespace {

// Reads a bag value as a whole number. Anything that converts to a number is rounded, so a saved
// 4.6 comes back as 5. Anything else reads as 0.
int bagInt(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? platform::roundToInt32(d) : 0;
}

// Colours are saved as their 32-bit pattern: a system colour has bit 31 set.
Colour bagColour(const QVariant &v)
{
    // Only the low 32 bits are kept, so a pattern saved sign-extended comes back unchanged: a
    // stored -1 reads as 0xFFFFFFFF. A value that is not a number reads as colour 0.
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? Colour(std::uint64_t(n) & 0xFFFFFFFFu) : 0;
}

} // namespace

Colour XP_ProgressBar::paletteSystemColour(int index)
{
    // Without a GUI application there is no palette to read, so each index takes the classic
    // table's colour.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return platform::classicSystemColour(index);
    const QPalette palette = QGuiApplication::palette();
    QPalette::ColorRole role;
    // Only the indexes listed here take a palette role; any other falls through to the classic
    // table.
    switch (index) {
    case 13: role = QPalette::Highlight; break;
    case 15: role = QPalette::Button; break;
    case 16: role = QPalette::Dark; break;
    case 20: role = QPalette::Light; break;
    case 21: role = QPalette::Shadow; break;
    case 22: role = QPalette::Midlight; break;
    default: return platform::classicSystemColour(index);
    }
    return platform::fromQRgb(palette.color(role).rgb());
}

// An empty table from the caller is replaced by the palette lookup, so TranslateColor has a table
// to resolve through even when no test injects one.
XP_ProgressBar::XP_ProgressBar(QWidget *parent, platform::SystemColourTable systemColours)
    : QWidget(parent)
    , m_systemColours(systemColours ? std::move(systemColours) : platform::SystemColourTable(&paletteSystemColour))
{
    // The caption font starts as the platform's standard font.
    m_font = QFont();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // The fallback surface shares the same table, so a paint made before any buffer exists
    // resolves system colours just as the buffer would.
    m_own.systemColours = m_systemColours;
    m_dc = &m_own;
    // A control has no area until its host places it.
    resize(0, 0);
    // At 0 x 0 no buffer can be made, so this leaves m_dc on m_own until a resize gives the
    // control an area.
    bufferStep();
    m_max = 100;
    m_min = 0;
    m_percent = 0;
    m_orientation = 0;
    m_scrolling = 0;
    // The default colour is stored already resolved, so Color() returns a plain colour rather than
    // the system-colour pattern.
    m_color = TranslateColor(kHighlight);
    DrawProgressBar();
}

XP_ProgressBar::~XP_ProgressBar()
{
    DestroyBuffer();
}

// ---- Properties ----

void XP_ProgressBar::setColor(Colour lColor)
{
    m_color = TranslateColor(lColor);
    DrawProgressBar();
}

void XP_ProgressBar::setBrushStyle(int Style)
{
    m_brushStyle = Style;
    mark("BrushStyle");
}

void XP_ProgressBar::setImage(const QImage &handle)
{
    m_image = handle;
    mark("Image");
    DrawProgressBar();
}

void XP_ProgressBar::setMin(int cMin)
{
    m_min = cMin;
    mark("Min");
}

void XP_ProgressBar::setMax(int cMax)
{
    m_max = cMax;
    mark("Max");
}

void XP_ProgressBar::setOrientation(int cOrientation)
{
    m_orientation = cOrientation;
    mark("Orientation");
    DrawProgressBar();
}

void XP_ProgressBar::setScrolling(int lScrolling)
{
    m_scrolling = lScrolling;
    mark("Scrolling");
    DrawProgressBar();
}

void XP_ProgressBar::setShowText(bool bShowText)
{
    m_showText = bShowText;
    mark("ShowText");
    DrawProgressBar();
}

// Min..Max maps onto 0..100 %, so that a value read back is the value
// written (within the rounding to whole percents). An empty range draws an
// empty bar rather than dividing by zero.
void XP_ProgressBar::setValue(int cValue)
{
    // Example: with Min 0 and Max 200, a value of 50 gives 50 * 100 / 200 = 25 %. With Min equal
    // to Max the bar is set to 0 %.
    const double range = double(m_max) - double(m_min);
    m_percent = range == 0 ? 0 : platform::roundToInt32((double(cValue) - double(m_min)) * 100.0 / range);
    DrawProgressBar();
}

int XP_ProgressBar::Value() const
{
    // The inverse of setValue. Example: with Min 0 and Max 3, setValue(1) stores round(33.3) = 33,
    // and this gives round(0.99) = 1, so the value survives the trip.
    return platform::roundToInt32(double(m_min) + double(m_percent) / 100.0 * (double(m_max) - double(m_min)));
}

// ---- Persistence ----

void XP_ProgressBar::WriteProperties(PropertyBag &bag) const
{
    // Font is written with no default, so it always lands in the bag. Every other entry is left
    // out while it equals its default.
    bag.WriteProperty("Font", QVariant::fromValue(m_font));
    bag.WriteProperty("BrushStyle", m_brushStyle, 4);
    bag.WriteProperty("Color", QVariant::fromValue<quint32>(m_color), QVariant::fromValue<quint32>(kHighlight));
    // A null image becomes an invalid variant, which equals the default, so no Image entry is
    // written.
    bag.WriteProperty("Image", m_image.isNull() ? QVariant() : QVariant(m_image), QVariant());
    bag.WriteProperty("Max", m_max, 100);
    bag.WriteProperty("Min", m_min, 0);
    bag.WriteProperty("Orientation", m_orientation, 0);
    bag.WriteProperty("Scrolling", m_scrolling, 0);
    bag.WriteProperty("ShowText", m_showText, false);
    // The percentage, not the value: it is what the bar shows.
    bag.WriteProperty("Value", m_percent, 0);
}

void XP_ProgressBar::ReadProperties(const PropertyBag &bag)
{
    // A missing Font entry, or one that does not convert, keeps the current font.
    const QVariant font = bag.ReadProperty("Font");
    if (font.canConvert<QFont>())
        m_font = font.value<QFont>();
    m_brushStyle = bagInt(bag.ReadProperty("BrushStyle", 4));
    // Most properties go through their setters, so each one emits PropertyChanged and repaints
    // where that setter does. BrushStyle, Image and Font are assigned directly and emit nothing.
    setColor(bagColour(bag.ReadProperty("Color", QVariant::fromValue<quint32>(kHighlight))));
    const QVariant image = bag.ReadProperty("Image");
    m_image = image.canConvert<QImage>() ? image.value<QImage>() : QImage();
    setMax(bagInt(bag.ReadProperty("Max", 100)));
    setMin(bagInt(bag.ReadProperty("Min", 0)));
    setOrientation(bagInt(bag.ReadProperty("Orientation", 0)));
    setScrolling(bagInt(bag.ReadProperty("Scrolling", 0)));
    setShowText(bag.ReadProperty("ShowText", false).toBool());
    // The saved percentage comes back as it was; passing it through the
    // value arithmetic again would change it whenever Min..Max is not
    // 0..100.
    m_percent = bagInt(bag.ReadProperty("Value", 0));
    DrawProgressBar();
}

// ---- Events ----

void XP_ProgressBar::paintEvent(QPaintEvent *)
{
    paint();
    // The paint runs even with no buffer; only the copy to the screen needs one.
    if (!m_useBuffer || m_mem.isNull())
        return;
    QPainter p(this);
    // After a shrink the buffer can be larger than the control, so only the part the control
    // covers is copied.
    const int w = std::min(width(), m_memW);
    const int h = std::min(height(), m_memH);
    p.drawImage(QPoint(0, 0), m_mem.constImage(), QRect(0, 0, w, h));
}

void XP_ProgressBar::resizeEvent(QResizeEvent *)
{
    // The buffer is remade only when the new size exceeds it, and a first buffer appears once the
    // control has an area.
    bufferStep();
}

void XP_ProgressBar::DrawProgressBar()
{
    // Painting into hdc() now keeps the buffer current for a host that reads it before the next
    // paint event. update() only schedules the copy to the screen.
    paint();
    update();
}

// ---- Primitives ----

Colour XP_ProgressBar::TranslateColor(Colour c) const
{
    return platform::resolveColour(c, m_systemColours);
}

Colour XP_ProgressBar::LightenColor(Colour c, int amount)
{
    // Each channel moves toward 255 by amount. Example: channel 100 with amount 51 gives 100 * 204
    // / 255 = 80, plus 51 = 131. An amount of 255 gives white.
    const int channels[3] = {int(c & 255), int((c / 256) % 256), int((c / 65536) % 256)};
    Colour result = 0;
    for (int i = 0; i < 3; ++i) {
        const int x = std::min(255, (channels[i] * (255 - amount)) / 255 + amount);
        result += Colour(std::clamp(x, 0, 255)) << (8 * i);
    }
    return result;
}

Colour XP_ProgressBar::BlendColors(Colour a, Colour b, int weight) const
{
    // Both colours are resolved first. A weight of 255 gives a and 0 gives b. Example: weight 128
    // with a channel 200 and b channel 0 gives round(128 * 200 / 255) = 100.
    a = TranslateColor(a);
    b = TranslateColor(b);
    Colour result = 0;
    for (int i = 0; i < 3; ++i) {
        const int ac = int((a >> (8 * i)) & 255);
        const int bc = int((b >> (8 * i)) & 255);
        const int x = platform::roundToInt32(double((255 - weight) * bc) / 255.0 + double(weight * ac) / 255.0);
        result += Colour(std::clamp(x, 0, 255)) << (8 * i);
    }
    return result;
}

void XP_ProgressBar::FrameRectColor(const Rect &r, Colour colour, Surface &dc) const
{
    platform::gdi::frameRect(dc, r, platform::gdi::Brush::solid(colour));
}

void XP_ProgressBar::FillRectColor(const Rect &r, Colour colour, Surface &dc) const
{
    platform::gdi::fillRect(dc, r, platform::gdi::Brush::solid(TranslateColor(colour)));
}

void XP_ProgressBar::DrawLine(int x, int y, int Width, int Height, Surface &cHdc, Colour Color) const
{
    // The caller's pen is saved and put back, so drawing a line leaves the surface's pen as it
    // was.
    const platform::gdi::Pen old = cHdc.pen;
    cHdc.pen = platform::gdi::Pen::solid(TranslateColor(Color));
    platform::gdi::moveTo(cHdc, x, y);
    platform::gdi::lineTo(cHdc, Width, Height);
    cHdc.pen = old;
}

void XP_ProgressBar::DrawGradient(Colour &lEndColor, Colour &lStartcolor, int x, int y, int X2, int Y2, Surface &hdc,
                                  const bool &bH) const
{
    lEndColor = TranslateColor(lEndColor);
    lStartcolor = TranslateColor(lStartcolor);
    auto split = [](Colour c) {
        return std::array<float, 3>{float(c & 255), float((c / 256) & 255), float((c & 0xFF0000) / 65536)};
    };
    const auto end = split(lEndColor);
    const auto start = split(lStartcolor);
    // The gradient runs over X2 (across) or Y2 (down) steps. Line i has end + step * i, so line n
    // reaches the start colour exactly.
    const int n = bH ? X2 : Y2;
    // With n = 0 there is no step: the one line takes the end colour.
    std::array<float, 3> step{0, 0, 0};
    if (n != 0) {
        for (int c = 0; c < 3; ++c)
            step[c] = float(double(start[c] - end[c]) / double(n));
    }
    // Lines that fall outside the surface cannot show; skip them rather
    // than walk a range that a caller may have made huge.
    const long long origin = bH ? x : y;
    const long long side = bH ? hdc.width() : hdc.height();
    // Only lines on the surface are drawn. Example: x = -5 on a surface 100 wide with n = 200
    // gives first = 5 and last = min(200, 104) = 104.
    const long long first = std::max<long long>(0, -origin);
    const long long last = std::min<long long>(n, side - 1 - origin);
    for (long long i = first; i <= last; ++i) {
        Colour colour = 0;
        for (int c = 0; c < 3; ++c) {
            const int v = std::clamp(platform::roundToInt32(double(end[c]) + double(step[c]) * double(i)), 0, 255);
            colour += Colour(v) << (8 * c);
        }
        if (bH)
            DrawLine(int(x + i), y, int(x + i), Y2, hdc, colour);
        else
            DrawLine(x, int(y + i), X2, int(y + i), hdc, colour);
    }
}

void XP_ProgressBar::pDraw(Surface &hdc, int xSrc, int ySrc, int WidthSrc, int HeightSrc, int xDst, int yDst) const
{
    if (m_mem.isNull())
        return;
    // Example: pDraw(dc, 0, 0, 0, 0, 10, 10) copies the whole buffer to (10, 10).
    const int w = WidthSrc > 0 ? WidthSrc : m_memW;
    const int h = HeightSrc > 0 ? HeightSrc : m_memH;
    platform::gdi::bitBlt(hdc, xDst, yDst, w, h, m_mem, xSrc, ySrc, platform::gdi::SRCCOPY);
}

// ---- The buffer ----

void XP_ProgressBar::bufferStep()
{
    if (Surface *buffer = EnsureBuffer(width(), height())) {
        m_dc = buffer;
        m_useBuffer = true;
    } else {
        m_dc = &m_own;
    }
}

// A buffer is made anew only when the control outgrows it; a control that
// shrinks goes on drawing into the larger one.
Surface *XP_ProgressBar::EnsureBuffer(int width, int height)
{
    // If there is no buffer yet and the size is zero or negative, no buffer is made and the call
    // returns null.
    if (!m_mem.isNull()) {
        if (width > m_memW || height > m_memH)
            CreateBuffer(width, height);
    } else if (width > 0 && height > 0) {
        CreateBuffer(width, height);
    }
    return m_mem.isNull() ? nullptr : &m_mem;
}

void XP_ProgressBar::CreateBuffer(int width, int height)
{
    // The old buffer goes first, so a size out of range or a failed allocation leaves no buffer
    // and zero dimensions rather than a stale one.
    DestroyBuffer();
    if (width <= 0 || height <= 0 || width > platform::gdi::kMaxSurfaceSide || height > platform::gdi::kMaxSurfaceSide)
        return;
    m_mem = Surface(width, height);
    if (m_mem.isNull()) {
        DestroyBuffer();
        return;
    }
    m_mem.systemColours = m_systemColours;
    m_memW = width;
    m_memH = height;
}

void XP_ProgressBar::DestroyBuffer()
{
    m_mem = Surface();
    m_memW = 0;
    m_memH = 0;
}

} // namespace controls
