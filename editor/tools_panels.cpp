/*
 * Maps presses on the tool option panels to choices, gives each choice's highlight rectangle, and
 * paints the pictures of the panels and the tool buttons. panelChoice and panelMark share one
 * layout. Brush is a 3 x 4 grid, Spray has two top quarters and a bottom half, and the rest are
 * equal rows counted by rows(). A choice from panelChoice, given to panelMark with the same W and
 * H, returns the cell that was pressed. panelPicture draws with the same surface routines and
 * brush and spray helpers as the canvas tools, so each panel shows what its choices draw.
 */
#include "editor/tools_panels.h"

#include "editor/tools_freehand.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace editor {

using namespace platform::gdi;

namespace {

// The row counts match each panel's number of choices. The Brush count is rows of three. A value
// outside the enum falls through to 1.
int rows(OptionPanel panel)
{
    switch (panel) {
    case OptionPanel::Eraser: return 4;
    case OptionPanel::Brush: return 4;
    case OptionPanel::Spray: return 2;
    case OptionPanel::Line: return 5;
    case OptionPanel::Fill: return 3;
    }
    return 1;
}

// floor(pos / (size / n)), kept within the n cells of the grid.
int gridCell(float pos, float size, int n)
{
    // For pos 33, size 66 and n 4, each cell is 16.5 and 33 / 16.5 gives cell 2. A pos of -1
    // floors to -1 and clamps to 0. A pos of 66 gives 4, clamped to 3. A size of zero gives a
    // non-finite quotient, which yields cell 0.
    const float v = std::floor(pos / (size / float(n)));
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, 0.0f, float(n - 1)));
}

int px(double v)
{
    // nearbyint follows the current rounding mode, which by default sends ties to even, so 16.5
    // gives 16 and 20.5 gives 20.
    return int(std::nearbyint(v));
}

// A full-width band for row `row` of n equal rows. For row 1 of 4 with H = 66, the top is px(16.5)
// = 16 and the bottom is px(33) = 33.
Rect rowMark(int row, int n, float W, float H)
{
    const double h = double(H) / n;
    return {0, px(h * row), px(W), px(h * (row + 1))};
}

} // namespace

int panelChoice(OptionPanel panel, float W, float H, float X, float Y)
{
    switch (panel) {
    case OptionPanel::Brush:
        // Rows then columns. For a press at (20, 40) on 41 x 66, the row is floor(40 / 16.5) = 2
        // and the column is floor(20 / 13.67) = 1, giving choice 7.
        return 3 * gridCell(Y, H, 4) + gridCell(X, W, 3);
    case OptionPanel::Spray:
        // Both comparisons strict: the middle lines belong to the top half
        // and to the small pattern.
        if (Y > H / 2)
            return 2;
        return X > W / 2 ? 1 : 0;
    default:
        return gridCell(Y, H, rows(panel));
    }
}

Rect panelMark(OptionPanel panel, int choice, float W, float H)
{
    switch (panel) {
    case OptionPanel::Brush: {
        // This inverts panelChoice's 3 * row + column, so choice 7 is row 2, column 1.
        const int r = choice / 3, c = choice % 3;
        const double w = double(W) / 3, h = double(H) / 4;
        return {px(w * c), px(h * r), px(w * (c + 1)), px(h * (r + 1))};
    }
    case OptionPanel::Spray:
        // These quarters and the half are the same regions panelChoice tests with H / 2 and W / 2.
        if (choice == 2)
            return {0, px(H / 2.0), px(W), px(H)};
        if (choice == 1)
            return {px(W / 2.0), 0, px(W), px(H / 2.0)};
        return {0, 0, px(W / 2.0), px(H / 2.0)};
    default:
        return rowMark(choice, rows(panel), W, H);
    }
}

