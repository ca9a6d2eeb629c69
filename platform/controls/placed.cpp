#include "platform/controls/placed.h"

#include "platform/controls/picture_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace controls {

namespace {

const char kDesignGeometry[] = "vgDesignGeometry";
const char kScaleX[] = "vgDesignScaleX";
const char kScaleY[] = "vgDesignScaleY";
const char kSystemNames[] = "vgListsSystemNames";
const char kKeepsTextsInside[] = "vgKeepsTextsInside";
// The language engine leaves the text it first found on a control here:
// the text the design was drawn for.
const char kDesignText[] = "vgDesignText";
// A text cut to the screen: what the control shows, and its whole text,
// which the language files and the next fit read instead.
const char kCutText[] = "vgCutText";
const char kFullText[] = "vgFullText";
const char kSizedByLayout[] = "vgSizedByLayout";
const char kKeepsProportions[] = "vgKeepsProportions";
const char kSolved[] = "vgSolvedPlaces";
const char kStaysOnScreen[] = "vgStaysOnScreen";
const char kTitleRoom[] = "vgTitleRoom";

// A pixel of air either side of a text, so that none touches the border of
// its control; a label has no border and needs none.
constexpr int kAir = 2;

// A caption as drawn: "&" marks the next letter, "&&" is one "&".
QString withoutMnemonics(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

bool showsPixmap(const QLabel *label)
{
    return !label->pixmap().isNull() || label->movie();
}

// The room a control leaves its text at its present size, and the text it
// has to show there; a control without text answers nothing.
struct TextRoom {
    QRect room;
    QSize text;
    bool wraps = false;
    QString wrappedText;
};

QString shownText(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *box = qobject_cast<const QGroupBox *>(w))
        return box->title();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    return {};
}

void setShownText(QWidget *w, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *box = qobject_cast<QGroupBox *>(w))
        box->setTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
}

// `text`, when given, is measured in place of the one the control shows.
std::optional<TextRoom> textRoom(QWidget *w, const std::optional<QString> &text = std::nullopt)
{
    const QFontMetrics fm = w->fontMetrics();
    QStyle *style = w->style();
    TextRoom r;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || showsPixmap(label))
            return std::nullopt;
        const QString labelText = text.value_or(label->text());
        const int m = label->margin();
        r.room = label->contentsRect().marginsRemoved(QMargins(m, m, m, m));
        if (label->wordWrap()) {
            // Across, the longest word has to fit; down, the wrapped lines.
            r.wraps = true;
            r.wrappedText = qobject_cast<NoteLabel *>(label) ? NoteLabel::shownText(labelText) : labelText;
            int widestWord = 0;
            static const QRegularExpression blanks(QStringLiteral("\\s+"));
            for (const QString &word : labelText.split(blanks, Qt::SkipEmptyParts))
                widestWord = std::max(widestWord, fm.horizontalAdvance(word));
            r.text = QSize(widestWord, fm.height());
        } else {
            r.text = fm.size(0, labelText);
        }
        return r;
    }
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        if (box->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = text.value_or(box->title());
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = box->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        // The title's place is worked out from the title itself; the room
        // is what the box keeps beside it on both sides.
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        const int side = std::max(0, label.left());
        r.room = QRect(side, label.top(), std::max(0, box->width() - 2 * side), label.height());
        // The style's title may take a pixel or two more than the text's
        // advance (its rounding, its padding): the larger one has to fit.
        r.text = QSize(std::max(fm.horizontalAdvance(withoutMnemonics(opt.text)), label.width()), 0);
        return r;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (combo->isEditable())
            return std::nullopt;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.frame = combo->hasFrame();
        opt.subControls = QStyle::SC_All;
        r.room = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        int widest = fm.horizontalAdvance(combo->currentText());
        if (!combo->property(kSystemNames).toBool()) {
            for (int i = 0; i < combo->count(); ++i)
                widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
        }
        r.text = QSize(widest, fm.height());
        return r;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        if (button->text().isEmpty())
            return std::nullopt;
        if (auto *tool = qobject_cast<QToolButton *>(w); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return std::nullopt;
        r.text = QSize(fm.horizontalAdvance(withoutMnemonics(text.value_or(button->text()))), fm.height());
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = text.value_or(button->text());
        if (qobject_cast<QCheckBox *>(w)) {
            r.room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, w);
        } else if (qobject_cast<QRadioButton *>(w)) {
            r.room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, w);
        } else if (qobject_cast<QPushButton *>(w)) {
            r.room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, w);
        } else {
            QStyleOptionToolButton toolOpt;
            toolOpt.initFrom(button);
            const int fw = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &toolOpt, w);
            r.room = button->rect().adjusted(fw, fw, -fw, -fw);
            // An icon beside the text is drawn at the left at its own size,
            // at most the room's, and 4 px before the text.
            auto *tool = qobject_cast<QToolButton *>(w);
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull()) {
                const QSize icon = tool->icon().actualSize(r.room.size().boundedTo(tool->iconSize()));
                r.room.setLeft(r.room.left() + icon.width() + 4);
                r.text.setHeight(std::max(r.text.height(), icon.height()));
            }
        }
        return r;
    }
    return std::nullopt;
}

bool holdsText(const QWidget *w)
{
    const auto children = w->findChildren<QWidget *>();
    return std::any_of(children.begin(), children.end(),
                       [](QWidget *c) { return !c->isWindow() && textRoom(c).has_value(); });
}

// Pictures keep their pixels.
bool keepsSize(QWidget *w)
{
    if (qobject_cast<PictureBox *>(w))
        return !holdsText(w) && !w->property(kSizedByLayout).toBool();
    if (auto *label = qobject_cast<QLabel *>(w))
        return showsPixmap(label) && !label->hasScaledContents();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return !textRoom(button).has_value();
    return false;
}

