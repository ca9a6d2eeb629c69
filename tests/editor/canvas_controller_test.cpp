// The canvas controller driven by a fake window: sequences of presses,
// moves, releases and keys, and the small pictures they leave.

#include "editor/canvas_controller.h"
#include "editor/tools_freehand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace editor;
using namespace platform::gdi;
using platform::Colour;
using platform::kBlack;
using platform::kWhite;

namespace {

// Red and blue are used as the left and right colours in the sequence cases, so the grid letters
// 'r' and 'b' show which button painted a cell.
constexpr Colour kRed = platform::rgb(255, 0, 0);
constexpr Colour kBlue = platform::rgb(0, 0, 255);
// RePaint divides the width by 32, so a 256-pixel canvas gives 8 pixels per cell; run() aims at
// pixel cell * 8 + 4, so cell 3 is pixel 28 and cell -1 is pixel -4, off the picture.
constexpr int kCell = 8; // a 256-pixel canvas

// Stands in for the window. It shares the EditorState with the controller by reference, keeps what
// the controller last asked for (status, cursor, spray timer) and counts backups, repaints and
// picture changes so tests can check how often each happened.
class FakeHost : public CanvasHost {
public:
    explicit FakeHost(core::EditorState &s)
        : m_s(s)
    {
        // The screen canvas starts white, so the readout of an untouched pixel shows 255 255 255.
        fillRect(canvas, canvas.rect(), Brush::solid(kWhite));
    }
    // Button 2 reads and writes the right colour; every other button number falls to the left
    // colour.
    Colour buttonColour(int button) const override { return button == 2 ? right : left; }
    void setButtonColour(int button, Colour c) override { (button == 2 ? right : left) = c; }
    float canvasWidth() const override { return width; }
    // The height follows the width, so a test that changes only `width` gets a square canvas of
    // that size.
    float canvasHeight() const override { return width; }
    // Reads the screen canvas, not the document, which is why the readout test paints into
    // `canvas`.
    Colour canvasPixel(int x, int y) const override { return getPixel(canvas, x, y); }
    void setStatusText(const QString &text) override { status = text; }
    void setCanvasCursor(int image) override { cursor = image; }
    void setSprayTimer(bool on) override { timer = on; }
    // Tests set `held` by hand to say what the system reports as held, e.g. 0 for a release the
    // controller never received.
    int heldButtons() const override { return held; }
    bool windowActive() const override { return active; }
    // Each call counts one backup and assigns the document surface to `backup`; the undo tests
    // read `backup` as the picture before the press.
    void CreateBackup() override
    {
        ++backups;
        backup = m_s.Document.hDC;
    }
    // Like the window: the marquee's canvas rectangle follows the selection
    // unless a block is being moved.
    void RePaint() override
    {
        // Every call counts, whether or not a selection exists, so a picture change also adds one
        // repaint.
        ++repaints;
        if (m_s.HasSel && !m_s.MovingSel) {
            // Cells scale by width / 32, rounded to nearest: at width 256 a selection from cell 2
            // to 6 becomes pixels 16 to 48; at width 271 cell 6 gives 50.8, so 51.
            const float c = width / 32.0f;
            auto px = [c](int cell) { return int(std::nearbyint(c * float(cell))); };
            m_s.rcSelCanvas = {px(m_s.SelX1), px(m_s.SelY1), px(m_s.SelX2), px(m_s.SelY2)};
        }
    }
    // Like the window: the one place a change marks the picture modified.
    void PictureChanged() override
    {
        // Counts the change and sets Modified itself, then repaints, so tests can tell a change
        // reported to the window from Modified set elsewhere.
        ++changes;
        m_s.Document.Modified = true;
        RePaint();
    }
    void DestroyMask() override
    {
        // Clears the selection flag, its canvas rectangle and all four cell corners together.
        m_s.HasSel = false;
        m_s.rcSelCanvas = {};
        m_s.SelX1 = m_s.SelY1 = m_s.SelX2 = m_s.SelY2 = 0;
    }
    void ArrangeMask() override
    {
        // Orders the corners so corner 1 is top-left: SelX1 8 and SelX2 5 become 5 and 8; equal
        // values stay as they are.
        if (m_s.SelX1 > m_s.SelX2)
            std::swap(m_s.SelX1, m_s.SelX2);
        if (m_s.SelY1 > m_s.SelY2)
            std::swap(m_s.SelY1, m_s.SelY2);
    }

    // Start colours: left black, right white; the picker test expects these back after its drag.
    Colour left = kBlack;
    Colour right = kWhite;
    float width = 256;
    Surface canvas{256, 256};
    QString status;
    int cursor = -1;
    bool timer = false;
    int held = 0;
    bool active = true;
    // Counters only grow; tests take a count before an action and compare the difference.
    int backups = 0;
    int repaints = 0;
    int changes = 0;
    Surface backup;

private:
    // The same state object the controller was given, so what the fake clears or sets is what the
    // controller reads next.
    core::EditorState &m_s;
};

// A small part of the picture as text: '.' white, '#' black, 'r' red,
// 'b' blue, '?' anything else.
std::vector<std::string> grid(const Surface &s, int x0, int y0, int w, int h)
{
    // Row by row, top to bottom, so a failed comparison prints the picture as it looks.
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) {
            const Colour c = getPixel(s, x, y);
            // Only exact matches get a letter; any other colour, e.g. a light grey, prints as '?'.
            row += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : c == kBlue ? 'b' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Paints a grid into the picture at (x0, y0), with the same letters.
void paint(Surface &s, int x0, int y0, const std::vector<std::string> &rows)
{
    // Rows may differ in length, each painted as far as it goes; an empty list paints nothing,
    // which is how cases with no `before` keep a white picture.
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[std::size_t(y)].size()); ++x) {
            const char ch = rows[std::size_t(y)][std::size_t(x)];
            // Every letter other than '#', 'r' and 'b', including '.', paints white.
            setPixel(s, x0 + x, y0 + y, ch == '#' ? kBlack : ch == 'r' ? kRed : ch == 'b' ? kBlue : kWhite);
        }
}

