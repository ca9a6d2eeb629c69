#include "platform/lang/modtrans.h"

#include "platform/controls/placed.h"
#include "platform/ini/settings_store.h"
#include "platform/shown_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace lang {
namespace {

QString g_programFolder;

bool hasCaption(TextKind kind)
{
    return kind != TextKind::ToolTip;
}

bool hasToolTip(TextKind kind)
{
    // A menu item has no tool tip of its own: QAction::toolTip() would make
    // one up from the caption.
    return kind != TextKind::MenuItem;
}

QString shownCaptionOf(const TranslatableItem &item)
{
    QObject *target = item.target;
    if (auto *action = qobject_cast<QAction *>(target))
        return action->isSeparator() ? QStringLiteral("-") : action->text();
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        return button->text();
    if (auto *frame = qobject_cast<QGroupBox *>(target))
        return frame->title();
    if (auto *label = qobject_cast<QLabel *>(target))
        return label->text();
    for (const char *property : {"text", "title"}) {
        const QVariant v = target->property(property);
        if (v.typeId() == QMetaType::QString)
            return v.toString();
    }
    return {};
}

// Whether a caption shows nothing the user can see or pick: only blanks,
// control and format characters (zero-width spaces and joiners, direction
// marks, the byte-order mark, a soft hyphen), the code points fonts draw as
// nothing (variation selectors, fillers, tags), and "&" marks; "&&" shows
// an "&".
bool showsNothing(const QString &caption)
{
    if (caption.contains(u"&&"))
        return false;
    QString drawn = caption;
    drawn.remove(u'&');
    const QList<uint> codePoints = drawn.toUcs4();
    return std::all_of(codePoints.begin(), codePoints.end(), [](uint u) {
        switch (QChar::category(char32_t(u))) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
        return u == 0x034F || u == 0x115F || u == 0x1160 || u == 0x17B4 || u == 0x17B5 || (u >= 0x180B && u <= 0x180F)
               || (u >= 0x2060 && u <= 0x206F) || u == 0x2800 || u == 0x3164 || (u >= 0xFE00 && u <= 0xFE0F)
               || u == 0xFFA0 || (u >= 0xFFF0 && u <= 0xFFF8) || (u >= 0xE0000 && u <= 0xE0FFF);
    });
}

// A caption as the language files hold it: whole, where the window shows
// it cut.
QString captionOf(const TranslatableItem &item)
{
    const QString shown = shownCaptionOf(item);
    return item.target ? controls::wholeText(item.target, shown) : shown;
}

void setCaption(TranslatableItem &item, const QString &text)
{
    QObject *target = item.target;
    if (auto *action = qobject_cast<QAction *>(target)) {
        // A menu, in the menu bar or in another menu, keeps a caption to be
        // opened by: as a separator, or with nothing to see, it would leave
        // no way to its items, nor back to another language. It keeps its
        // own caption then.
        if (action->menu() && (text == u"-" || showsNothing(text))) {
            action->setText(item.designCaption);
            return;
        }
        // A menu item captioned "-" is a separator, as at design time.
        const bool separator = text == u"-";
        if (action->isSeparator() != separator)
            action->setSeparator(separator);
        if (!separator)
            action->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        button->setText(text);
    } else if (auto *frame = qobject_cast<QGroupBox *>(target)) {
        frame->setTitle(text);
    } else if (auto *label = qobject_cast<QLabel *>(target)) {
        label->setText(text);
    } else {
        for (const char *property : {"text", "title"}) {
            if (target->property(property).typeId() == QMetaType::QString) {
                target->setProperty(property, text);
                break;
            }
        }
    }
}

QString toolTipOf(const TranslatableItem &item)
{
    auto *widget = qobject_cast<QWidget *>(item.target);
    if (!widget)
        return {};
    const QString shown = widget->toolTip();
    return !item.shownToolTip.isEmpty() && shown == item.shownToolTip ? item.toolTip : shown;
}

// Qt would render a tool tip that looks like markup; a language file is
// untrusted, so its texts are shown as written.
QString escapedToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped()
           + QStringLiteral("</p>");
}