// The windows' own containers, whose children the design places; every
// other widget is one control, whatever Qt builds inside it.
bool placesChildren(QWidget *w)
{
    const QMetaObject *kind = w->metaObject();
    if (kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject)
        return true;
    if (qobject_cast<QGroupBox *>(w))
        return true;
    if (qobject_cast<PictureBox *>(w))
        return holdsText(w);
    return false;
}

void collect(QWidget *container, std::vector<QWidget *> &out)
{
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        out.push_back(w);
        if (placesChildren(w))
            collect(w, out);
    }
}

QRect designOf(QWidget *w)
{
    const QVariant v = w->property(kDesignGeometry);
    if (v.isValid())
        return v.toRect();
    w->setProperty(kDesignGeometry, w->geometry());
    return w->geometry();
}

double ratio(int need, int design)
{
    return design > 0 ? double(need) / double(design) : 1.0;
}

// A control showing a text: what the window cuts of it is lost however much
// room the text has inside it.
bool showsText(QWidget *w)
{
    return !keepsSize(w) && textRoom(w).has_value();
}

QRect inWindow(QWidget *w, QWidget *window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Keeps every control showing a text inside the window: a window that lays
// out its controls itself on a resize (one anchored to its right edge, say)
// may put a text past the right or bottom edge, and each resize is first
// handed to the window, then what its layout left outside is pulled back
// in. A pulled control remembers the place the layout gave it: before the
// next resize it goes back there, so that the window's layout, which keeps
// some places as they are (a label's top), starts from its own places and
// not from the pulled ones, and a text the window has room for again is
// where its layout puts it.
class KeepsTextsInside : public QObject {
public:
    explicit KeepsTextsInside(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->setProperty(kKeepsTextsInside, QVariant::fromValue(static_cast<QObject *>(this)));
        window->installEventFilter(this);
    }

    static KeepsTextsInside *of(QWidget *window)
    {
        return static_cast<KeepsTextsInside *>(window->property(kKeepsTextsInside).value<QObject *>());
    }

    // Moves every control showing a text that reaches past the right or
    // bottom edge back inside, as far as the window is wide and high;
    // containers come before what they hold, so each moves with its
    // container.
    void pullInside()
    {
        std::vector<QWidget *> widgets;
        collect(m_window, widgets);
        for (QWidget *w : widgets) {
            if (!showsText(w))
                continue;
            const QRect placed = inWindow(w, m_window);
            const int x = std::max(0, std::min(placed.x(), m_window->width() - placed.width()));
            const int y = std::max(0, std::min(placed.y(), m_window->height() - placed.height()));
            if (x == placed.x() && y == placed.y())
                continue;
            const QPoint laidOut = w->pos();
            w->move(w->pos() + QPoint(x - placed.x(), y - placed.y()));
            m_pulled.push_back({w, laidOut, w->pos()});
        }
    }

    // Every pulled control back at the place the layout gave it, unless
    // something has moved it since: it is then where its window wants it.
    void putBack()
    {
        for (const Pulled &p : m_pulled) {
            if (p.control && p.control->pos() == p.pulledTo)
                p.control->move(p.laidOut);
        }
        m_pulled.clear();
    }

    // The fit has placed every control anew: no pull is left to undo.
    void forget() { m_pulled.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Resize || m_dispatching)
            return false;
        // The window's own handler runs here, between the put back and the
        // pull, rather than after this filter; the event is then the
        // window's, done.
        putBack();
        m_dispatching = true;
        static_cast<QObject *>(watched)->event(event);
        m_dispatching = false;
        pullInside();
        return true;
    }

private:
    struct Pulled {
        QPointer<QWidget> control;
        QPoint laidOut;
        QPoint pulledTo;
    };
    QWidget *m_window;
    std::vector<Pulled> m_pulled;
    bool m_dispatching = false;
};

} // namespace

QString NoteLabel::shownText(const QString &text)
{
    static const QRegularExpression lineFill(QStringLiteral(" {3,}"));
    return text.split(lineFill, Qt::SkipEmptyParts).join(u'\n');
}

void NoteLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    const QRect room = contentsRect().marginsRemoved(QMargins(m, m, m, m));
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextWordWrap;
    style()->drawItemText(&painter, room, flags, palette(), isEnabled(), shownText(text()), foregroundRole());
}

QFont designFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    return font;
}