// Delete has no helper below; run() sends it through KeyDown with shift 0.
enum class Act { Down, Move, Up, Escape, Delete };
struct Step {
    Act act;
    // In the cases here buttons are bits: 1 left, 2 right, 4 middle, 3 left and right together.
    int button; // for a move: the held buttons
    int cx, cy; // the cell under the pointer
};
Step down(int b, int x, int y) { return {Act::Down, b, x, y}; }
Step move(int b, int x, int y) { return {Act::Move, b, x, y}; }
Step up(int b, int x, int y) { return {Act::Up, b, x, y}; }
// Escape carries no button or cell; run() ignores them for keys.
Step escape() { return {Act::Escape, 0, 0, 0}; }

class CanvasTest : public ::testing::Test {
protected:
    // Members start in declaration order, st, host, ctl, so the host and controller get a state
    // that already exists; the fixed seed makes every spray burst repeatable.
    CanvasTest()
        : host(st)
        , ctl(st, host, seededRandom(12345))
    {
        // Runs after the controller is built, so each test starts from a fresh document.
        core::newDocument(st);
    }
    Surface &doc() { return st.Document.hDC; }

    // The pointer in the middle of the cell.
    void run(const std::vector<Step> &steps)
    {
        for (const Step &s : steps) {
            // Integer cell arithmetic first, then float: cell 1 gives 8 + 4 = 12.0, the middle of
            // the cell, far from any cell edge.
            const float X = float(s.cx * kCell + kCell / 2), Y = float(s.cy * kCell + kCell / 2);
            switch (s.act) {
            case Act::Down: ctl.picIcon_MouseDown(s.button, 0, X, Y); break;
            case Act::Move: ctl.picIcon_MouseMove(s.button, 0, X, Y); break;
            case Act::Up: ctl.picIcon_MouseUp(s.button, 0, X, Y); break;
            // Escape goes through KeyPress and Delete through KeyDown, the same paths the window
            // uses.
            case Act::Escape: ctl.picIcon_KeyPress(CanvasController::kKeyEscape); break;
            case Act::Delete: ctl.picIcon_KeyDown(CanvasController::kKeyDelete, 0); break;
            }
        }
    }

    core::EditorState st;
    FakeHost host;
    CanvasController ctl;
};

// ---------------------------------------------------------------------------
// Sequences per tool and the pictures they leave.

struct SequenceCase {
    const char *name;
    int tool;
    // Painted before the steps run; empty means the picture stays white.
    std::vector<std::string> before; // painted at (0, 0)
    std::vector<Step> steps;
    // Its width comes from the first row, so every row must be as long as the first.
    std::vector<std::string> after; // the top-left part of the picture
};

class ToolSequence : public CanvasTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(ToolSequence, leavesPicture)
{
    const SequenceCase &c = GetParam();
    st.CurrentTool = c.tool;
    // Distinct colours for the two buttons make a wrong-button drawing visible as the wrong
    // letter.
    host.left = kRed;
    host.right = kBlue;
    paint(doc(), 0, 0, c.before);
    run(c.steps);
    const int w = int(c.after[0].size()), h = int(c.after.size());
    EXPECT_EQ(grid(doc(), 0, 0, w, h), c.after);
    // After each sequence no button is still tracked, no snapshot is left over and the spray timer
    // is off, however the drag ended.
    EXPECT_EQ(ctl.trackedButtons(), 0);
    EXPECT_TRUE(st.hdcSnap.isNull());
    EXPECT_FALSE(host.timer);
}