QImage panelPicture(OptionPanel panel, int W, int H)
{
    // A zero or negative size still yields a one-pixel image instead of an empty one.
    QImage img(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    {
        // The painter's scope closes before the image is handed to the surface, so the gradient is
        // finished before any choice is drawn on it.
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, H);
        g.setColorAt(0, QColor(236, 244, 255));
        g.setColorAt(1, QColor(186, 212, 244));
        p.fillRect(img.rect(), g);
    }
    Surface s = Surface::fromImage(img);
    s.pen = Pen::solid(platform::kBlack);
    s.brush = Brush::solid(platform::kBlack);
    const double cw = double(W), ch = double(H);
    switch (panel) {
    case OptionPanel::Eraser:
        for (int v = 0; v < 4; ++v) {
            // The sides 4, 6, 8 and 10 match eraserSide, one per row. For row 0 on 41 x 66, the
            // centre is (px(20.5), px(8.25)) = (20, 8) and the square runs 18 to 22.
            const int side = 4 + 2 * v;
            const int cx = px(cw / 2), cy = px(ch / 4 * (v + 0.5));
            fillRect(s, {cx - side / 2, cy - side / 2, cx - side / 2 + side, cy - side / 2 + side}, s.brush);
        }
        break;
    case OptionPanel::Brush:
        for (int i = 0; i < 12; ++i)
            stampBrush(s, i, px(cw / 3 * (i % 3 + 0.5)), px(ch / 4 * (i / 3 + 0.5)));
        break;
    case OptionPanel::Spray: {
        // A fixed pattern: the same dots every run.
        const RandomSource random = seededRandom(7);
        // The centres follow panelChoice's Spray layout: size 0 top left, size 1 top right, size 2
        // bottom middle.
        const int centres[3][2] = {{px(cw / 4), px(ch / 4)}, {px(cw * 3 / 4), px(ch / 4)}, {px(cw / 2), px(ch * 3 / 4)}};
        for (int size = 0; size < 3; ++size)
            for (int k = 0; k < 3; ++k)
                sprayBurst(s, centres[size][0], centres[size][1], platform::kBlack, size, random);
        break;
    }
    case OptionPanel::Line:
        for (int v = 0; v < 5; ++v) {
            const int cy = px(ch / 5 * (v + 0.5));
            // The bar for row v is v + 1 cells tall, centred on its row. For v = 4 on H = 66, cy =
            // px(59.4) = 59 and the bar spans 57 to 62.
            fillRect(s, {5, cy - (v + 1) / 2, W - 5, cy - (v + 1) / 2 + v + 1}, s.brush);
        }
        break;
    case OptionPanel::Fill:
        for (int v = 0; v < 3; ++v) {
            // Each sample is inset 6 pixels from the sides and 4 from its row's top and bottom.
            const Rect r{6, px(ch / 3 * v) + 4, W - 6, px(ch / 3 * (v + 1)) - 4};
            // The three samples mirror drawShape's styles: 0 is an outline only, 1 is an outline
            // over a light fill, and 2 is a grey fill with no outline.
            if (v == 0) {
                s.brush = Brush::hollow();
            } else {
                s.brush = Brush::solid(platform::rgb(160, 160, 160));
                if (v == 1)
                    s.brush = Brush::solid(platform::rgb(230, 230, 230));
            }
            s.pen = v == 2 ? Pen::null() : Pen::solid(platform::kBlack);
            rectangle(s, r.left, r.top, r.right, r.bottom);
        }
        break;
    }
    // The deep copy makes the returned picture independent of the surface that drew it.
    return s.constImage().copy();
}

// The picture is drawn with QPainter, not the surface routines, on a 20 x 20 transparent image. A
// tool outside 0 to 11 gets a blank picture.
QImage toolButtonPicture(int tool)
{
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor ink(30, 30, 60);
    p.setPen(ink);
    switch (tool) {
    case 0: // selection: a dashed frame
        p.setPen(QPen(ink, 1, Qt::DashLine));
        p.drawRect(2, 3, 15, 13);
        break;
    case 1: // eraser
        p.setBrush(QColor(240, 150, 170));
        p.drawPolygon(QPolygon({{3, 12}, {11, 4}, {17, 10}, {9, 18}}));
        p.setBrush(QColor(250, 250, 250));
        p.drawPolygon(QPolygon({{3, 12}, {6, 9}, {12, 15}, {9, 18}}));
        break;
    case 2: // paint pot pouring
        p.setBrush(QColor(190, 190, 200));
        p.drawPolygon(QPolygon({{7, 6}, {15, 4}, {18, 13}, {10, 16}}));
        p.setBrush(QColor(40, 90, 220));
        p.drawEllipse(2, 10, 4, 6);
        break;
    case 3: // pipette
        p.setPen(QPen(ink, 2));
        p.drawLine(3, 17, 13, 7);
        p.setBrush(ink);
        p.drawEllipse(12, 2, 5, 5);
        break;
    case 4: // pencil
        p.setPen(QPen(QColor(230, 180, 40), 4));
        p.drawLine(6, 14, 16, 4);
        p.setPen(QPen(ink, 2));
        p.drawLine(2, 18, 5, 15);
        break;
    case 5: // brush
        p.setPen(QPen(QColor(150, 90, 40), 3));
        p.drawLine(9, 11, 17, 3);
        p.setBrush(ink);
        p.drawPolygon(QPolygon({{2, 18}, {5, 11}, {9, 15}}));
        break;
    case 6: // spray can and its cloud
        p.setBrush(QColor(200, 60, 60));
        p.drawRect(9, 8, 7, 10);
        p.drawRect(11, 5, 3, 3);
        for (const QPoint &d : {QPoint(3, 3), QPoint(6, 2), QPoint(4, 6), QPoint(7, 5), QPoint(2, 8)})
            p.drawPoint(d);
        break;
    case 7: // text: a capital A
        p.setPen(QPen(ink, 2));
        p.drawPolyline(QPolygon({{3, 17}, {10, 3}, {17, 17}}));
        p.drawLine(6, 12, 14, 12);
        break;
    case 8: // line
        p.setPen(QPen(ink, 2));
        p.drawLine(3, 16, 17, 4);
        break;
    // Tools 9 to 11 are the rectangle, ellipse and rounded rectangle outlines.
    case 9: p.drawRect(3, 5, 14, 10); break;
    case 10: p.drawEllipse(2, 4, 16, 12); break;
    // With antialiasing on, the half-pixel offsets put the 1-pixel outline on pixel centres so it
    // stays sharp.
    case 11: p.setRenderHint(QPainter::Antialiasing); p.drawRoundedRect(QRectF(2.5, 4.5, 15, 11), 4, 4); break;
    default: break;
    }
    return img;
}

} // namespace editor
