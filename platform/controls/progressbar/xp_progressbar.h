#pragma once
// XP_ProgressBar: a progress bar that draws itself in ten looks, keeps its
// settings in its container's property bag and composes every paint in an
// off-screen buffer, so that a changing value never flickers.
//
// Colours are 0x00BBGGRR; with bit 31 set they name a system colour,
// resolved through the control's system-colour table (the application's
// palette unless a test injects another).

#include "platform/controls/progressbar/property_bag.h"
#include "platform/colour.h"
#include "platform/gdi/surface.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace controls {

class XP_ProgressBar : public QWidget {
    Q_OBJECT
public:
    // The looks, by the value of Scrolling; any other value draws XpSmooth.
    enum Look {
        XpBlocks = 0,
        XpSmooth = 1,
        XpSearch = 2,
        Flat = 3,
        Etched = 4,
        Shaded = 5,
        Dark = 6,
        Hatched = 7,
        Picture = 8,
        Glossy = 9,
    };
    static constexpr platform::Colour kHighlight = 0x8000000Du;

    explicit XP_ProgressBar(QWidget *parent = nullptr, platform::SystemColourTable systemColours = {});
    ~XP_ProgressBar() override;

    // ---- Properties ----
    // Bar colour: a system colour is resolved when it is set. Repaints.
    platform::Colour Color() const { return m_color; }
    void setColor(platform::Colour lColor);
    // Hatch style of the hatched look; marks, no repaint.
    int BrushStyle() const { return m_brushStyle; }
    void setBrushStyle(int Style);
    // Caption font, kept as given; no repaint.
    const QFont &Font() const { return m_font; }
    void setCaptionFont(const QFont &fnt) { m_font = fnt; }
    // The window whose client rectangle each paint measures; this control
    // unless the host sets another.
    QWidget *hwnd() const { return m_hwnd ? m_hwnd.data() : const_cast<XP_ProgressBar *>(this); }
    void setHwnd(QWidget *chWnd) { m_hwnd = chWnd; }
    // The drawing surface of every paint: the buffer when there is one.
    platform::gdi::Surface &hdc() { return *m_dc; }
    // Writing hdc (whatever the handle) fits the buffer to the control.
    void setHdc() { bufferStep(); }
    // Pattern of the picture look; a null image is "none". Marks, repaints.
    const QImage &Image() const { return m_image; }
    void setImage(const QImage &handle);
    int Min() const { return m_min; }
    void setMin(int cMin);
    int Max() const { return m_max; }
    void setMax(int cMax);
    int Orientation() const { return m_orientation; }
    void setOrientation(int cOrientation);
    int Scrolling() const { return m_scrolling; }
    void setScrolling(int lScrolling);
    bool ShowText() const { return m_showText; }
    void setShowText(bool bShowText);
    // Value maps Min..Max onto 0..100 %; see setValue.
    int Value() const;
    void setValue(int cValue);

    // The percentage drawn; a paint brings it into 0..100.
    int Percent() const { return m_percent; }

    // ---- Persistence ----
    void WriteProperties(PropertyBag &bag) const;
    void ReadProperties(const PropertyBag &bag);

    // ---- Drawing ----
    // One paint into hdc(), then the buffer to the screen.
    void DrawProgressBar();
    // A line from (x, y) to the point (Width, Height), end point not painted.
    void DrawLine(int x, int y, int Width, int Height, platform::gdi::Surface &cHdc, platform::Colour Color) const;
    // bH true: X2 + 1 vertical lines from column x, rows y .. Y2 - 1;
    // false: Y2 + 1 horizontal lines from row y, columns x .. X2 - 1. The
    // first line has lEndColor, the last lStartcolor. Both colours come
    // back resolved.
    void DrawGradient(platform::Colour &lEndColor, platform::Colour &lStartcolor, int x, int y, int X2, int Y2,
                      platform::gdi::Surface &hdc, const bool &bH) const;
    // Copies the buffer to hdc; a width or height of 0 or less means the
    // buffer's own.
    void pDraw(platform::gdi::Surface &hdc, int xSrc, int ySrc, int WidthSrc, int HeightSrc, int xDst, int yDst) const;

    // Colour arithmetic the looks use.
    platform::Colour TranslateColor(platform::Colour c) const;
    static platform::Colour LightenColor(platform::Colour c, int amount);
    platform::Colour BlendColors(platform::Colour a, platform::Colour b, int weight) const;

    // ---- The buffer, for hosts and tests ----
    bool UseBuffer() const { return m_useBuffer; }
    int MemW() const { return m_memW; }
    int MemH() const { return m_memH; }
    const platform::gdi::Surface &buffer() const { return m_mem; }
    const platform::gdi::Rect &rcBar() const { return m_rcBar; }
    const platform::gdi::Rect &rcText() const { return m_rcText; }

    // The application's system colours: the palette roles that stand for
    // the platform's colour indexes.
    static platform::Colour paletteSystemColour(int index);

signals:
    // A saved setting changed: the container should save the properties.
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The paint without the screen update.
    void paint();
    void mark(const char *name) { emit PropertyChanged(QString::fromLatin1(name)); }

    // The looks.
    void DrawFlat();
    void DrawShaded();
    void DrawPicture();
    void DrawEtched();
    void DrawGlossy();
    void DrawHatched();
    void DrawDark();
    void CalcBlocks();
    void DrawSeparators();
    void DrawXPFrame();
    void DrawXPBar();
    void DrawCaption();
    void CenterTextRect(const QString &text);
    void DrawCaptionOverBar(const QString &text);
    void drawText(const QString &text, const platform::gdi::Rect &r);
    void drawEdge(platform::gdi::Rect r, unsigned edge);

    platform::Colour Lc(int amount) const { return LightenColor(m_color, amount); }
    platform::Colour Dk(int weight) const { return BlendColors(m_color, 0, weight); }

    void FrameRectColor(const platform::gdi::Rect &r, platform::Colour colour, platform::gdi::Surface &dc) const;
    void FillRectColor(const platform::gdi::Rect &r, platform::Colour colour, platform::gdi::Surface &dc) const;

    void bufferStep();
    platform::gdi::Surface *EnsureBuffer(int width, int height);
    void CreateBuffer(int width, int height);
    void DestroyBuffer();

    platform::SystemColourTable m_systemColours;
    platform::Colour m_color = 0;
    // The buffer when there is one, else m_own.
    platform::gdi::Surface *m_dc = nullptr;
    QPointer<QWidget> m_hwnd;
    int m_max = 100;
    int m_min = 0;
    int m_percent = 0;
    bool m_showText = false;
    int m_scrolling = 0;
    int m_orientation = 0;
    int m_brushStyle = 0;
    QImage m_image;
    bool m_useBuffer = false;
    // The off-screen buffer; empty when there is none.
    platform::gdi::Surface m_mem;
    // What a control without a buffer draws on: it has no area to show.
    platform::gdi::Surface m_own;
    QFont m_font;
    int m_memW = 0;
    int m_memH = 0;
    double m_fraction = 0;
    platform::gdi::Rect m_rcClient;
    platform::gdi::Rect m_rcBar;
    platform::gdi::Rect m_rcGap;
    platform::gdi::Rect m_rcText;
    int m_blockWidth = 0;
    int m_blockGap = 0;
};

} // namespace controls