// Example, pencilDragLeft: the press paints (1, 1), the moves paint (2, 1) and (3, 2), giving
// ".rr.." and "...r."; in pencilEscapeStopsDrawing only cells 0 and 1 are red because moves after
// Escape draw nothing until a new press.
const SequenceCase kSequences[] = {
    {"pencilDragLeft", 4, {}, {down(1, 1, 1), move(1, 2, 1), move(1, 3, 2), up(1, 3, 2)},
     {".....", ".rr..", "...r.", "....."}},
    {"pencilDragRightUsesRightColour", 4, {}, {down(2, 0, 0), move(2, 1, 1), up(2, 1, 1)},
     {"b..", ".b.", "..."}},
    {"pencilEscapeStopsDrawing", 4, {}, {down(1, 0, 0), move(1, 1, 0), escape(), move(1, 2, 0), up(1, 3, 0), move(0, 4, 0)},
     {"rr...", "....."}},
    {"pencilNextPressClearsCancel", 4, {}, {down(1, 0, 0), escape(), up(1, 0, 0), down(1, 2, 0), move(1, 3, 0), up(1, 3, 0)},
     {"r.rr."}},
    {"fillClosedSquare", 2,
     {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"},
     {down(1, 2, 2), up(1, 2, 2)},
     {"......", ".####.", ".#rr#.", ".#rr#.", ".####.", "......"}},
    {"fillStopsAtDiagonal", 2,
     {"...#..", "..#...", ".#....", "#.....", "......"},
     {down(1, 0, 0), up(1, 0, 0)},
     {"rrr#..", "rr#...", "r#....", "#.....", "......"}},
    {"fillColourWithItself", 2,
     {"rr.", "r.r"},
     {down(1, 0, 0), up(1, 0, 0)},
     {"rr.", "r.r"}},
    {"fillWithRightButton", 2, {"#.#", "###"}, {down(2, 1, 0), up(2, 1, 0)}, {"#b#", "###"}},
    {"pickerChangesNothing", 3, {"#r"}, {down(1, 1, 0), move(1, 0, 0), up(1, 0, 0)}, {"#r"}},
    {"middleButtonDrawsNothing", 4, {}, {down(4, 0, 0), move(4, 1, 0), up(4, 1, 0)}, {"..."}},
    {"bothButtonsHeldDrawNothing", 4, {}, {down(1, 0, 0), move(3, 1, 0), up(1, 1, 0)}, {"r.."}},
    {"releaseNotPressedHereDoesNothing", 4, {}, {up(1, 0, 0), move(1, 1, 0)}, {"..."}},
    {"textToolDoesNothingYet", 7, {}, {down(1, 0, 0), move(1, 1, 0), up(1, 1, 0)}, {"..."}},
    // A press of the other button during a drag is no new drag: the first
    // drag's figure is not baked in, and no second figure is drawn.
    {"otherButtonPressDuringLineDragIgnored", 8, {},
     {down(1, 1, 1), move(1, 5, 1), down(2, 3, 3), move(3, 4, 3), up(2, 3, 3), move(1, 6, 1), up(1, 6, 1)},
     {"........", ".rrrrrr.", "........", "........"}},
    {"otherButtonPressDuringRectangleDragIgnored", 9, {},
     {down(1, 1, 1), move(1, 4, 3), down(2, 2, 2), up(2, 2, 2), move(1, 3, 3), up(1, 3, 3)},
     {".....", ".rrr.", ".r.r.", ".rrr.", "....."}},
    {"otherButtonPressDuringPencilDragIgnored", 4, {},
     {down(1, 0, 0), down(2, 1, 0), up(2, 1, 0), move(1, 2, 0), up(1, 2, 0)},
     {"r.r.."}},
    {"otherButtonPressDuringBlockMoveIgnored", 0,
     {"......", ".##...", ".##...", "......"},
     {down(1, 1, 1), move(1, 2, 2), up(1, 2, 2), down(1, 1, 1), move(1, 2, 1), down(2, 4, 3), up(2, 4, 3),
      move(1, 3, 1), up(1, 3, 1)},
     {"......", "...##.", "...##.", "......"}},
    // The same button pressed again: its release never came, so that drag
    // ends there first, as a move there would have ended it, and a new
    // one starts.
    {"lostReleaseThenPressStartsNewLine", 8, {},
     {down(1, 1, 1), move(1, 3, 1), down(1, 1, 3), move(1, 2, 3), up(1, 2, 3)},
     {".....", ".r...", ".r...", ".rr..", "....."}},
};

// Each case is named after its `name` field, so a failure reports which sequence broke.
INSTANTIATE_TEST_SUITE_P(Tools, ToolSequence, ::testing::ValuesIn(kSequences),
                         [](const auto &info) { return std::string(info.param.name); });

// The eraser case above needs a larger window onto the picture.
TEST_F(CanvasTest, eraserSize0PaintsFourCellsAroundTheCorner)
{
    // Tool 1 with the default left colour black: the press at cell (10, 10) makes cells 8 to 11
    // black both ways, and the border at 7 and 12 stays white.
    st.CurrentTool = 1;
    run({down(1, 10, 10), up(1, 10, 10)});
    EXPECT_EQ(grid(doc(), 7, 7, 6, 6),
              (std::vector<std::string>{"......", ".####.", ".####.", ".####.", ".####.", "......"}));
}

struct EraserCorner {
    int size;
    // From the size-0 case at (10, 10), cells reach from 2 before to 1 after the pressed cell; at
    // cell (0, 0) the two before fall off the picture, leaving 0 and 1, so `last` is 1.
    int last; // last column and row painted from cell (0, 0)
};
class EraserAtCorner : public CanvasTest, public ::testing::WithParamInterface<EraserCorner> {};

TEST_P(EraserAtCorner, clipsToThePicture)
{
    st.CurrentTool = 1;
    st.EraserSize = std::uint8_t(GetParam().size);
    // A red picture makes every cell the right button's white touches show up.
    fillRect(doc(), doc().rect(), Brush::solid(kRed));
    run({down(2, 0, 0), up(2, 0, 0)});
    const int last = GetParam().last;
    // Only the 8 x 8 corner is checked, which covers every `last` below plus a red margin.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(getPixel(doc(), x, y), x <= last && y <= last ? kWhite : kRed) << x << "," << y;
}
// Each size step grows the painted corner by one cell: `last` is size + 1.
INSTANTIATE_TEST_SUITE_P(Sizes, EraserAtCorner, ::testing::Values(EraserCorner{0, 1}, EraserCorner{1, 2}, EraserCorner{2, 3}, EraserCorner{3, 4}));

// ---------------------------------------------------------------------------
// Brush stamps at (10, 10), shown from (5, 5).

struct StampCase {
    int shape;
    // Row 0 of the list is picture row 5.
    std::vector<std::string> rows; // columns and rows 5 to 14
};
class BrushStamp : public CanvasTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(BrushStamp, coversItsCells)
{
    st.CurrentTool = 5;
    st.BrushShape = std::uint8_t(GetParam().shape);
    // A single press and release at (10, 10) with no move leaves exactly one stamp.
    run({down(1, 10, 10), up(1, 10, 10)});
    EXPECT_EQ(grid(doc(), 5, 5, 10, 10), GetParam().rows);
}

// The discs are the filled ellipses of their boxes: round corners, not
// squares, within columns and rows 6 to 12 and 8 to 11.
const StampCase kStamps[] = {
    {0, {"..........", "...###....", "..#####...", ".#######..", ".#######..",
         ".#######..", "..#####...", "...###....", "..........", ".........."}},
    {1, {"..........", "..........", "..........", "....##....", "...####...",
         "...####...", "....##....", "..........", "..........", ".........."}},
    {2, {"..........", "..........", "..........", "..........", "..........",
         ".....#....", "..........", "..........", "..........", ".........."}},
    {3, {"..........", ".########.", ".########.", ".########.", ".########.",
         ".########.", ".########.", ".########.", ".########.", ".........."}},
    {4, {"..........", "..........", "..#####...", "..#####...", "..#####...",
         "..#####...", "..#####...", "..........", "..........", ".........."}},
    {5, {"..........", "..........", "..........", "..........", "....##....",
         "....##....", "..........", "..........", "..........", ".........."}},
    {6, {"..........", "..........", "........#.", ".......#..", "......#...",
         ".....#....", "....#.....", "...#......", "..#.......", ".#........"}},
    {7, {"..........", "..........", "..........", "..........", "......#...",
         ".....#....", "....#.....", "...#......", "..#.......", ".........."}},
    {8, {"..........", "..........", "..........", "..........", "..........",
         ".....#....", "....#.....", "..........", "..........", ".........."}},
    {9, {"..........", ".#........", "..#.......", "...#......", "....#.....",
         ".....#....", "......#...", ".......#..", "........#.", ".........."}},
    {10, {"..........", "..........", "..#.......", "...#......", "....#.....",
          ".....#....", "......#...", "..........", "..........", ".........."}},
    {11, {"..........", "..........", "..........", "..........", "....#.....",
          ".....#....", "..........", "..........", "..........", ".........."}},
};
// Unnamed cases get their index as name, which here equals the shape number.
INSTANTIATE_TEST_SUITE_P(Shapes, BrushStamp, ::testing::ValuesIn(kStamps));

// ---------------------------------------------------------------------------
// The frame around every tool.

TEST_F(CanvasTest, everyPressTakesUndoCopyAndMarksModified)
{
    // Tools that change no pixel on a plain click are included too: each press and release still
    // counts as one backup and one change.
    for (int tool : {0, 3, 7}) {
        // Reset each round so the check sees this tool's press, not the previous tool's.
        st.Document.Modified = false;
        st.CurrentTool = tool;
        const int backups = host.backups;
        const int changes = host.changes;
        run({down(1, 1, 1), up(1, 1, 1)});
        EXPECT_TRUE(st.Document.Modified) << tool;
        EXPECT_EQ(host.backups, backups + 1) << tool;
        // Told to the window as every other change is, not set behind its back.
        EXPECT_EQ(host.changes, changes + 1) << tool;
    }
}

// The undo copy of a drag is the picture before its press, even when the
// other button is pressed and released in the middle of it.
TEST_F(CanvasTest, otherButtonPressDuringDragKeepsUndoCopy)
{
    for (int tool : {0, 4, 6, 8, 9, 10, 11}) {
        core::newDocument(st);
        st.CurrentTool = tool;
        // Zero while the first drag starts, then 1 before the other button's press, so whenever
        // the controller asks it sees the left button still held.
        host.held = 0;
        const int backups = host.backups;
        run({down(1, 2, 2), move(1, 8, 6)});
        host.held = 1;
        run({down(2, 5, 5), move(3, 6, 6), up(2, 6, 6), move(1, 9, 7), up(1, 9, 7)});
        EXPECT_EQ(host.backups, backups + 1) << tool;
        // A fresh document is all white, so an undo copy taken after any drawing would show other
        // letters here.
        EXPECT_EQ(grid(host.backup, 0, 0, 32, 32), std::vector<std::string>(32, std::string(32, '.'))) << tool;
        EXPECT_EQ(ctl.trackedButtons(), 0) << tool;
        EXPECT_FALSE(host.timer) << tool;
        if (tool == 6) {
            // The right-button press in the middle does not take over the spray: the button
            // recorded at the first press stays.
            EXPECT_EQ(st.SprayButton, 1);
        }
    }
}

// Every move with a button held repaints, also for the tools that draw
// nothing on a move; only the picker off the picture has nothing to show.
struct MoveRepaintCase {
    int tool;
    int cell; // the cell the move goes to, on the diagonal
    // Whether the move itself causes exactly one repaint.
    bool repaints;
};
class MoveRepaint : public CanvasTest, public ::testing::WithParamInterface<MoveRepaintCase> {};

TEST_P(MoveRepaint, afterEveryDrawingMove)
{
    const MoveRepaintCase c = GetParam();
    st.CurrentTool = c.tool;
    // The press is left out of the count: the baseline is taken after it.
    run({down(1, 3, 3)});
    const int repaints = host.repaints;
    run({move(1, c.cell, c.cell)});
    EXPECT_EQ(host.repaints, repaints + (c.repaints ? 1 : 0));
    run({up(1, c.cell, c.cell)});
}
INSTANTIATE_TEST_SUITE_P(Tools, MoveRepaint,
                         ::testing::Values(MoveRepaintCase{2, 5, true}, MoveRepaintCase{7, 5, true},
                                           MoveRepaintCase{4, 5, true}, MoveRepaintCase{3, 5, true},
                                           MoveRepaintCase{3, 40, false}));

TEST_F(CanvasTest, middlePressChangesNothing)
{
    st.CurrentTool = 4;
    // With both the middle button and the pencil tool, no backup, repaint or change may follow,
    // and Modified stays false.
    run({down(4, 1, 1), up(4, 1, 1)});
    EXPECT_FALSE(st.Document.Modified);
    EXPECT_EQ(host.backups, 0);
    EXPECT_EQ(host.repaints, 0);
    EXPECT_EQ(host.changes, 0);
}

TEST_F(CanvasTest, cellsOfAFractionalCanvas)
{
    // The expected cells fit x divided by 271 / 32 = 8.47 and rounded down: 9 gives 1.06, so cell
    // 1; -1 gives -0.12, so cell -1 rather than 0.
    host.width = 271;
    EXPECT_EQ(ctl.cellX(8), 0);
    EXPECT_EQ(ctl.cellX(9), 1);
    EXPECT_EQ(ctl.cellX(270), 31);
    EXPECT_EQ(ctl.cellX(-1), -1);
    // A canvas of no size gives no cell to speak of, and no crash.
    host.width = 0;
    st.CurrentTool = 4;
    ctl.picIcon_MouseDown(1, 0, 5, 5);
    ctl.picIcon_MouseUp(1, 0, 5, 5);
}

TEST_F(CanvasTest, readoutShowsCanvasPixelAndStopsAfterEscape)
{
    // Pixel coordinates, not cells: the readout reads the screen canvas at the exact pointer
    // position.
    setPixel(host.canvas, 20, 30, platform::rgb(255, 128, 0));
    ctl.picIcon_MouseMove(0, 0, 20, 30);
    EXPECT_EQ(host.status, QString("RGB: 255 128 0"));
    ctl.picIcon_MouseMove(0, 0, 21, 30);
    EXPECT_EQ(host.status, QString("RGB: 255 255 255"));
    // A middle-held move still updates the readout though it draws nothing.
    ctl.picIcon_MouseMove(4, 0, 20, 30); // middle button: readout only
    EXPECT_EQ(host.status, QString("RGB: 255 128 0"));

    st.CurrentTool = 4;
    // After a press that Escape cancelled and its release, moves show no readout until a full
    // press and release has gone by.
    run({down(1, 0, 0), escape(), up(1, 0, 0)});
    host.status.clear();
    ctl.picIcon_MouseMove(0, 0, 20, 30);
    EXPECT_TRUE(host.status.isEmpty());
    run({down(1, 0, 0), up(1, 0, 0)});
    ctl.picIcon_MouseMove(0, 0, 20, 30);
    EXPECT_EQ(host.status, QString("RGB: 255 128 0"));
}

TEST_F(CanvasTest, cursorFollowsToolAndSelection)
{
    st.CurrentTool = 3;
    // Tool 3 sets cursor 3 and tool 9 sets cursor 0 on a plain move with no selection.
    ctl.picIcon_MouseMove(0, 0, 5, 5);
    EXPECT_EQ(host.cursor, 3);
    st.CurrentTool = 9;
    ctl.picIcon_MouseMove(0, 0, 5, 5);
    EXPECT_EQ(host.cursor, 0);

    st.CurrentTool = 0;
    // Releasing on cell 4 selects cells 2 to 5 wide, with the right and bottom bounds one past, as
    // the marquee cases show.
    run({down(1, 2, 2), move(1, 4, 4), up(1, 4, 4)});
    ctl.picIcon_MouseMove(0, 0, 3 * kCell, 3 * kCell);
    EXPECT_EQ(host.cursor, 7);
    // Pixel 40 is cell 5, the selection's right bound, which counts as outside.
    ctl.picIcon_MouseMove(0, 0, 5 * kCell, 3 * kCell); // right edge is outside
    EXPECT_EQ(host.cursor, 0);
    // While a new marquee is drawn over the old one, no move arrow.
    ctl.IsSelecting = true;
    ctl.picIcon_MouseMove(0, 0, 3 * kCell, 3 * kCell);
    EXPECT_EQ(host.cursor, 0);
}

// ---------------------------------------------------------------------------
// Picker.

TEST_F(CanvasTest, pickerKeepsLastColourOutsideThePicture)
{
    // Right button on the picker; the left colour must not change at any point.
    st.CurrentTool = 3;
    setPixel(doc(), 31, 4, kRed);
    run({down(2, 31, 4)});
    EXPECT_EQ(host.right, kRed);
    const int repaints = host.repaints;
    // Cell 32 is pixel 260, past the right edge, and row -1 is above the top: the colour stays the
    // last one read and nothing repaints.
    run({move(2, 32, 4), move(2, 31, -1)});
    EXPECT_EQ(host.right, kRed);
    EXPECT_EQ(host.repaints, repaints); // nothing to show
    // Back on the picture the pick follows the pointer again, so the white cell sets right to
    // white.
    run({move(2, 30, 4), up(2, 30, 4)});
    EXPECT_EQ(host.right, kWhite);
    EXPECT_EQ(host.left, kBlack);
}

// ---------------------------------------------------------------------------
// Spray.

struct SprayCase {
    int size;
    // Most dots one burst may leave; overlapping dots make the counted cells fewer, hence the
    // range checks below.
    int dots;
    // Farthest cell from the centre along either axis.
    int reach;
};
class SprayBurst : public CanvasTest, public ::testing::WithParamInterface<SprayCase> {};

TEST_P(SprayBurst, dotsStayWithinRadius)
{
    const SprayCase c = GetParam();
    st.CurrentTool = 6;
    st.SpraySize = std::uint8_t(c.size);
    // The press alone sprays one burst and starts the timer.
    run({down(1, 16, 16)});
    EXPECT_TRUE(host.timer);
    EXPECT_EQ(st.SprayButton, 1);
    auto countAndCheck = [&] {
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (getPixel(doc(), x, y) != kWhite) {
                    ++n;
                    // Distance is the larger of the column and row offsets, so the burst fits a
                    // square of side 2 * reach + 1.
                    EXPECT_LE(std::max(std::abs(x - 16), std::abs(y - 16)), c.reach) << x << "," << y;
                }
        return n;
    };
    const int first = countAndCheck();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, c.dots);
    // Held still: the timer keeps spraying at the same centre.
    host.held = 1;
    ctl.tmrPoints_Timer();
    const int second = countAndCheck();
    EXPECT_GT(second, first);
    EXPECT_LE(second, 2 * c.dots);
    run({up(1, 16, 16)});
    EXPECT_FALSE(host.timer);
}
// Each size step adds 10 dots and 4 cells of reach.
INSTANTIATE_TEST_SUITE_P(Sizes, SprayBurst, ::testing::Values(SprayCase{0, 10, 4}, SprayCase{1, 20, 8}, SprayCase{2, 30, 12}));

