#pragma once
// What the window tests look at in a window as the user sees it: the texts
// its controls cut, the texts outside it, where its controls are and which
// of them cover each other.

#include "platform/controls/placed.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace testsupport {

inline QString withoutAmpersands(QString text)
{
    text.remove(u'&');
    return text;
}

inline QString describe(const QWidget *w, const QString &text, int advance, int room)
{
    return QString("%1 \"%2\": %3 px of text in %4 px")
        .arg(w->objectName(), text)
        .arg(advance)
        .arg(room);
}

// Where the style puts a frame's title, in the frame.
inline QRect titlePlace(const QGroupBox *box)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
}

// What each control draws its text in, as its style lays it out.
inline QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    auto widthFits = [&](QWidget *w, const QString &text, int room) {
        const int advance = w->fontMetrics().horizontalAdvance(text);
        if (advance > room)
            cut << describe(w, text, advance, room);
    };
    auto heightFits = [&](QWidget *w, int room) {
        if (w->fontMetrics().height() > room)
            cut << QString("%1: a line of %2 px in %3 px")
                       .arg(w->objectName())
                       .arg(w->fontMetrics().height())
                       .arg(room);
    };
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        QStyle *style = w->style();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty() || !label->pixmap().isNull())
                continue;
            const int m = label->margin();
            const QRect room = label->contentsRect().marginsRemoved(QMargins(m, m, m, m));
            // A note shows its long runs of blanks as line breaks.
            const auto *note = qobject_cast<controls::NoteLabel *>(label);
            const QString text = withoutAmpersands(note ? controls::NoteLabel::shownText(label->text()) : label->text());
            if (label->wordWrap()) {
                const QRect needed = label->fontMetrics().boundingRect(QRect(QPoint(), QSize(room.width(), 1 << 20)),
                                                                       Qt::TextWordWrap, text);
                if (needed.height() > room.height() || needed.width() > room.width())
                    cut << QString("%1 \"%2\": wraps to %3 x %4 px in %5 x %6 px")
                               .arg(w->objectName(), text)
                               .arg(needed.width())
                               .arg(needed.height())
                               .arg(room.width())
                               .arg(room.height());
            } else {
                widthFits(w, text, room.width());
                heightFits(w, room.height());
            }
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            if (box->title().isEmpty())
                continue;
            const QRect label = titlePlace(box);
            const QString text = withoutAmpersands(box->title());
            // The style draws the title from the left of its place, without
            // clipping it there: in some fonts that place is a pixel or two
            // narrower than the title's advance, so the title and its place
            // each have to lie inside the frame.
            widthFits(w, text, box->width() - std::max(0, label.left()));
            if (label.left() < 0 || label.right() >= box->width())
                cut << QString("%1 \"%2\": title from %3 to %4 in a frame %5 px wide")
                           .arg(w->objectName(), text)
                           .arg(label.left())
                           .arg(label.right())
                           .arg(box->width());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->isEditable())
                continue;
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.frame = combo->hasFrame();
            opt.subControls = QStyle::SC_All;
            const QRect room = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
            // Closed, the list shows the entry chosen; any of the window's
            // own entries may be, whereas names of the system are as long
            // as the system makes them.
            widthFits(w, combo->currentText(), room.width());
            if (!combo->property("vgListsSystemNames").toBool()) {
                for (int i = 0; i < combo->count(); ++i)
                    widthFits(w, combo->itemText(i), room.width());
            }
            heightFits(w, room.height());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                continue;
            auto *tool = qobject_cast<QToolButton *>(w);
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            QRect room;
            if (qobject_cast<QCheckBox *>(w))
                room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, w);
            else if (qobject_cast<QRadioButton *>(w))
                room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, w);
            else if (qobject_cast<QPushButton *>(w))
                room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, w);
            else {
                QStyleOptionToolButton toolOpt;
                toolOpt.initFrom(button);
                const int fw = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &toolOpt, w);
                room = button->rect().adjusted(fw, fw, -fw, -fw);
            }
            widthFits(w, withoutAmpersands(button->text()), room.width());
            heightFits(w, room.height());
        }
    }
    return cut;
}

// The controls showing a text that reach past the window's client area,
// where the window cuts them whatever room they have inside.
inline QStringList textsOutside(QWidget *window)
{
    QStringList outside;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->pixmap().isNull() ? label->text() : QString();
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            text = box->title();
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            text = combo->currentText();
        else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            auto *tool = qobject_cast<QToolButton *>(w);
            if (!tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                text = button->text();
        }
        if (text.isEmpty())
            continue;
        const QRect placed(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(placed))
            outside << QString("%1 \"%2\": at %3,%4 %5 x %6 in a window of %7 x %8")
                           .arg(w->objectName(), withoutAmpersands(text))
                           .arg(placed.x())
                           .arg(placed.y())
                           .arg(placed.width())
                           .arg(placed.height())
                           .arg(window->width())
                           .arg(window->height());
    }
    return outside;
}

// A control's name as the tests find it: its containers' and its own, or
// its kind for the few that have none.
inline QString nameOf(const QWidget *w, const QWidget *window)
{
    QStringList names;
    for (; w && w != window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName());
    return names.join('/');
}

// Where every control of a window is, inside its container.
inline QMap<QString, QRect> placesOf(QWidget *window)
{
    QMap<QString, QRect> places;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() == window && w->isVisibleTo(window))
            places[nameOf(w, window)] = w->geometry();
    }
    return places;
}

inline QString describePlace(const QString &name, const QRect &r)
{
    return QString("%1 at %2,%3 %4 x %5").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The controls side by side in one container that cover each other, with
// their places.
inline QMap<QString, QString> coveringPairs(QWidget *window)
{
    QMap<QString, QString> pairs;
    QList<QWidget *> containers = window->findChildren<QWidget *>();
    containers.prepend(window);
    for (QWidget *container : containers) {
        if (container->window() != window || !container->isVisibleTo(window))
            continue;
        QList<QWidget *> controls;
        for (QObject *child : container->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (w && !w->isWindow() && w->isVisibleTo(window))
                controls << w;
        }
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                if (controls[i]->geometry().intersects(controls[j]->geometry())) {
                    const QString a = nameOf(controls[i], window);
                    const QString b = nameOf(controls[j], window);
                    pairs[a + " and " + b] = describePlace(a, controls[i]->geometry()) + " covers " +
                                             describePlace(b, controls[j]->geometry());
                }
    }
    return pairs;
}

} // namespace testsupport