void setToolTip(TranslatableItem &item, const QString &text)
{
    auto *widget = qobject_cast<QWidget *>(item.target);
    if (!widget)
        return;
    item.toolTip = text;
    item.shownToolTip = escapedToolTip(text);
    widget->setToolTip(item.shownToolTip);
}

} // namespace

QString TranslatableItem::key(const char *property) const
{
    QString k = name;
    if (index >= 0)
        k += u'(' + QString::number(index) + u')';
    return k + u'.' + QLatin1StringView(property);
}

FormTexts::FormTexts(QWidget *window)
    : m_window(window), m_section(window->objectName()), m_designCaption(window->windowTitle())
{
}

void FormTexts::add(QWidget *control, const QString &name, int index, TextKind kind)
{
    if (auto *label = qobject_cast<QLabel *>(control); label && kind == TextKind::Label)
        label->setTextFormat(Qt::PlainText);
    TranslatableItem item{name, index, kind, control, {}, {}, {}, {}};
    if (hasCaption(kind)) {
        item.designCaption = captionOf(item);
        controls::keepDesignText(control, item.designCaption);
    }
    if (hasToolTip(kind))
        item.designToolTip = control->toolTip();
    m_items.push_back(std::move(item));
}

void FormTexts::add(QAction *menuItem, const QString &name, int index)
{
    TranslatableItem item{name, index, TextKind::MenuItem, menuItem, {}, {}, {}, {}};
    item.designCaption = captionOf(item);
    m_items.push_back(std::move(item));
}

void FormTexts::add(QMenu *submenu, const QString &name, int index)
{
    add(submenu->menuAction(), name, index);
}

namespace MODTrans {

QString LangFile;

void SetProgramFolder(const QString &folder)
{
    g_programFolder = folder;
}

QString ProgramFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

QString ReferenceFile()
{
    return ProgramFolder() + QStringLiteral("/Lang/Francais.lng");
}

void SaveFormTexts(const FormTexts &frm, const QString &file)
{
    std::optional<platform::IniFile> ini = platform::IniFile::open(file);
    if (!ini)
        return;
    const QString section = frm.section();
    ini->setValue(section, QStringLiteral("Form.Caption"), frm.designCaption());
    for (const TranslatableItem &item : frm.items()) {
        if (!item.target)
            continue;
        if (hasCaption(item.kind) && !item.designCaption.isEmpty())
            ini->setValue(section, item.key("Caption"), item.designCaption);
        if (hasToolTip(item.kind) && !item.designToolTip.isEmpty())
            ini->setValue(section, item.key("ToolTipText"), item.designToolTip);
    }
    ini->saveTo(file);
}

void LoadFormTexts(FormTexts &frm, const QString &file)
{
    LangFile = file;
    const std::optional<platform::IniFile> ini = platform::IniFile::open(file);
    if (!ini)
        return;
    const QString section = frm.section();
    // A language file is untrusted: its captions are shown without controls.
    if (QWidget *window = frm.window()) {
        if (const auto caption = ini->find(section, QStringLiteral("Form.Caption")))
            window->setWindowTitle(platform::withoutControls(*caption));
    }
    for (TranslatableItem &item : frm.items()) {
        if (!item.target)
            continue;
        if (hasCaption(item.kind)) {
            if (const auto caption = ini->find(section, item.key("Caption"))) {
                const QString shown = platform::withoutControls(*caption);
                if (shown != captionOf(item))
                    setCaption(item, shown);
            }
        }
        if (hasToolTip(item.kind)) {
            const auto toolTip = ini->find(section, item.key("ToolTipText"));
            if (toolTip && *toolTip != toolTipOf(item))
                setToolTip(item, *toolTip);
        }
    }
}

void LanguageStep(FormTexts &frm)
{
    const QString reference = ReferenceFile();
    SaveFormTexts(frm, reference);
    QCoreApplication::processEvents();
    LangFile = platform::SettingsStore().getString(QStringLiteral("FILES"), QStringLiteral("LNG"),
                                                   reference);
    QCoreApplication::processEvents();
    LoadFormTexts(frm, LangFile);
}

} // namespace MODTrans
} // namespace lang