TEST_F(CanvasTest, sprayBurstIsFixedBySeed)
{
    Surface a(32, 32), b(32, 32);
    // Two generators with the same seed must give identical bursts, pixel for pixel.
    sprayBurst(a, 10, 10, kRed, 2, seededRandom(99));
    sprayBurst(b, 10, 10, kRed, 2, seededRandom(99));
    EXPECT_EQ(a.constImage(), b.constImage());
}

TEST_F(CanvasTest, sprayStopsWhenButtonGoneOrWindowLeft)
{
    st.CurrentTool = 6;
    run({down(2, 16, 16)});
    // The tick finds no button held, stops the timer and paints nothing.
    host.held = 0; // released where we never heard of it
    const QImage before = doc().constImage().copy();
    ctl.tmrPoints_Timer();
    EXPECT_FALSE(host.timer);
    EXPECT_EQ(doc().constImage(), before);

    // Release and press again to restart the timer before each of the next checks.
    run({up(2, 16, 16), down(2, 16, 16)});
    host.held = 2;
    // Even with the right button reported held, an inactive window stops the spray at the next
    // tick.
    host.active = false;
    ctl.tmrPoints_Timer();
    EXPECT_FALSE(host.timer);

    host.active = true;
    run({up(2, 16, 16), down(2, 16, 16)});
    // Deactivation stops it at once, with no tick needed.
    ctl.windowDeactivated();
    EXPECT_FALSE(host.timer);
}

