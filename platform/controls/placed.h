#pragma once
// Controls placed as a window's design places them: under their design
// name, which the language files and the tests find them by, and at their
// design geometry.
//
// The design's geometry is in pixels for a narrow 8-point system font.
// Every window shows its texts in designFont(), and once its texts are set
// (after its language step) it calls fitToTexts(), the one layout rule that
// gives a text that does not fit its control room. First the font's scale:
// the window's design geometry is scaled as a whole, across and down
// separately, by the smallest factor (never below 1) at which every text
// fits, each counted at the shorter of the text its design was drawn for
// and its own. Then a text that still needs more (a longer translation)
// gets the room it lacks where it stands: its control grows into the free
// room beside it, then what lies after it moves over, and the window grows
// by about as much; what the design draws as one moves together (a column
// stays aligned, a banner or a frame across the window stretches with it,
// a button at its edge stays there). Every
// control showing a text lies inside its window, which grows to hold the
// ones its design places past its edge, but never past its screen's
// available area: there the texts cut short end in an ellipsis.

#include "platform/controls/button_plus.h"

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

namespace controls {

template <typename Control>
Control *placed(Control *control, const char *name, const QRect &geometry)
{
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(geometry);
    return control;
}

// A label: its text is shown as plain text, never as markup.
inline QLabel *plainLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *label = placed(new QLabel(text, parent), name, geometry);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A wrapped label whose text uses a long run of blanks to go on at the
// start of the next line, as its design font wrapped it: it shows each run
// of three or more blanks as a line break, whatever the font, while its
// text stays as written (the language files hold it so).
class NoteLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    static QString shownText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
};

inline NoteLabel *noteLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *label = placed(new NoteLabel(text, parent), name, geometry);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

inline ButtonPlus *designButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = placed(new ButtonPlus(parent), name, geometry);
    button->setText(caption);
    return button;
}

// The design's 8 points in the desktop's sans family, whatever size the
// desktop theme uses.
QFont designFont();

// How far a window's design geometry is stretched: 1 where every text fits
// at design.
struct DesignScale {
    double x = 1.0;
    double y = 1.0;
};

// A design rectangle at a scale: its edges scaled, the left and top ones
// rounded down and the right and bottom ones up, so that neighbours stay
// neighbours and nothing gets smaller than the scale makes it.
QRect scaledRect(const QRect &design, DesignScale scale);

// Shows `unit` (a window, or a panel the window lays out itself) in the
// design font and scales its design geometry until every text of every
// label, button, check box, option button, frame title and list fits, as
// the design's texts need (designScale(): the text a control's design was
// drawn for is the one the language engine found on it first, which it
// leaves on the control; one it never declared counts with its own); then
// gives each text that needs more than its scaled place the room it lacks,
// inside each container the fit descends into, first across, then down. A
// text takes the free room beside it first: the controls after it (to its
// right, then below it, where they stand beside it) move over only as far
// as they keep a small gap to it, or the design's gap where that is
// smaller, and the same holds after a frame's title. The ties the design
// draws between the controls of a container, read from its design geometry
// once a fit, hold as they move: controls whose left (top) edges or whose
// right (bottom) edges the design aligns within a few pixels, one close
// above the other (beside each other), stay aligned, a control that shares
// both edges with another (a column of buttons) or spans the container
// stretching to the furthest right (bottom) edge where another only moves
// to it; a control that the design puts last at its container's right
// (bottom) edge stays that far from it (stretching, where it stands in a
// column that does not stand there as a whole), and one that spans its
// container from side to side stretches with it (a picture stays in its
// middle), a container stretched so laying out its own controls again.
// Nothing moves left of or above its scaled place, and the container grows
// as far as its controls reach, plus what its scaled place kept beyond
// them up to the design's margin (where its controls start, but those that
// span it).
// Controls that show no text keep their scaled size but where a tie
// stretches them.
// A window that would be larger, with its frame, than its screen's
// available area gives each text the same part of the room it lacks, as
// much as fits there, across and down each on its own (a window too tall
// for its screen keeps the width its texts need), and shows the texts it
// cuts with an ellipsis; their whole texts stay what the language files
// and the next fit read. A shown window that the fit makes larger or
// smaller moves as little as it takes to lie on its screen, frame
// included, and every fitted window keeps on its screen (keepsOnScreen()).
// Pictures keep their pixels: a picture box without texts in it, a label
// showing a pixmap (unless the pixmap stretches to the label) and a button
// showing only an icon keep their size, in the middle of their scaled
// place. For a window, every control showing a text lies inside its client
// area: the window grows to hold the scaled design, and after each resize
// (once the window's own layout has run) a text its layout put past the
// right or bottom edge is moved back in, for that size only: the window's
// layout starts each resize from its own places, not from the pulled ones.
// The design geometry is the one the unit has at its first fit, so a
// later fit (after a change of language) starts again from it; a fit that
// comes out as the last one leaves the unit as its own layout made it.
DesignScale fitToTexts(QWidget *unit);

// A panel that its window lays out itself (a bar along the window's edge),
// fitted as fitToTexts() fits a window, within `room`, the part of its
// window's screen it may take: beyond it, its texts are cut as a window's
// are at its screen.
DesignScale fitToTexts(QWidget *panel, const QSize &room);

// The size a window's client area may take on its screen: the screen's
// available area less the window's frame. Before the window system has
// framed the window, the frame its owner has counts, or else another
// framed window of the program's.
QSize screenRoom(const QWidget *window);

// Moves `window` as little as it takes to lie, frame included, within its
// screen's available area.
void moveOnScreen(QWidget *window);

// Keeps `window` on its screen: where it is shown, and once the window
// system has framed it, it moves as little as it takes to lie, frame
// included, within the screen's available area. Where the user moves it
// afterwards it stays.
void keepsOnScreen(QWidget *window);

// `outer` moved as little as it takes to lie within `area`; one larger
// than the area lies at its top-left corner.
QRect movedInside(QRect outer, const QRect &area);

// The text the design was drawn for on `control`, as the language engine
// first finds it there: the font's scale is taken from it, and a longer
// translation gets room of its own. Kept from the first call on.
void keepDesignText(QWidget *control, const QString &text);

// The text a control shows (`shown`), as the language files know it: where
// the window cut it to the screen, its whole text.
QString wholeText(const QObject *control, const QString &shown);

// A picture box that its window's own layout sizes (a viewport that follows
// the window): unlike a picture, it takes the place the fit gives it, so
// that it stays where its layout expects it, right under its title.
void sizedByItsLayout(QWidget *picture);

// A window drawn over one picture (a splash): it scales as a whole, the
// same factor across and down, so that its texts stay where the picture
// has room for them and the picture keeps its proportions. Where that
// factor would take it past the screen, it stops at the screen and the
// texts that do not fit there are cut with an ellipsis.
void keepsProportions(QWidget *window);

// A list of the system's names (drives, installed fonts) rather than of the
// window's own texts: it needs room for the name chosen only, since any
// other may be as long as the system makes it.
void listsSystemNames(QWidget *list);

// The font's scale the last fitToTexts() gave `unit`, uniform across the
// window: the room longer texts got beyond it is not in it.
DesignScale designScale(const QWidget *unit);

} // namespace controls