QRect scaledRect(const QRect &design, DesignScale scale)
{
    // A hair below each edge's exact product, so that a product that is a
    // whole number up to rounding stays that number.
    constexpr double eps = 1e-9;
    const int left = int(std::floor(design.x() * scale.x + eps));
    const int top = int(std::floor(design.y() * scale.y + eps));
    const int right = int(std::ceil((design.x() + design.width()) * scale.x - eps));
    const int bottom = int(std::ceil((design.y() + design.height()) * scale.y - eps));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

void listsSystemNames(QWidget *list)
{
    list->setProperty(kSystemNames, true);
}

DesignScale designScale(const QWidget *unit)
{
    DesignScale s;
    if (const QVariant x = unit->property(kScaleX); x.isValid())
        s.x = x.toDouble();
    if (const QVariant y = unit->property(kScaleY); y.isValid())
        s.y = y.toDouble();
    return s;
}

namespace {

// What a control needs to show `r`'s text: across, its text on one line
// (its widest word when it wraps); down, its line, or its lines wrapped at
// `width`.
int neededWidth(QWidget *w, const TextRoom &r)
{
    const int air = qobject_cast<QLabel *>(w) ? 0 : kAir;
    return r.text.width() + air + (w->width() - r.room.width());
}

int neededHeight(QWidget *w, const TextRoom &r, int width)
{
    const int decoration = w->height() - r.room.height();
    if (!r.wraps)
        return r.text.height() > 0 ? r.text.height() + decoration : 0;
    const int inner = std::max(1, width - (w->width() - r.room.width()));
    const QRect text = w->fontMetrics().boundingRect(QRect(0, 0, inner, 1 << 20), Qt::TextWordWrap, r.wrappedText);
    return text.height() + decoration;
}

// How the design ties the controls of one container to each other along
// one way, across or down.
struct Ties {
    // `b` comes after `a` (after the title of the frame `a`, when `title`),
    // `gap` pixels further on at the scale's places.
    struct Next {
        std::size_t a = 0;
        std::size_t b = 0;
        int gap = 0;
        bool title = false;
    };
    std::vector<Next> next;
    // Controls that the design aligns on their first edge (left, top) or
    // their last one (right, bottom): a column of buttons, of boxes.
    std::vector<std::vector<std::size_t>> starts;
    std::vector<std::vector<std::size_t>> ends;
};

// One control of the unit, where the uniform scale puts it (its slot) and
// where the texts' own room puts it.
struct Node {
    QWidget *w = nullptr;
    QRect design;
    QRect slot;
    QRect place;
    std::optional<TextRoom> room; // its whole text, unless it keeps its size
    bool keeps = false;
    bool container = false;
    std::vector<std::size_t> kids;
    // Along each way (0 across, 1 down): the control stands at its
    // container's far edge (right, bottom), and it spans its container
    // from edge to edge.
    bool atEnd[2] = {false, false};
    bool spans[2] = {false, false};
    // Along each way, the group of controls aligned on their first edge
    // that it stands in, from 1; 0 for none.
    std::size_t column[2] = {0, 0};
    // At the edge in a column that is not: it stretches there, or, keeping
    // its size, stays.
    bool stretchesToEnd[2] = {false, false};
    // A frame's title that what stands beside it keeps clear of: how far
    // its whole text reaches from the frame's left edge, how far the text
    // its design was drawn for did, and how far it reaches in this solve,
    // where the screen gives it only part of the room it lacks.
    int titleEnd = 0;
    int titleDrawnEnd = 0;
    int titleShownEnd = 0;
    // A container's: how its children are tied along each way.
    Ties ties[2];
};

void addNodes(QWidget *container, std::size_t parent, std::vector<Node> &nodes)
{
    for (QObject *child : container->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        const std::size_t index = nodes.size();
        nodes.push_back(Node{});
        nodes[index].w = w;
        nodes[parent].kids.push_back(index);
        if (placesChildren(w)) {
            nodes[index].container = true;
            addNodes(w, index, nodes);
        }
    }
}

// Two controls stand side by side when their ranges across the other way
// share more than a pixel: the design lays neighbours on each other's
// border.
bool beside(int a0, int a1, int b0, int b1)
{
    return std::min(a1, b1) - std::max(a0, b0) > 1;
}

// `b` comes after `a` along one way when it starts further on and covers
// less than half of the narrower of the two: a design's neighbours may
// share a border, its controls laid over another (a title over a picture)
// are not neighbours.
bool after(int a0, int aSize, int b0, int bSize)
{
    return a0 < b0 && (a0 + aSize) - b0 <= std::min(aSize, bSize) / 2;
}

// The part of the room they lack that the texts get, across and down: all
// of it (1) where the screen holds it.
struct Give {
    double x = 1.0;
    double y = 1.0;
};

// A need of `need` against a size of `size`, given as far as `give` (0 to
// 1) allows.
int given(int size, int need, double give)
{
    return need > size ? size + int(std::floor(give * (need - size))) : size;
}

// The largest part of the room the texts lack, 0 to 1, that `fits`.
double largestGive(const std::function<bool(double)> &fits)
{
    double lo = 0.0;
    double hi = 1.0;
    for (int i = 0; i < 16; ++i) {
        const double mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

// Edges of two controls this close are one edge of the design.
constexpr int kAligned = 3;
// A control this close to its container's edge stands at that edge, and
// the controls of one column stand this close to each other.
constexpr int kNear = 16;
// The gap that a control pushed along keeps to the one before it, unless
// the design's gap is smaller: the room beyond it is free and taken first.
constexpr int kGap = 8;

int startOf(const QRect &r, int way)
{
    return way == 0 ? r.left() : r.top();
}

int lengthOf(const QRect &r, int way)
{
    return way == 0 ? r.width() : r.height();
}

int endOf(const QRect &r, int way)
{
    return startOf(r, way) + lengthOf(r, way);
}

// The controls among `kids` that share their first edge along `way` (their
// last one, for `ends`), within a few pixels, each one no further than a
// column's gap from the next the other way: the groups of two or more.
std::vector<std::vector<std::size_t>> aligned(const std::vector<Node> &nodes, const std::vector<std::size_t> &kids,
                                              int way, bool ends)
{
    const int other = 1 - way;
    std::vector<std::size_t> group(kids.size());
    for (std::size_t i = 0; i < group.size(); ++i)
        group[i] = i;
    auto root = [&group](std::size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    auto edge = [&](const QRect &r) { return ends ? endOf(r, way) : startOf(r, way); };
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const QRect &a = nodes[kids[i]].design;
        for (std::size_t j = i + 1; j < kids.size(); ++j) {
            const QRect &b = nodes[kids[j]].design;
            const int apart = std::max(startOf(a, other), startOf(b, other)) - std::min(endOf(a, other), endOf(b, other));
            if (std::abs(edge(a) - edge(b)) <= kAligned && apart <= kNear)
                group[root(i)] = root(j);
        }
    }
    std::vector<std::vector<std::size_t>> groups(kids.size());
    for (std::size_t i = 0; i < kids.size(); ++i)
        groups[root(i)].push_back(kids[i]);
    std::erase_if(groups, [](const std::vector<std::size_t> &g) { return g.size() < 2; });
    return groups;
}

// Reads from the design how the children of the container `n`, of the
// design size `size`, are tied: once for every solve of a fit. Which
// control comes after which is read at the scale's places, as the solve
// moves them.
void relate(std::vector<Node> &nodes, std::size_t n, QSize size)
{
    const std::vector<std::size_t> kids = nodes[n].kids;
    for (std::size_t k : kids) {
        Node &c = nodes[k];
        for (int way = 0; way < 2; ++way) {
            const int extent = way == 0 ? size.width() : size.height();
            const int before = startOf(c.design, way);
            const int beyond = extent - endOf(c.design, way);
            // At the edge, and the last: no control beside it that starts
            // further on reaches further (a design may place its controls
            // past the container's edge).
            const int other = 1 - way;
            const bool last = std::none_of(kids.begin(), kids.end(), [&](std::size_t o) {
                const QRect &d = nodes[o].design;
                return startOf(d, way) > before && endOf(d, way) > endOf(c.design, way)
                       && beside(startOf(d, other), endOf(d, other), startOf(c.design, other), endOf(c.design, other));
            });
            c.atEnd[way] = last && beyond >= 0 && beyond <= kNear;
            c.spans[way] = c.atEnd[way] && before >= 0 && before <= kNear && 2 * lengthOf(c.design, way) >= extent;
        }
        if (c.container)
            relate(nodes, k, c.design.size());
    }
    for (int way = 0; way < 2; ++way) {
        Ties &t = nodes[n].ties[way];
        t = Ties{};
        const int other = 1 - way;
        std::vector<std::size_t> order = kids;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const QRect &ra = nodes[a].slot;
            const QRect &rb = nodes[b].slot;
            return startOf(ra, way) != startOf(rb, way) ? startOf(ra, way) < startOf(rb, way)
                                                        : endOf(ra, way) < endOf(rb, way);
        });
        for (std::size_t i = 0; i < order.size(); ++i) {
            const QRect &sb = nodes[order[i]].slot;
            for (std::size_t j = 0; j < i; ++j) {
                const QRect &sa = nodes[order[j]].slot;
                // Down, whether they stand side by side is seen where the
                // solve puts them across.
                if (after(startOf(sa, way), lengthOf(sa, way), startOf(sb, way), lengthOf(sb, way))
                    && (way == 1 || beside(startOf(sa, other), endOf(sa, other), startOf(sb, other), endOf(sb, other))))
                    t.next.push_back({order[j], order[i], startOf(sb, way) - endOf(sa, way), false});
            }
        }
        t.starts = aligned(nodes, kids, way, false);
        t.ends = aligned(nodes, kids, way, true);
        // A control aligned on its first edge with another one aligned on
        // its last edge with it stands in one column with it: it stretches
        // to keep that edge where another would only move.
        for (std::size_t i = 0; i < t.starts.size(); ++i) {
            // A column that is not at the edge as a whole keeps its start
            // edge there: its control at the edge stretches to stay there
            // rather than take the column along.
            const bool whole = std::all_of(t.starts[i].begin(), t.starts[i].end(),
                                           [&](std::size_t k) { return nodes[k].atEnd[way]; });
            for (std::size_t k : t.starts[i]) {
                nodes[k].column[way] = i + 1;
                nodes[k].stretchesToEnd[way] = !whole;
            }
        }
    }

    // A frame's title stands on the frame's top edge, over what lies beside
    // the frame: a control that starts past the end of the title the design
    // was drawn for, and beside the title, comes after the title.
    for (std::size_t a : kids) {
        Node &frame = nodes[a];
        // A frame that only moves to keep at the edge would move its title
        // on with what it pushes.
        if (!frame.room || !qobject_cast<QGroupBox *>(frame.w) || (frame.atEnd[0] && !frame.spans[0]))
            continue;
        frame.titleEnd = frame.room->room.left() + frame.room->text.width() + kAir;
        const QVariant designText = frame.w->property(kDesignText);
        const std::optional<TextRoom> drawn = designText.isValid() ? textRoom(frame.w, designText.toString()) : frame.room;
        frame.titleDrawnEnd = drawn ? drawn->room.left() + drawn->text.width() + kAir : frame.titleEnd;
        const int drawnEnd = frame.slot.left() + frame.titleDrawnEnd;
        const int bandTop = frame.slot.top() + frame.room->room.top();
        const int bandBottom = bandTop + std::max(frame.room->room.height(), 1);
        for (std::size_t b : kids) {
            const QRect &sb = nodes[b].slot;
            if (b != a && sb.left() >= drawnEnd && sb.left() < frame.slot.left() + frame.slot.width()
                && beside(bandTop, bandBottom, sb.top(), sb.top() + sb.height()))
                nodes[n].ties[0].next.push_back({a, b, sb.left() - drawnEnd, true});
        }
    }
}

// Places the children of the container `n` along one way, each at least
// as long as `len` says: what comes after a control that grows or moves
// moves over, keeping the gap between them up to kGap, and keeps clear of
// a frame's title; controls aligned at design stay aligned, on their last
// edges by stretching (a column, a control across the container) or by
// moving (any other) as far as the furthest; the container reaches as
// far as its children do, plus what its slot kept beyond them up to the
// design's margin, and at least `least`; a control at the container's far
// edge stays there, one that spans it stretches with it (a picture stays
// in its middle). Nothing moves left of or above its slot. Down, two
// controls are side by side where `across` and `acrossLen` put them.
// Answers the container's extent that way.
int layOut(const std::vector<Node> &nodes, std::size_t n, int way, std::vector<int> &pos, std::vector<int> &len,
           int least, const std::vector<int> &across, const std::vector<int> &acrossLen)
{
    const Node &container = nodes[n];
    const Ties &t = container.ties[way];
    const int own = lengthOf(container.slot, way);
    // The design's margin, where its controls start; one that spans the
    // container (a banner, a rule) does not tell it.
    int margin = std::numeric_limits<int>::max();
    for (std::size_t k : container.kids) {
        pos[k] = startOf(nodes[k].slot, way);
        if (!nodes[k].spans[way])
            margin = std::min(margin, std::max(0, pos[k]));
    }
    int far = std::max(own, least);
    bool moved = true;
    // Each tie only ever moves a control further on; the rounds end when
    // none does.
    for (std::size_t round = 0; moved && round < container.kids.size() + 2; ++round) {
        moved = false;
        auto raise = [&moved](int &value, int to) {
            if (to > value) {
                value = to;
                moved = true;
            }
        };
        for (const Ties::Next &p : t.next) {
            if (way == 1 && !beside(across[p.a], across[p.a] + acrossLen[p.a], across[p.b], across[p.b] + acrossLen[p.b]))
                continue;
            const int end = pos[p.a] + (p.title ? std::min(len[p.a], nodes[p.a].titleShownEnd) : len[p.a]);
            raise(pos[p.b], end + std::min(p.gap, kGap));
        }
        for (const std::vector<std::size_t> &group : t.starts) {
            int shift = 0;
            for (std::size_t k : group)
                shift = std::max(shift, pos[k] - startOf(nodes[k].slot, way));
            for (std::size_t k : group)
                raise(pos[k], startOf(nodes[k].slot, way) + shift);
        }
        for (const std::vector<std::size_t> &group : t.ends) {
            int shift = 0;
            for (std::size_t k : group)
                shift = std::max(shift, pos[k] + len[k] - endOf(nodes[k].slot, way));
            for (std::size_t k : group) {
                const int end = endOf(nodes[k].slot, way) + shift;
                const std::size_t column = nodes[k].column[way];
                // One that stands in a column keeps its first edge with the
                // column and stretches: moving it would move the column,
                // and what follows the column, on again.
                const bool stretches = !nodes[k].keeps && (nodes[k].spans[way] || column != 0);
                if (stretches)
                    raise(len[k], end - pos[k]);
                else
                    raise(pos[k], end - len[k]);
            }
        }
        for (std::size_t k : container.kids) {
            const QRect &slot = nodes[k].slot;
            if (pos[k] != startOf(slot, way) || len[k] != lengthOf(slot, way)) {
                const int room = std::max(0, own - endOf(slot, way));
                far = std::max(far, pos[k] + len[k] + std::min(room, margin));
            }
        }
        const int grown = far - own;
        for (std::size_t k : container.kids) {
            const Node &c = nodes[k];
            if (!c.atEnd[way])
                continue;
            if (c.spans[way] && c.keeps)
                raise(pos[k], startOf(c.slot, way) + grown / 2);
            else if (c.spans[way] || (c.stretchesToEnd[way] && !c.keeps))
                raise(len[k], endOf(c.slot, way) + grown - pos[k]);
            else if (!c.stretchesToEnd[way])
                raise(pos[k], endOf(c.slot, way) + grown - len[k]);
        }
    }
    return far;
}

// Gives each text that needs more than its slot the room it lacks, inside
// one container whose children are solved first: a control grows by what
// its text lacks, and the controls tied to it move and stretch as
// layOut() says, across first, then down. A child container that comes
// out larger than it solved itself lays out its own children again at
// that size. Each text gets the part `give` of the room it lacks, across
// and down. Answers
// the container's size, at least `least`.
QSize solve(std::vector<Node> &nodes, std::size_t n, Give give, QSize least = {})
{
    const std::vector<std::size_t> &kids = nodes[n].kids;
    const QSize own = nodes[n].slot.size();
    if (kids.empty())
        return own.expandedTo(least);
    std::vector<int> width(nodes.size()), height(nodes.size()), left(nodes.size()), top(nodes.size());
    std::vector<QSize> inner(nodes.size());
    for (std::size_t k : kids) {
        Node &c = nodes[k];
        inner[k] = c.container ? solve(nodes, k, give) : QSize();
        width[k] = std::max(c.slot.width(), inner[k].width());
        if (c.room && !c.keeps)
            width[k] = given(width[k], neededWidth(c.w, *c.room), give.x);
        c.titleShownEnd = c.titleEnd > c.titleDrawnEnd ? given(c.titleDrawnEnd, c.titleEnd, give.x) : c.titleEnd;
    }
    const int W = layOut(nodes, n, 0, left, width, least.width(), left, width);
    for (std::size_t k : kids) {
        if (nodes[k].container && width[k] > inner[k].width())
            inner[k] = solve(nodes, k, give, QSize(width[k], 0));
    }

    // Down, wrapped texts at their width.
    for (std::size_t k : kids) {
        Node &c = nodes[k];
        height[k] = std::max(c.slot.height(), inner[k].height());
        if (c.room && !c.keeps)
            height[k] = given(height[k], neededHeight(c.w, *c.room, width[k]), give.y);
    }
    const int H = layOut(nodes, n, 1, top, height, least.height(), left, width);
    for (std::size_t k : kids) {
        if (nodes[k].container && height[k] > inner[k].height())
            solve(nodes, k, give, QSize(width[k], height[k]));
    }

    for (std::size_t k : kids) {
        Node &c = nodes[k];
        if (c.keeps) {
            // A picture keeps its size in the middle of its slot, and moves
            // with it.
            c.place = QRect(c.slot.x() + (c.slot.width() - c.design.width()) / 2 + left[k] - c.slot.left(),
                            c.slot.y() + (c.slot.height() - c.design.height()) / 2 + top[k] - c.slot.top(),
                            c.design.width(), c.design.height());
        } else {
            c.place = QRect(left[k], top[k], width[k], height[k]);
        }
    }
    return QSize(W, H);
}

// The text `full` cut at its end with an ellipsis so that it fits the
// room `w` leaves it at its present size; `full` itself where it fits.
QString cutToFit(QWidget *w, const QString &full)
{
    const std::optional<TextRoom> r = textRoom(w, full);
    if (!r)
        return full;
    const QFontMetrics fm = w->fontMetrics();
    const bool label = qobject_cast<QLabel *>(w) != nullptr;
    const int air = label ? 0 : kAir;
    int across = r->room.width() - air;
    if (const QVariant titleEnd = w->property(kTitleRoom); titleEnd.isValid())
        across = std::min(across, titleEnd.toInt() - r->room.left() - kAir);
    if (!r->wraps) {
        if (r->text.width() <= across)
            return full;
        // The style's title of a frame may be a little wider than its text.
        const int extra = r->text.width() - fm.horizontalAdvance(withoutMnemonics(full));
        return fm.elidedText(full, Qt::ElideRight, std::max(0, across - std::max(0, extra)),
                             label ? 0 : Qt::TextShowMnemonic);
    }
    auto fits = [&](const QString &text) {
        const QString shown = qobject_cast<NoteLabel *>(w) ? NoteLabel::shownText(text) : text;
        const QRect need = fm.boundingRect(QRect(0, 0, std::max(1, r->room.width()), 1 << 20), Qt::TextWordWrap, shown);
        return need.height() <= r->room.height() && need.width() <= r->room.width();
    };
    if (fits(full))
        return full;
    // The longest start of the text that fits with its ellipsis.
    qsizetype lo = 0;
    qsizetype hi = full.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(full.left(mid) + QChar(0x2026)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return full.left(lo) + QChar(0x2026);
}

// Shows `w`'s whole text, or the cut one where it no longer fits.
void showWholeOrCut(QWidget *w, const QString &full, bool mayCut)
{
    const QString shown = mayCut ? cutToFit(w, full) : full;
    if (shown == full) {
        w->setProperty(kCutText, QVariant());
        w->setProperty(kFullText, QVariant());
    } else {
        w->setProperty(kCutText, shown);
        w->setProperty(kFullText, full);
    }
    if (shownText(w) != shown)
        setShownText(w, shown);
}

// Whether the window system draws a frame around `window`.
bool framed(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return !(window->windowFlags() & Qt::FramelessWindowHint) && type != Qt::Popup && type != Qt::ToolTip
           && type != Qt::SplashScreen && type != Qt::Desktop;
}

// What the frame adds to a window's size, as the window system has told it
// so far: nothing before it has framed the window, nor while it is still
// putting the frame around it (the frame then seems smaller than the
// window).
QSize frameKnown(const QWidget *window)
{
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    return frame.width() < 0 || frame.height() < 0 ? QSize(0, 0) : frame;
}

// What the frame adds to `window`'s size: the one it has, or, before the
// window system has framed it (before it is shown, and for a moment after),
// the one its owner has, or else another framed window of the program: the
// window system frames the program's windows alike.
QSize frameAround(const QWidget *window)
{
    const QSize frame = frameKnown(window);
    if (!frame.isNull() || !framed(window))
        return frame;
    QList<QWidget *> others = QApplication::topLevelWidgets();
    if (const QWidget *parent = window->parentWidget())
        others.prepend(parent->window());
    for (const QWidget *other : others) {
        if (other != window && framed(other) && !frameKnown(other).isNull())
            return frameKnown(other);
    }
    return frame;
}

QScreen *screenOf(const QWidget *window)
{
    QScreen *screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Keeps a window on its screen where it is shown, and again as the window
// system frames and places it in the moment after (the frame may take it
// past the screen's edge, or the place it was given may have counted no
// frame): a window fitted before any of the program's windows had a frame,
// larger with its own than the screen holds, is fitted again with it.
// Where the user moves it afterwards is the user's choice.
class StaysOnScreen : public QObject {
public:
    static void watch(QWidget *window)
    {
        if (!window->property(kStaysOnScreen).toBool()) {
            window->setProperty(kStaysOnScreen, true);
            auto *watcher = new StaysOnScreen(window);
            window->installEventFilter(watcher);
            // A window first fitted once shown (the import dialog, at its
            // activation) is still being framed and placed.
            if (window->isVisible())
                watcher->settle();
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShowToParent:
            // Shown where the window's own handler placed it.
            settle();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (settling())
                followFrame();
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit StaysOnScreen(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        // The frame, and where the window system puts it, may come without
        // the window moving or changing size.
        m_lookForFrame.setInterval(20);
        connect(&m_lookForFrame, &QTimer::timeout, this, [this] {
            if (settling())
                followFrame();
            else
                m_lookForFrame.stop();
        });
    }

    void settle()
    {
        m_shown.start();
        m_awaitingFrame = framed(m_window) && frameKnown(m_window).isNull();
        if (m_awaitingFrame)
            m_lookForFrame.start();
        moveOnScreen(m_window);
    }

    // The window system may place a window more than once as it maps and
    // frames it: until a moment after its frame has come (on a busy machine
    // that may be seconds after it is shown), the window is still being
    // placed by the window system rather than by the user. A window whose
    // frame never comes is left after a while.
    bool settling() const
    {
        return m_shown.isValid() && !m_shown.hasExpired(m_awaitingFrame ? 10000 : 2000);
    }

    void followFrame()
    {
        if (m_awaitingFrame && !frameKnown(m_window).isNull()) {
            m_awaitingFrame = false;
            m_shown.restart();
            const QSize room = screenRoom(m_window);
            if (m_window->property(kSolved).isValid()
                && (m_window->width() > room.width() || m_window->height() > room.height()))
                fitToTexts(m_window);
        }
        moveOnScreen(m_window);
    }

    QWidget *m_window;
    bool m_awaitingFrame = false;
    QElapsedTimer m_shown;
    QTimer m_lookForFrame;
};

// Brings what reaches past the capped window's right or bottom edge back
// inside. A text, or a container, is shortened to the edge (a text down to
// the room of a few letters) and moves in as far as it still reaches past.
// Any other control past the edge, a picture that stretches over the
// window or a bar drawn over it, is pressed in proportion to the cut, so
// that it stays where it was on the picture; one that keeps its size only
// moves.
void bringInside(const std::vector<Node> &nodes, QWidget *window, const QSize &solved, const QSize &room)
{
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const Node &n = nodes[i];
        QWidget *w = n.w;
        // A box its window's own layout sizes is shortened like a container,
        // keeping its place under its title: that layout sizes it again.
        const bool shortens = n.container || w->property(kSizedByLayout).toBool();
        const bool text = n.room.has_value() || shortens;
        const QFontMetrics fm = w->fontMetrics();
        const std::optional<TextRoom> now = n.room ? textRoom(w) : std::nullopt;
        const int least = now ? std::min(w->width(), w->width() - now->room.width() + kAir
                                                         + fm.horizontalAdvance(QStringLiteral("MM…")))
                              : 1;
        const QRect r = inWindow(w, window);
        QRect g = w->geometry();
        auto press = [](int from, int size, int whole, int cut, bool keeps, int &newFrom, int &newSize) {
            const double f = double(cut) / double(whole);
            newFrom = int(std::floor(from * f));
            newSize = keeps ? size : std::max(1, int(std::ceil((from + size) * f)) - newFrom);
        };
        if (r.left() + r.width() > room.width()) {
            if (!text && solved.width() > room.width()) {
                int left = 0;
                int width = 0;
                press(r.left(), r.width(), solved.width(), room.width(), n.keeps, left, width);
                g = QRect(g.left() + left - r.left(), g.top(), width, g.height());
            } else if (!n.keeps) {
                g.setWidth(std::max(least, room.width() - r.left()));
            }
            const int past = r.left() + (g.left() - w->x()) + g.width() - room.width();
            g.moveLeft(g.left() - std::max(0, std::min(r.left() + (g.left() - w->x()), past)));
        }
        if (r.top() + r.height() > room.height()) {
            const bool wraps = n.room && n.room->wraps;
            if (!text && solved.height() > room.height()) {
                int top = 0;
                int height = 0;
                press(r.top(), r.height(), solved.height(), room.height(), n.keeps, top, height);
                g = QRect(g.left(), g.top() + top - r.top(), g.width(), height);
            } else if (!n.keeps && (shortens || wraps)) {
                g.setHeight(std::max(wraps ? fm.height() : 1, room.height() - r.top()));
            }
            const int past = r.top() + (g.top() - w->y()) + g.height() - room.height();
            g.moveTop(g.top() - std::max(0, std::min(r.top() + (g.top() - w->y()), past)));
        }
        if (g != w->geometry())
            w->setGeometry(g);
    }
}

} // namespace

QString wholeText(const QObject *control, const QString &shown)
{
    const QVariant cut = control->property(kCutText);
    return cut.isValid() && cut.toString() == shown ? control->property(kFullText).toString() : shown;
}

void keepDesignText(QWidget *control, const QString &text)
{
    if (!control->property(kDesignText).isValid())
        control->setProperty(kDesignText, text);
}

void sizedByItsLayout(QWidget *picture)
{
    picture->setProperty(kSizedByLayout, true);
}

void keepsProportions(QWidget *window)
{
    window->setProperty(kKeepsProportions, true);
}

QRect movedInside(QRect outer, const QRect &area)
{
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    return outer;
}

QSize screenRoom(const QWidget *window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return (screen->availableGeometry().size() - frameAround(window)).expandedTo(QSize(1, 1));
}

void moveOnScreen(QWidget *window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect outer(window->frameGeometry().topLeft(), window->size() + frameAround(window));
    const QRect inside = movedInside(outer, screen->availableGeometry());
    if (inside.topLeft() != outer.topLeft())
        window->move(inside.topLeft());
}

void keepsOnScreen(QWidget *window)
{
    StaysOnScreen::watch(window);
}

namespace {

DesignScale fitWithin(QWidget *unit, const QSize &room)
{
    if (unit->isWindow())
        unit->setFont(designFont());
    const QRect unitDesign = designOf(unit);

    std::vector<Node> nodes(1);
    nodes[0].w = unit;
    nodes[0].container = true;
    addNodes(unit, 0, nodes);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        Node &n = nodes[i];
        n.design = designOf(n.w);
        n.keeps = keepsSize(n.w);
        if (!n.keeps)
            n.room = textRoom(n.w, wholeText(n.w, shownText(n.w)));
    }

    // The font's scale, uniform: across first, from every text on one line;
    // then down, with wrapped labels wrapping at the width they get across.
    // Each text counts at the shorter of the one the design was drawn for
    // and its own: the scale answers what the font does to every text, and
    // a longer translation gets its room below, where it stands.
    // A window that keeps its proportions scales as a whole for every text,
    // its own included.
    const bool proportional = unit->isWindow() && unit->property(kKeepsProportions).toBool();
    DesignScale s;
    std::vector<std::optional<TextRoom>> designRooms(nodes.size());
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const Node &n = nodes[i];
        if (!n.room)
            continue;
        const QVariant designText = n.w->property(kDesignText);
        designRooms[i] = designText.isValid() && !proportional ? textRoom(n.w, designText.toString()) : n.room;
        if (!designRooms[i])
            designRooms[i] = n.room;
        const TextRoom &d = *designRooms[i];
        if (n.room->text.width() > 0)
            s.x = std::max(s.x, std::min(ratio(neededWidth(n.w, *n.room), n.design.width()),
                                         ratio(neededWidth(n.w, d), n.design.width())));
        if (!n.room->wraps && n.room->text.height() > 0)
            s.y = std::max(s.y, std::min(ratio(neededHeight(n.w, *n.room, 0), n.design.height()),
                                         ratio(neededHeight(n.w, d, 0), n.design.height())));
    }
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const Node &n = nodes[i];
        if (!n.room || !n.room->wraps)
            continue;
        const int width = scaledRect(n.design, s).width();
        s.y = std::max(s.y, std::min(ratio(neededHeight(n.w, *n.room, width), n.design.height()),
                                     ratio(neededHeight(n.w, *designRooms[i], width), n.design.height())));
    }

    auto fits = [&room](const QSize &solved) {
        return solved.width() <= room.width() && solved.height() <= room.height();
    };
    bool cutsTexts = false;
    if (proportional) {
        s.x = s.y = std::max(s.x, s.y);
        // As large as the screen holds, never smaller than the design.
        const double most = std::min(ratio(room.width(), unitDesign.width()), ratio(room.height(), unitDesign.height()));
        if (s.x > most) {
            s.x = s.y = std::max(1.0, most);
            cutsTexts = true;
        }
    }

    // Then the room each longer text lacks, where it stands; a window that
    // keeps its proportions has none to give.
    for (std::size_t i = 1; i < nodes.size(); ++i)
        nodes[i].slot = scaledRect(nodes[i].design, s);
    nodes[0].slot = scaledRect(QRect(QPoint(), unitDesign.size()), s);
    relate(nodes, 0, unitDesign.size());
    Give give = proportional ? Give{0.0, 0.0} : Give{};
    QSize size = solve(nodes, 0, give);
    // A window the texts would make larger than its screen gives each text
    // the same part of the room it lacks, as much as the screen holds, each
    // way on its own: across as much as the screen's width holds, then down,
    // with wrapped texts at the width they got, as much as its height holds.
    // A window too tall for its screen thus keeps the width its texts need.
    // The texts cut there show an ellipsis.
    if (!proportional && !fits(size)) {
        cutsTexts = true;
        if (size.width() > room.width()) {
            give.x = largestGive([&](double x) { return solve(nodes, 0, Give{x, 1.0}).width() <= room.width(); });
            size = solve(nodes, 0, give);
        }
        if (size.height() > room.height()) {
            give.y = largestGive([&](double y) { return solve(nodes, 0, Give{give.x, y}).height() <= room.height(); });
            size = solve(nodes, 0, give);
        }
    }

    // A unit whose fit comes out as last time stays as it is, with
    // whatever its own layout made of it since.
    QList<QVariant> solved{s.x, s.y, size, room};
    for (std::size_t i = 1; i < nodes.size(); ++i)
        solved << nodes[i].place;
    if (unit->property(kSolved).toList() == solved)
        return s;

    for (std::size_t i = 1; i < nodes.size(); ++i)
        nodes[i].w->setGeometry(nodes[i].place);
    if (unit->isWindow()) {
        // Every text lies inside the window's client area: where the design
        // places a control past its edge, the window grows to hold it.
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            if (showsText(nodes[i].w)) {
                const QRect placed = inWindow(nodes[i].w, unit);
                size = size.expandedTo(QSize(placed.right() + 1, placed.bottom() + 1));
            }
        }
        if (KeepsTextsInside *keeper = KeepsTextsInside::of(unit))
            keeper->forget();
        else
            new KeepsTextsInside(unit);
    }
    // No window is larger than its screen: where even the font's scale
    // makes it larger, what reaches past the screen is brought inside.
    if (!fits(size)) {
        const QSize solvedSize = size;
        size = size.boundedTo(room);
        bringInside(nodes, unit, solvedSize, size);
    }
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const Node &n = nodes[i];
        // A frame's title cut by the screen ends where what stands beside
        // it starts.
        n.w->setProperty(kTitleRoom, n.titleShownEnd < n.titleEnd ? QVariant(n.titleShownEnd) : QVariant());
        if (n.room)
            showWholeOrCut(n.w, wholeText(n.w, shownText(n.w)), cutsTexts);
    }
    const QSize before = unit->size();
    if (unit->isWindow() && unit->minimumSize() == unit->maximumSize())
        unit->setFixedSize(size);
    else
        unit->resize(size);
    if (unit->isWindow()) {
        KeepsTextsInside::of(unit)->pullInside();
        // A shown window that the fit made larger or smaller moves as little
        // as it takes to stay on its screen; one still to be shown does
        // where it is shown.
        StaysOnScreen::watch(unit);
        if (unit->isVisible() && unit->size() != before)
            moveOnScreen(unit);
    }
    unit->setProperty(kScaleX, s.x);
    unit->setProperty(kScaleY, s.y);
    unit->setProperty(kSolved, solved);
    return s;
}

} // namespace

DesignScale fitToTexts(QWidget *unit)
{
    return fitWithin(unit, unit->isWindow() ? screenRoom(unit) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

DesignScale fitToTexts(QWidget *panel, const QSize &room)
{
    return fitWithin(panel, room);
}

} // namespace controls