TEST_F(CanvasTest, escapeStopsSprayAndKeepsBursts)
{
    st.CurrentTool = 6;
    run({down(1, 16, 16), escape()});
    EXPECT_FALSE(host.timer);
    // The bursts already sprayed stay: the picture differs from the undo copy taken at the press.
    EXPECT_NE(doc().constImage(), host.backup.constImage());
}

// ---------------------------------------------------------------------------
// Selection.

struct MarqueeCase {
    const char *name;
    std::vector<Step> steps;
    int x1, y1, x2, y2;
};
class Marquee : public CanvasTest, public ::testing::WithParamInterface<MarqueeCase> {};

TEST_P(Marquee, selectsCells)
{
    const MarqueeCase &c = GetParam();
    st.CurrentTool = 0;
    run(c.steps);
    EXPECT_TRUE(st.HasSel);
    EXPECT_FALSE(ctl.IsSelecting);
    EXPECT_EQ((std::vector<int>{st.SelX1, st.SelY1, st.SelX2, st.SelY2}), (std::vector<int>{c.x1, c.y1, c.x2, c.y2}));
}
// The second corner ends one past the last cell: press 5, release 8 gives 5 to 9, and press 8,
// release 5 gives 5 to 8. rightButton mixes both: columns 8 to 2 give 2 to 8, rows 2 to 6 give 2
// to 7.
const MarqueeCase kMarquees[] = {
    {"click", {down(1, 3, 4), up(1, 3, 4)}, 3, 4, 4, 5},
    {"rightAndDown", {down(1, 5, 5), move(1, 7, 7), up(1, 8, 8)}, 5, 5, 9, 9},
    {"reversed", {down(1, 8, 8), move(1, 6, 6), up(1, 5, 5)}, 5, 5, 8, 8},
    {"rightButton", {down(2, 8, 2), up(2, 2, 6)}, 2, 2, 8, 7},
};
INSTANTIATE_TEST_SUITE_P(Drags, Marquee, ::testing::ValuesIn(kMarquees),
                         [](const auto &info) { return std::string(info.param.name); });

