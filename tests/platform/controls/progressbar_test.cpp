// The progress bar: its saved settings, its value arithmetic, its off-screen
// buffer and the pixels of its ten looks.

#include "platform/controls/progressbar/property_bag.h"
#include "platform/controls/progressbar/xp_progressbar.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using controls::PropertyBag;
using controls::XP_ProgressBar;
using platform::Colour;
using platform::gdi::getPixel;

namespace {

// A fixed, non-system bar colour. The expected shades below are worked from its three channel
// bytes, 0x33, 0x5E and 0xA8 from the low byte up.
constexpr Colour C = 0x00A85E33;

// LightenColor and BlendColors(C, 0, w) worked out by hand from the channel
// formulas, so that the looks are checked against numbers, not against the
// control's own arithmetic.
Colour lighten(Colour c, int a)
{
    // Each of the three low bytes moves toward 255 by a out of 255, with integer division, capped
    // at 255. For C and a = 100, the low byte 51 becomes 51 * 155 / 255 + 100 = 131 = 0x83. a = 0
    // keeps c, and a = 255 gives white.
    Colour r = 0;
    for (int i = 0; i < 3; ++i) {
        const int x = int((c >> (8 * i)) & 255);
        r |= Colour(std::min(255, x * (255 - a) / 255 + a)) << (8 * i);
    }
    return r;
}

// A control with the classic system colours, at a given size, drawn.
std::unique_ptr<XP_ProgressBar> makeBar(int w, int h, int look, int percent, Colour colour = C)
{
    // The buffer is attached after the resize so it is made at the test's size. The value is set
    // last, after the colour and the look.
    auto bar = std::make_unique<XP_ProgressBar>(nullptr, platform::classicSystemColour);
    bar->resize(w, h);
    bar->setHdc();
    bar->setColor(colour);
    bar->setScrolling(look);
    bar->setValue(percent);
    return bar;
}

// Reads the off-screen buffer rather than the screen, so the pixel checks work on a control that
// is never shown.
Colour px(const XP_ProgressBar &bar, int x, int y) { return getPixel(bar.buffer(), x, y); }

// True if any pixel of the half-open rectangle (right and bottom excluded) has colour c; an empty
// rectangle holds nothing.
bool rectHolds(const XP_ProgressBar &bar, const platform::gdi::Rect &r, Colour c)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (px(bar, x, y) == c)
                return true;
    return false;
}

// One expected pixel of a look: the buffer at (x, y) must equal colour.
struct Probe {
    int x, y;
    Colour colour;
};

} // namespace

// Lets a vector of probes be a QTest data column.
Q_DECLARE_METATYPE(std::vector<Probe>)

class ProgressBarTest : public QObject {
    Q_OBJECT
private slots:
    // ---- Defaults and the property bag ----

    void defaults()
    {
        XP_ProgressBar bar(nullptr, platform::classicSystemColour);
        QCOMPARE(bar.Max(), 100);
        QCOMPARE(bar.Min(), 0);
        QCOMPARE(bar.Percent(), 0);
        QCOMPARE(bar.Value(), 0);
        QCOMPARE(bar.Scrolling(), 0);
        QCOMPARE(bar.Orientation(), 0);
        QCOMPARE(bar.ShowText(), false);
        QCOMPARE(bar.BrushStyle(), 0);
        QVERIFY(bar.Image().isNull());
        // The system highlight, resolved once.
        QCOMPARE(bar.Color(), platform::classicSystemColour(13));

        // Saved, a fresh control leaves out what equals the bag's defaults;
        // its BrushStyle 0 is not the bag's default 4.
        PropertyBag bag;
        // Written from a fresh control, only the three keys below survive.
        bar.WriteProperties(bag);
        QStringList keys;
        for (const auto &kv : bag.values())
            keys << kv.first;
        QCOMPARE(keys, QStringList({"Font", "BrushStyle", "Color"}));
    }

