#include "platform/controls/placed.h"

#include "platform/controls/picture_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace controls {

namespace {

const char kDesignGeometry[] = "vgDesignGeometry";
const char kScaleX[] = "vgDesignScaleX";
const char kScaleY[] = "vgDesignScaleY";
const char kSystemNames[] = "vgListsSystemNames";
const char kKeepsTextsInside[] = "vgKeepsTextsInside";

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

std::optional<TextRoom> textRoom(QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    QStyle *style = w->style();
    TextRoom r;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || showsPixmap(label))
            return std::nullopt;
        const int m = label->margin();
        r.room = label->contentsRect().marginsRemoved(QMargins(m, m, m, m));
        if (label->wordWrap()) {
            // Across, the longest word has to fit; down, the wrapped lines.
            r.wraps = true;
            r.wrappedText = qobject_cast<NoteLabel *>(label) ? NoteLabel::shownText(label->text()) : label->text();
            int widestWord = 0;
            static const QRegularExpression blanks(QStringLiteral("\\s+"));
            for (const QString &word : label->text().split(blanks, Qt::SkipEmptyParts))
                widestWord = std::max(widestWord, fm.horizontalAdvance(word));
            r.text = QSize(widestWord, fm.height());
        } else {
            r.text = fm.size(0, label->text());
        }
        return r;
    }
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        if (box->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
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
        r.text = QSize(std::max(fm.horizontalAdvance(withoutMnemonics(box->title())), label.width()), 0);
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
        r.text = QSize(fm.horizontalAdvance(withoutMnemonics(button->text())), fm.height());
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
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
        return !holdsText(w);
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

DesignScale fitToTexts(QWidget *unit)
{
    if (unit->isWindow())
        unit->setFont(designFont());
    const QRect unitDesign = designOf(unit);

    std::vector<QWidget *> widgets;
    collect(unit, widgets);
    std::vector<QRect> designs;
    designs.reserve(widgets.size());
    for (QWidget *w : widgets)
        designs.push_back(designOf(w));

    // Across first, from every text on one line; then down, with wrapped
    // labels wrapping at the width they get across.
    DesignScale s;
    std::vector<std::optional<TextRoom>> rooms;
    rooms.reserve(widgets.size());
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        rooms.push_back(keepsSize(widgets[i]) ? std::nullopt : textRoom(widgets[i]));
        const auto &r = rooms.back();
        if (!r)
            continue;
        const QSize decoration = widgets[i]->size() - r->room.size();
        const int air = qobject_cast<QLabel *>(widgets[i]) ? 0 : kAir;
        if (r->text.width() > 0)
            s.x = std::max(s.x, ratio(r->text.width() + air + decoration.width(), designs[i].width()));
        if (!r->wraps && r->text.height() > 0)
            s.y = std::max(s.y, ratio(r->text.height() + decoration.height(), designs[i].height()));
    }
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const auto &r = rooms[i];
        if (!r || !r->wraps)
            continue;
        const QSize decoration = widgets[i]->size() - r->room.size();
        const int width = scaledRect(designs[i], s).width() - decoration.width();
        const QRect text = widgets[i]->fontMetrics().boundingRect(QRect(0, 0, std::max(1, width), 1 << 20),
                                                                   Qt::TextWordWrap, r->wrappedText);
        s.y = std::max(s.y, ratio(text.height() + decoration.height(), designs[i].height()));
    }

    // A unit already at this scale stays as it is, with whatever its own
    // layout made of it since.
    const QVariant lastX = unit->property(kScaleX);
    if (lastX.isValid() && lastX.toDouble() == s.x && unit->property(kScaleY).toDouble() == s.y)
        return s;

    for (std::size_t i = 0; i < widgets.size(); ++i) {
        QRect placed = scaledRect(designs[i], s);
        // A picture keeps its size in the middle of the place it gets.
        if (keepsSize(widgets[i]))
            placed = QRect(placed.x() + (placed.width() - designs[i].width()) / 2,
                           placed.y() + (placed.height() - designs[i].height()) / 2, designs[i].width(),
                           designs[i].height());
        widgets[i]->setGeometry(placed);
    }
    QSize size = scaledRect(QRect(QPoint(), unitDesign.size()), s).size();
    if (unit->isWindow()) {
        // Every text lies inside the window's client area: where the design
        // places a control past its edge, the window grows to hold it.
        for (QWidget *w : widgets) {
            if (showsText(w)) {
                const QRect placed = inWindow(w, unit);
                size = size.expandedTo(QSize(placed.right() + 1, placed.bottom() + 1));
            }
        }
        if (KeepsTextsInside *keeper = KeepsTextsInside::of(unit))
            keeper->forget();
        else
            new KeepsTextsInside(unit);
    }
    if (unit->isWindow() && unit->minimumSize() == unit->maximumSize())
        unit->setFixedSize(size);
    else
        unit->resize(size);
    if (unit->isWindow())
        KeepsTextsInside::of(unit)->pullInside();
    unit->setProperty(kScaleX, s.x);
    unit->setProperty(kScaleY, s.y);
    return s;
}

} // namespace controls