class SelectionTest : public CanvasTest {
protected:
    // Selects the 4 x 4 block at (2, 2) holding a small pattern.
    void selectBlock()
    {
        st.CurrentTool = 0;
        // Painted after tool 0 is set, so the drag below selects cells 2 to 5, a 4 x 4 block with
        // black corners, blue edges and a white middle on red.
        paint(doc(), 0, 0, kPicture);
        run({down(1, 2, 2), move(1, 5, 5), up(1, 5, 5)});
        ASSERT_EQ((std::vector<int>{st.SelX1, st.SelY1, st.SelX2, st.SelY2}), (std::vector<int>{2, 2, 6, 6}));
    }
    const std::vector<std::string> kPicture = {
        "rrrrrrrrrr",
        "rrrrrrrrrr",
        "rr#bb#rrrr",
        "rrb..brrrr",
        "rrb..brrrr",
        "rr#bb#rrrr",
        "rrrrrrrrrr",
    };
};

TEST_F(SelectionTest, blockMovedOntoOverlappingPlace)
{
    selectBlock();
    // Grabbing at (3, 3) and ending on (6, 3) moves the block 3 columns right, to columns 5 to 8;
    // the vacated columns 2 to 4 turn white, not red.
    run({down(1, 3, 3), move(1, 4, 3), move(1, 6, 3)});
    EXPECT_TRUE(st.MovingSel);
    // While the block moves, a snapshot exists; it is freed on release.
    EXPECT_FALSE(st.hdcSnap.isNull());
    const std::vector<std::string> moved = {
        "rrrrrrrrrr",
        "rrrrrrrrrr",
        "rr...#bb#r",
        "rr...b..br",
        "rr...b..br",
        "rr...#bb#r",
        "rrrrrrrrrr",
    };
    EXPECT_EQ(grid(doc(), 0, 0, 10, 7), moved);
    // The release drops the selection but leaves the block where it lies.
    run({up(1, 6, 3)});
    EXPECT_EQ(grid(doc(), 0, 0, 10, 7), moved);
    EXPECT_FALSE(st.MovingSel);
    EXPECT_FALSE(st.HasSel);
    EXPECT_TRUE(st.hdcSnap.isNull());
    // Undo brings back the picture from before the grab.
    EXPECT_EQ(grid(host.backup, 0, 0, 10, 7), kPicture);
}