    void emptyBagGivesTheBagDefaults()
    {
        // Max, Scrolling and Value are changed first, so the checks show that reading an empty bag
        // resets them to the bag's defaults rather than keeping them. BrushStyle becomes 4, not
        // the constructor's 0.
        XP_ProgressBar bar(nullptr, platform::classicSystemColour);
        bar.setMax(7);
        bar.setScrolling(5);
        bar.setValue(3);
        bar.ReadProperties(PropertyBag());
        QCOMPARE(bar.BrushStyle(), 4);
        QCOMPARE(bar.Color(), platform::classicSystemColour(13));
        QCOMPARE(bar.Max(), 100);
        QCOMPARE(bar.Min(), 0);
        QCOMPARE(bar.Orientation(), 0);
        QCOMPARE(bar.Scrolling(), 0);
        QCOMPARE(bar.ShowText(), false);
        QCOMPARE(bar.Percent(), 0);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("percent");
        QTest::newRow("defaults range") << 0 << 100 << 37 << 37;
        // The saved number is the percentage: restoring it must not run it
        // through the value arithmetic a second time (25 would become 12).
        QTest::newRow("max 200") << 0 << 200 << 50 << 25;
        // (60 - 10) * 100 / (110 - 10) = 50.
        QTest::newRow("min 10 max 110") << 10 << 110 << 60 << 50;
    }
    void roundTrip()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, value);
        QFETCH(int, percent);
        XP_ProgressBar a(nullptr, platform::classicSystemColour);
        QFont font("Arial");
        font.setPointSizeF(8.25);
        a.setCaptionFont(font);
        a.setBrushStyle(2);
        a.setColor(C);
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        a.setImage(picture);
        a.setMax(max);
        a.setMin(min);
        a.setOrientation(1);
        a.setScrolling(7);
        a.setShowText(true);
        // The value is set after Max and Min, so the percentage is computed against the final
        // range.
        a.setValue(value);
        QCOMPARE(a.Percent(), percent);

        PropertyBag bag;
        a.WriteProperties(bag);
        QStringList keys;
        for (const auto &kv : bag.values())
            keys << kv.first;
        // In the saving order; a value equal to its default may be left out.
        QStringList expected{"Font", "BrushStyle", "Color", "Image", "Max", "Min", "Orientation", "Scrolling",
                             "ShowText", "Value"};
        if (max == 100)
            expected.removeOne("Max");
        if (min == 0)
            expected.removeOne("Min");
        QCOMPARE(keys, expected);
        // The bag holds the percentage, not the raw value: 50 in 0..200 is saved as 25.
        QCOMPARE(bag.ReadProperty("Value").toInt(), percent);

        XP_ProgressBar b(nullptr, platform::classicSystemColour);
        b.ReadProperties(bag);
        QCOMPARE(b.Font(), font);
        QCOMPARE(b.BrushStyle(), 2);
        QCOMPARE(b.Color(), C);
        QCOMPARE(b.Image(), picture);
        QCOMPARE(b.Max(), max);
        QCOMPARE(b.Min(), min);
        QCOMPARE(b.Orientation(), 1);
        QCOMPARE(b.Scrolling(), 7);
        QCOMPARE(b.ShowText(), true);
        QCOMPARE(b.Percent(), percent);
        // The raw value is rebuilt from the percentage and the range: 25 % of 0..200 gives back
        // 50.
        QCOMPARE(b.Value(), value);
    }

    void writesThatMark_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("mark");
        QTest::newRow("BrushStyle") << 0 << "BrushStyle";
        QTest::newRow("Min") << 1 << "Min";
        QTest::newRow("Max") << 2 << "Max";
        QTest::newRow("Orientation") << 3 << "Orientation";
        QTest::newRow("Scrolling") << 4 << "Scrolling";
        QTest::newRow("ShowText") << 5 << "ShowText";
        QTest::newRow("Image") << 6 << "Image";
        QTest::newRow("Color") << 7 << "";
        QTest::newRow("Value") << 8 << "";
        QTest::newRow("Font") << 9 << "";
    }
    void writesThatMark()
    {
        QFETCH(int, which);
        QFETCH(QString, mark);
        XP_ProgressBar bar(nullptr, platform::classicSystemColour);
        QSignalSpy spy(&bar, &XP_ProgressBar::PropertyChanged);
        switch (which) {
        case 0: bar.setBrushStyle(1); break;
        case 1: bar.setMin(1); break;
        case 2: bar.setMax(50); break;
        case 3: bar.setOrientation(1); break;
        case 4: bar.setScrolling(3); break;
        case 5: bar.setShowText(true); break;
        case 6: bar.setImage(QImage(2, 2, QImage::Format_RGB32)); break;
        case 7: bar.setColor(C); break;
        case 8: bar.setValue(40); break;
        case 9: bar.setCaptionFont(QFont("Arial")); break;
        }
        // Only the listed properties emit PropertyChanged, once, with the property's name. Color,
        // Value and Font change silently.
        QCOMPARE(spy.count(), mark.isEmpty() ? 0 : 1);
        if (!mark.isEmpty())
            QCOMPARE(spy.at(0).at(0).toString(), mark);
    }

    // ---- Value and percentage ----

    void valueArithmetic_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("readBack");
        // The percentage is (value - min) * 100 / (max - min), rounded half to even and clamped to
        // 0..100. The read-back is min + percent * (max - min) / 100, so precision finer than a
        // percent is lost.
        QTest::newRow("50 of 100") << 0 << 100 << 50 << 50 << 50;
        QTest::newRow("102 drawn as full") << 0 << 100 << 102 << 100 << 100;
        QTest::newRow("max 200") << 0 << 200 << 50 << 25 << 50;
        // 1 * 100 / 200 = 0.5 rounds to 0, so the read-back is 0.
        QTest::newRow("half a percent to even, down") << 0 << 200 << 1 << 0 << 0;
        // 3 * 100 / 200 = 1.5 rounds to 2, and 2 % of 200 reads back as 4.
        QTest::newRow("half a percent to even, up") << 0 << 200 << 3 << 2 << 4;
        QTest::newRow("min 10 max 110") << 10 << 110 << 60 << 50 << 60;
        QTest::newRow("below min") << 10 << 110 << 0 << 0 << 10;
        QTest::newRow("negative drawn as empty") << 0 << 100 << -5 << 0 << 0;
        // Min equals max: there is no division, and the value reads as empty.
        QTest::newRow("empty range") << 0 << 0 << 5 << 0 << 0;
        // 30000000 * 100 is 3e9, beyond a 32-bit int, yet the bar is still full.
        QTest::newRow("value times 100 past 32 bits") << 0 << 100 << 30000000 << 100 << 100;
        // (25 - 100) * 100 / (0 - 100) = 75, and 100 + 75 * (0 - 100) / 100 reads back 25.
        QTest::newRow("reversed range") << 100 << 0 << 25 << 75 << 25;
    }
    void valueArithmetic()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, value);
        QFETCH(int, percent);
        QFETCH(int, readBack);
        XP_ProgressBar bar(nullptr, platform::classicSystemColour);
        bar.setMin(min);
        bar.setMax(max);
        bar.setValue(value);
        QCOMPARE(bar.Percent(), percent);
        QCOMPARE(bar.Value(), readBack);
    }

    // ---- Colours and lines ----

    void colourArithmetic()
    {
        XP_ProgressBar bar(nullptr, platform::classicSystemColour);
        // The exact formula is checked per channel: 0x5E = 94 gives 94 * 155 / 255 + 100 = 157 =
        // 0x9D, and 0xA8 = 168 gives 202 = 0xCA.
        QCOMPARE(XP_ProgressBar::LightenColor(C, 100), Colour(0x00CA9D83));
        QCOMPARE(XP_ProgressBar::LightenColor(C, 180), Colour(0x00E5CFC3));
        QCOMPARE(XP_ProgressBar::LightenColor(C, 0), C);
        QCOMPARE(XP_ProgressBar::LightenColor(C, 255), Colour(0x00FFFFFF));
        // The weight goes to the first colour and its complement to the second, rounded: 51 * 200
        // / 255 = 40 = 0x28 and 94 * 200 / 255 = 73.7, rounded to 74 = 0x4A.
        QCOMPARE(bar.BlendColors(C, 0, 200), Colour(0x00844A28));
        QCOMPARE(bar.BlendColors(0xC0C0C0, 0, 255), Colour(0xC0C0C0));
        QCOMPARE(bar.BlendColors(C, 0xFFFFFF, 0), Colour(0xFFFFFF));
        // A value with the top bit set resolves to the system colour of its low bits, 0x0D = 13
        // here; a plain colour passes through unchanged.
        QCOMPARE(bar.TranslateColor(0x8000000D), platform::classicSystemColour(13));
        QCOMPARE(bar.TranslateColor(C), C);
    }

    void linesAndRamps()
    {
        XP_ProgressBar bar(nullptr, platform::classicSystemColour);
        platform::gdi::Surface s(16, 8);
        platform::gdi::fillRect(s, s.rect(), platform::gdi::Brush::solid(platform::kWhite));
        // The line covers columns 2 to 9: the end point at column 10 is not drawn.
        bar.DrawLine(2, 1, 10, 1, s, 0x0000FF);
        QCOMPARE(getPixel(s, 1, 1), platform::kWhite);
        QCOMPARE(getPixel(s, 2, 1), Colour(0x0000FF));
        QCOMPARE(getPixel(s, 9, 1), Colour(0x0000FF));
        QCOMPARE(getPixel(s, 10, 1), platform::kWhite);

        // n = 0: one line in the end colour.
        Colour end = 0x00FF00, start = 0x0000FF;
        const bool across = true;
        // With n = 0 a single column of the end colour is drawn, rows 3 to 5, and nothing to its
        // right.
        bar.DrawGradient(end, start, 3, 3, 0, 6, s, across);
        QCOMPARE(getPixel(s, 3, 3), Colour(0x00FF00));
        QCOMPARE(getPixel(s, 3, 5), Colour(0x00FF00));
        QCOMPARE(getPixel(s, 4, 3), platform::kWhite);
        // n < 0: nothing; a system colour comes back resolved.
        Colour sysEnd = 0x8000000D, sysStart = 0;
        // The colours are passed by reference: a system colour given in comes back resolved.
        bar.DrawGradient(sysEnd, sysStart, 12, 3, -1, 6, s, across);
        QCOMPARE(getPixel(s, 12, 3), platform::kWhite);
        QCOMPARE(sysEnd, platform::classicSystemColour(13));
        // A ramp: first line end colour, last line start colour.
        Colour black = 0, white = 0xFFFFFF;
        const bool down = false;
        // Horizontal lines from row 0 to row 4 inclusive, across columns 12 to 14.
        bar.DrawGradient(black, white, 12, 0, 15, 4, s, down);
        QCOMPARE(getPixel(s, 12, 0), Colour(0));
        // Halfway down the ramp: 255 * 2 / 4 = 127.5 rounds to 128 = 0x80 in each channel.
        QCOMPARE(getPixel(s, 14, 2), Colour(0x808080));
        QCOMPARE(getPixel(s, 12, 4), Colour(0xFFFFFF));
        QCOMPARE(getPixel(s, 15, 0), platform::kWhite); // column X2 not drawn
    }

    // ---- The buffer ----

    void bufferGrowsOnlyWithTheControl()
    {
        XP_ProgressBar bar(nullptr, platform::classicSystemColour);
        bar.resize(200, 20);
        bar.show();
        // Showing the control creates a buffer at its size.
        QVERIFY(bar.UseBuffer());
        QCOMPARE(bar.MemW(), 200);
        QCOMPARE(bar.MemH(), 20);
        // Taller: a new buffer at the new size, narrower as it is.
        bar.resize(150, 30);
        QCOMPARE(bar.MemW(), 150);
        QCOMPARE(bar.MemH(), 30);
        // Smaller both ways: the larger buffer stays.
        bar.resize(100, 10);
        QCOMPARE(bar.MemW(), 150);
        QCOMPARE(bar.MemH(), 30);
        // While a buffer exists, hdc is the buffer itself.
        QCOMPARE(&bar.hdc(), &bar.buffer());
        // Wider only: made anew.
        bar.resize(160, 10);
        QCOMPARE(bar.MemW(), 160);
        QCOMPARE(bar.MemH(), 10);
    }

    void zeroWidthControlHasNoBuffer()
    {
        // A zero-width control gets no buffer; hdc is then a surface other than the buffer.
        XP_ProgressBar bar(nullptr, platform::classicSystemColour);
        bar.resize(0, 20);
        bar.setHdc();
        QVERIFY(!bar.UseBuffer());
        QCOMPARE(bar.MemW(), 0);
        QVERIFY(&bar.hdc() != &bar.buffer());
        // The control grows to 30 wide, and setHdc then makes a buffer.
        bar.setValue(50); // draws on nothing, and must not fail
        bar.resize(30, 20);
        bar.setHdc();
        QVERIFY(bar.UseBuffer());
        QCOMPARE(bar.MemW(), 30);
    }

    void pDrawCopiesTheWholeBufferByDefault()
    {
        auto bar = makeBar(20, 6, XP_ProgressBar::Flat, 100);
        platform::gdi::Surface target(30, 10);
        // Zero source width and height copy the whole 20 x 6 buffer to the destination at (5, 2).
        bar->pDraw(target, 0, 0, 0, 0, 5, 2);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 20; ++x)
                QCOMPARE(getPixel(target, x + 5, y + 2), px(*bar, x, y));
        // Outside the copied area the new target keeps its black.
        QCOMPARE(getPixel(target, 4, 2), platform::kBlack);
        QCOMPARE(getPixel(target, 25, 2), platform::kBlack);
    }

    // ---- The looks ----

    void looks_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("percent");
        QTest::addColumn<std::vector<Probe>>("probes");
        const Colour W = platform::kWhite, K = platform::kBlack;
        const Colour silver = 0xC0C0C0, shadow = 0x808080, dark = 0x844A28;

        // Blocks with two-column white gaps every 8 columns: filled at 4 to 9, white at 10 and 11,
        // filled again at 12. At 49 % the last block ends at column 97.
        QTest::newRow("blocks 49%") << 200 << 20 << 0 << 0 << 49
                                    << std::vector<Probe>{{4, 10, C}, {9, 10, C}, {10, 10, W}, {11, 10, W}, {12, 10, C},
                                                          {92, 10, C}, {97, 10, C}, {98, 10, W}, {100, 10, W}};
        // Even at 0 % one block is drawn.
        QTest::newRow("blocks 0%: one stub block")
            << 200 << 20 << 0 << 0 << 0 << std::vector<Probe>{{4, 10, C}, {9, 10, C}, {10, 10, W}, {12, 10, W}};
        // At 98 % the fill ends at column 194.
        QTest::newRow("smooth 98%") << 200 << 20 << 1 << 0 << 98
                                    << std::vector<Probe>{{4, 10, C}, {194, 10, C}, {195, 10, W}};
        QTest::newRow("smooth 100%, frame corners")
            << 200 << 20 << 1 << 0 << 100
            << std::vector<Probe>{{197, 10, C}, {0, 0, W}, {1, 1, 0x777777}, {198, 1, 0x686868}, {197, 19, 0x7D7E7F},
                                  {0, 10, 0x686868}, {2, 1, 0xBEBEBE}};
        // Bar end 103; blocks at 80, 92, 104 (80.5 and 104.5 round to even).
        QTest::newRow("search 50%") << 200 << 20 << 2 << 0 << 50
                                    << std::vector<Probe>{{79, 10, W}, {80, 10, lighten(C, 220)}, {89, 10, lighten(C, 200)},
                                                          {90, 10, W}, {92, 10, lighten(C, 180)}, {104, 10, lighten(C, 140)},
                                                          {113, 10, lighten(C, 120)}, {114, 10, W}};
        // At 0 % the moving blocks lie left of the frame, so only edge colours show at columns 1
        // and 2, and white from column 3.
        QTest::newRow("search 0%: blocks left of the frame")
            << 200 << 20 << 2 << 0 << 0 << std::vector<Probe>{{1, 10, 0xBEBEBE}, {2, 10, 0xEFEFEF}, {3, 10, W}};
        // Bar top 50: an even distance from the bottom.
        QTest::newRow("smooth vertical 50%")
            << 30 << 100 << 1 << 1 << 50
            << std::vector<Probe>{{15, 49, W}, {15, 50, C}, {15, 97, C}, {4, 60, lighten(C, 150)}, {8, 60, C}};
        // The flat frame is lighten(C, 100) = 0xCA9D83, worked out above.
        QTest::newRow("flat 0%: frame only") << 217 << 9 << 3 << 0 << 0
                                             << std::vector<Probe>{{0, 0, 0xCA9D83}, {216, 8, 0xCA9D83}, {1, 4, W}};
        // The fill is lighten(C, 180) = 0xE5CFC3; at 50 % of a 217-wide control it ends at column
        // 107.
        QTest::newRow("flat 50%") << 217 << 9 << 3 << 0 << 50
                                  << std::vector<Probe>{{1, 4, 0xE5CFC3}, {107, 4, 0xE5CFC3}, {108, 4, W}};
        // At 100 % the fill covers column 216, the right frame column, while the corner at row 0
        // keeps the frame colour.
        QTest::newRow("flat 100%: fill over the right frame")
            << 217 << 9 << 3 << 0 << 100 << std::vector<Probe>{{215, 4, 0xE5CFC3}, {216, 4, 0xE5CFC3}, {216, 0, 0xCA9D83}};
        // A sunken edge: shadow on the left and white on the right. The fill runs from column 2 to
        // column 100, shading from lighten(C, 140) to lighten(C, 200).
        QTest::newRow("etched 50%")
            << 200 << 20 << 4 << 0 << 50
            << std::vector<Probe>{{0, 5, shadow}, {1, 5, W}, {199, 5, W}, {198, 5, shadow}, {2, 10, lighten(C, 140)},
                                  {100, 10, lighten(C, 200)}, {101, 10, W}};
        QTest::newRow("shaded 50%")
            << 200 << 20 << 5 << 0 << 50
            << std::vector<Probe>{{0, 0, lighten(C, 10)}, {50, 3, lighten(C, 250)}, {50, 17, C}, {150, 2, C},
                                  {150, 17, lighten(C, 100)}, {99, 10, lighten(C, 25)}, {2, 2, C}};
        // The frame is BlendColors(C, 0, 200) = 0x844A28, as checked in colourArithmetic; the
        // inside is black.
        QTest::newRow("dark 50%") << 200 << 20 << 6 << 0 << 50
                                  << std::vector<Probe>{{0, 0, dark}, {2, 10, K}, {101, 10, K}, {150, 10, K}};
        // A silver frame at the left, black at the right. Hatch lines in C sit at columns 4 and
        // 12, with spaces in lighten(C, 140), and the fill ends at column 98.
        QTest::newRow("hatched 50%: vertical lines every 8 columns")
            << 200 << 20 << 7 << 0 << 50
            << std::vector<Probe>{{0, 5, silver}, {199, 5, K}, {4, 10, C}, {12, 10, C}, {5, 10, lighten(C, 140)},
                                  {98, 10, lighten(C, 140)}, {99, 10, W}};
        QTest::newRow("glossy 50%")
            << 200 << 20 << 9 << 0 << 50
            << std::vector<Probe>{{150, 5, 0xE7E7E7}, {150, 12, silver}, {50, 16, C}, {50, 8, 0x7D4626},
                                  {97, 12, 0x92522C}, {98, 12, silver}, {0, 0, W}};
    }
    void looks()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, look);
        QFETCH(int, orientation);
        QFETCH(int, percent);
        QFETCH(std::vector<Probe>, probes);
        auto bar = makeBar(w, h, look, percent);
        // Every row is drawn with brush style 1, and the orientation is set after the bar is made.
        bar->setBrushStyle(1);
        bar->setOrientation(orientation);
        for (const Probe &p : probes) {
            const Colour got = px(*bar, p.x, p.y);
            QVERIFY2(got == p.colour, qPrintable(QString("(%1, %2): %3, expected %4")
                                                     .arg(p.x)
                                                     .arg(p.y)
                                                     .arg(got, 6, 16, QChar('0'))
                                                     .arg(p.colour, 6, 16, QChar('0'))));
        }
    }

    void darkRampEndsInTheLightenedDarkColour()
    {
        auto bar = makeBar(200, 20, XP_ProgressBar::Dark, 50);
        // n = 97.5 rounds to 98: columns 2 to 100.
        const Colour endColour = lighten(0x00422514, 10);
        // Channel by channel: 51 * 100 / 255 = 20.0 = 0x14, so the dark colour is 0x422514, and
        // the ramp's last column is that colour lightened by 10.
        QCOMPARE(bar->BlendColors(C, 0, 100), Colour(0x00422514));
        QCOMPARE(px(*bar, 100, 10), endColour);
    }

    void pictureLookTilesFromTheOrigin()
    {
        QImage tile(2, 2, QImage::Format_RGB32);
        tile.setPixel(0, 0, qRgb(255, 0, 0));
        tile.setPixel(1, 0, qRgb(0, 255, 0));
        tile.setPixel(0, 1, qRgb(0, 0, 255));
        tile.setPixel(1, 1, qRgb(255, 255, 0));
        auto bar = makeBar(200, 20, XP_ProgressBar::Picture, 50);
        // No picture: the edge only.
        QCOMPARE(px(*bar, 50, 10), platform::kWhite);
        bar->setImage(tile);
        // The tile starts at the fill's corner (2, 2) with its own pixel (0, 0).
        QCOMPARE(px(*bar, 2, 2), platform::rgb(255, 0, 0));
        QCOMPARE(px(*bar, 3, 2), platform::rgb(0, 255, 0));
        QCOMPARE(px(*bar, 2, 3), platform::rgb(0, 0, 255));
        QCOMPARE(px(*bar, 3, 3), platform::rgb(255, 255, 0));
        // The fill is the bar end (99) wide from column 2.
        QCOMPARE(px(*bar, 100, 10), platform::rgb(255, 0, 0));
        QCOMPARE(px(*bar, 101, 10), platform::kWhite);
        QCOMPARE(px(*bar, 50, 17), platform::rgb(0, 0, 255));
        QCOMPARE(px(*bar, 50, 18), platform::kWhite);
        // Sunken outer edge: shadow at the top left, highlight at the bottom right.
        QCOMPARE(px(*bar, 0, 5), Colour(0x808080));
        // After the picture is set, the edge still draws shadow at the left and white at the
        // right.
        QCOMPARE(px(*bar, 199, 5), platform::kWhite);
    }

    void unknownLookDrawsTheSmoothOne()
    {
        // Look 12 draws as the smooth look: the two buffers are equal pixel for pixel.
        auto a = makeBar(200, 20, 12, 63);
        auto b = makeBar(200, 20, XP_ProgressBar::XpSmooth, 63);
        QCOMPARE(a->buffer().constImage(), b->buffer().constImage());
    }

    // A hatch style the platform lacks leaves the bar unfilled.
    void unknownHatchStyleDrawsNoBar()
    {
        auto bar = makeBar(200, 20, XP_ProgressBar::Hatched, 50);
        // Brush style 99 is not a platform hatch style, so the bar area stays white while the
        // silver frame is still drawn.
        bar->setBrushStyle(99);
        bar->DrawProgressBar();
        QCOMPARE(px(*bar, 4, 10), platform::kWhite);
        QCOMPARE(px(*bar, 0, 5), Colour(0xC0C0C0));
    }

    // The caption must not change how later paints look: the hatch spaces
    // stay the bar's pale colour from one paint to the next.
    void hatchSpacesSameOnEveryPaint()
    {
        // The first paint happens in makeBar, and two more paints follow; the space at (5, 4) must
        // stay lighten(C, 140) each time.
        auto bar = makeBar(200, 20, XP_ProgressBar::Hatched, 50);
        bar->setBrushStyle(1);
        bar->setShowText(true);
        const Colour first = px(*bar, 5, 4);
        bar->DrawProgressBar();
        bar->DrawProgressBar();
        QCOMPARE(first, lighten(C, 140));
        QCOMPARE(px(*bar, 5, 4), lighten(C, 140));
    }

    // ---- The caption ----

    void caption_data()
    {
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("percent");
        QTest::addColumn<Colour>("shown");  // a colour the caption shows
        QTest::addColumn<Colour>("absent"); // a colour it must not show in its box
        const Colour K = platform::kBlack;
        QTest::newRow("smooth 42") << 1 << 42 << K << Colour(0xC0C0C0);
        QTest::newRow("flat 42") << 3 << 42 << K << Colour(0xC0C0C0);
        QTest::newRow("hatched 42") << 7 << 42 << K << lighten(C, 80);
        QTest::newRow("dark 42: silver") << 6 << 42 << Colour(0xC0C0C0) << lighten(C, 80);
        QTest::newRow("dark 100: contrast only") << 6 << 100 << lighten(C, 80) << Colour(0xC0C0C0);
        // Row B - 3 stays white in this look, so only black is checked here.
        QTest::newRow("glossy 42: black") << 9 << 42 << K << Colour(0x0000FF);
        QTest::newRow("glossy 100: white only") << 9 << 100 << platform::kWhite << K;
    }
    void caption()
    {
        QFETCH(int, look);
        QFETCH(int, percent);
        QFETCH(Colour, shown);
        QFETCH(Colour, absent);
        auto bar = makeBar(200, 20, look, percent);
        QFont font("Arial");
        font.setPointSizeF(8.25);
        // Set before ShowText, so the caption is measured in this font.
        bar->setCaptionFont(font);
        bar->setShowText(true);
        const platform::gdi::Rect text = bar->rcText();
        QVERIFY(!text.isEmpty());
        // Centred in the control (the contrast pass of looks 6 and 9 moves
        // the box's right edge to the bar end).
        QVERIFY(qAbs((text.left + text.right) - 200) <= 1 || percent == 100);
        // Centred vertically to within one pixel: top + bottom is about the control height, 20.
        QVERIFY(qAbs((text.top + text.bottom) - 20) <= 1);
        // The caption box must contain the look's caption colour and must not contain the colour
        // the row rules out.
        QVERIFY(rectHolds(*bar, text, shown));
        QVERIFY(!rectHolds(*bar, text, absent));
    }

    void captionHiddenDrawsNoText()
    {
        auto bar = makeBar(200, 20, XP_ProgressBar::Flat, 42);
        // Without setShowText no pixel of the flat 42 % bar is black, so no caption is drawn.
        QVERIFY(!rectHolds(*bar, {0, 0, 200, 20}, platform::kBlack));
    }

    void searchCaption()
    {
        // At 0 % the smooth look shows "0 %" and the search look "Searching..", so their caption
        // boxes differ in width.
        auto plain = makeBar(200, 20, XP_ProgressBar::XpSmooth, 0);
        plain->setShowText(true);
        auto search = makeBar(200, 20, XP_ProgressBar::XpSearch, 0);
        search->setShowText(true);
        // "Searching.." is wider than "0 %".
        QVERIFY(search->rcText().width() > plain->rcText().width() + 10);
    }
};

QTEST_MAIN(ProgressBarTest)
#include "progressbar_test.moc"