TEST_F(SelectionTest, grabAndReleaseInPlaceKeepsPictureAndDropsSelection)
{
    selectBlock();
    // A press and release on one cell inside the selection changes no pixel and ends the
    // selection.
    run({down(1, 4, 4), up(1, 4, 4)});
    EXPECT_EQ(grid(doc(), 0, 0, 10, 7), kPicture);
    EXPECT_FALSE(st.HasSel);
}

TEST_F(SelectionTest, blockPartlyBeyondThePictureLosesThatPart)
{
    selectBlock();
    // Moving 3 columns left puts the block at columns -1 to 2; column -1 is lost, so the black
    // corner at the left is gone and columns 3 to 5 of the old place are white.
    run({down(1, 2, 2), move(1, -1, 2), up(1, -1, 2)});
    EXPECT_EQ(grid(doc(), 0, 0, 6, 6), (std::vector<std::string>{
                                           "rrrrrr",
                                           "rrrrrr",
                                           "bb#...",
                                           "..b...",
                                           "..b...",
                                           "bb#...",
                                       }));
}

// A right-button release over the old place ends the move like any other.
TEST_F(SelectionTest, rightReleaseInsideSelectionEndsTheMove)
{
    selectBlock();
    // Back on the starting cell at release, the block returns to its old place and the picture is
    // as before.
    run({down(2, 3, 3), move(2, 4, 3), up(2, 3, 3)});
    EXPECT_FALSE(st.MovingSel);
    EXPECT_TRUE(st.hdcSnap.isNull());
    EXPECT_EQ(ctl.trackedButtons(), 0);
    EXPECT_EQ(grid(doc(), 0, 0, 10, 7), kPicture);
}

TEST_F(SelectionTest, escapeDuringMoveLeavesBlockAndClearsMoving)
{
    selectBlock();
    // Escape leaves the block at its offset of one cell right and down; the later move and release
    // change nothing, so row 6, outside the old place, keeps red at column 2.
    run({down(1, 3, 3), move(1, 4, 4), escape(), move(1, 7, 5), up(1, 7, 5)});
    EXPECT_FALSE(st.MovingSel);
    EXPECT_FALSE(st.HasSel);
    EXPECT_TRUE(st.hdcSnap.isNull());
    EXPECT_EQ(grid(doc(), 0, 0, 10, 7), (std::vector<std::string>{
                                            "rrrrrrrrrr",
                                            "rrrrrrrrrr",
                                            "rr....rrrr",
                                            "rr.#bb#rrr",
                                            "rr.b..brrr",
                                            "rr.b..brrr",
                                            "rrr#bb#rrr",
                                        }));
}

TEST_F(SelectionTest, escapeDuringMarqueeLeavesPictureAsAtPress)
{
    st.CurrentTool = 0;
    paint(doc(), 0, 0, kPicture);
    // Escape restores the picture to how it was at the press, and the later move and release start
    // no selection.
    run({down(1, 1, 1), move(1, 4, 4), escape(), move(1, 6, 6), up(1, 6, 6)});
    EXPECT_FALSE(st.HasSel);
    EXPECT_FALSE(ctl.IsSelecting);
    EXPECT_EQ(grid(doc(), 0, 0, 10, 7), kPicture);
}

// A button released while a dialog held the mouse: the next move finds it
// up and finishes the drag.
TEST_F(SelectionTest, lostReleaseEndsTheDragAtTheNextMove)
{
    selectBlock();
    // The move with no buttons ends the drag at (5, 3), a 2-column offset, so row 2 from column 2
    // reads "..#bb#".
    run({down(1, 3, 3), move(1, 5, 3), move(0, 5, 3)});
    EXPECT_FALSE(st.MovingSel);
    EXPECT_TRUE(st.hdcSnap.isNull());
    EXPECT_EQ(ctl.trackedButtons(), 0);
    EXPECT_EQ(grid(doc(), 2, 2, 6, 1), (std::vector<std::string>{"..#bb#"}));
}

struct DeleteCase {
    const char *name;
    // Passed as the auto-repeat flag of the key event.
    bool autoRepeat;
    // When set, a left press inside the selection grabs the block before the key.
    bool buttonHeld;
    bool clears;
};
class DeleteKey : public SelectionTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteKey, clearsSelectionToWhite)
{
    const DeleteCase c = GetParam();
    selectBlock();
    st.Document.Modified = false;
    const int backups = host.backups;
    if (c.buttonHeld)
        run({down(1, 3, 3)}); // grabs the block, not moved yet
    // Taken after any grab, so the grab's own change is not counted.
    const int changes = host.changes;
    // Shift state 1; only a fresh key press with no button held clears.
    ctl.picIcon_KeyDown(CanvasController::kKeyDelete, 1, c.autoRepeat);
    const bool cleared = getPixel(doc(), 2, 2) == kWhite && getPixel(doc(), 5, 5) == kWhite;
    EXPECT_EQ(cleared, c.clears);
    if (c.clears) {
        EXPECT_TRUE(st.Document.Modified);
        EXPECT_EQ(host.backups, backups + 1);
        EXPECT_TRUE(st.HasSel);
        // Column 6 is the selection's right bound, one past the block, so it must stay red.
        EXPECT_EQ(getPixel(doc(), 6, 5), kRed);
    }
    EXPECT_EQ(host.changes, changes + (c.clears ? 1 : 0));
}
INSTANTIATE_TEST_SUITE_P(Keys, DeleteKey,
                         ::testing::Values(DeleteCase{"plain", false, false, true}, DeleteCase{"autoRepeat", true, false, false},
                                           DeleteCase{"whileButtonHeld", false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CanvasTest, deleteWithoutSelectionDoesNothing)
{
    // A red picture shows any clearing as white.
    fillRect(doc(), doc().rect(), Brush::solid(kRed));
    ctl.picIcon_KeyDown(CanvasController::kKeyDelete, 0);
    EXPECT_EQ(getPixel(doc(), 0, 0), kRed);
    EXPECT_EQ(host.backups, 0);
    EXPECT_FALSE(st.Document.Modified);
}

// ---------------------------------------------------------------------------
// A rubber-band tool registered later sees the snapshot frame: Escape
// mid-drag brings back the picture as it was at the press.

class RubberBand : public ToolHandler {
public:
    // Takes the snapshot at the press, before drawing anything, so Escape and each move start from
    // the picture as it was at the press.
    void press(CanvasController &c, const ToolEvent &e) override
    {
        c.state().AnchorX = e.x;
        c.state().AnchorY = e.y;
        c.makeSnapshot();
    }
    bool move(CanvasController &c, const ToolEvent &e) override
    {
        draw(c, e);
        return true;
    }
    void release(CanvasController &c, const ToolEvent &e) override { draw(c, e); }
    void escape(CanvasController &c) override { c.restoreSnapshot(); }

private:
    static void draw(CanvasController &c, const ToolEvent &e)
    {
        // Restoring first wipes the previous figure, so the move back to (3, 3) leaves only the
        // smaller figure of cells 1 to 3.
        c.restoreSnapshot();
        rectangle(c.state().Document.hDC, c.state().AnchorX, c.state().AnchorY, e.ex, e.ey);
    }
};

TEST_F(CanvasTest, laterToolGetsSnapshotFrame)
{
    // Replaces the handler for tool 9; the controller's frame around it, not the tool, frees the
    // snapshot, as the null checks below expect.
    ctl.setToolHandler(9, std::make_unique<RubberBand>());
    st.CurrentTool = 9;
    run({down(1, 1, 1), move(1, 5, 5), move(1, 3, 3), up(1, 3, 3)});
    EXPECT_EQ(grid(doc(), 0, 0, 5, 5), (std::vector<std::string>{".....", ".###.", ".###.", ".###.", "....."}));
    EXPECT_TRUE(st.hdcSnap.isNull());

    core::newDocument(st);
    // Escape brings back the white picture; the later move and release draw nothing, and the
    // snapshot is gone.
    run({down(1, 1, 1), move(1, 5, 5), escape(), move(1, 6, 6), up(1, 6, 6)});
    EXPECT_EQ(grid(doc(), 0, 0, 8, 8), std::vector<std::string>(8, "........"));
    EXPECT_TRUE(st.hdcSnap.isNull());
}

} // namespace
