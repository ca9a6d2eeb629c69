// The main window's language step and language menu.

#include "editor/frm_main.h"

#include "app/modtrans.h"
#include "platform/controls/button_plus.h"
#include "platform/controls/frame_plus.h"

#include <QMenuBar>
#include <QRegularExpression>

namespace editor {

namespace {

// "optTool(3)" is member 3 of the array optTool; "Label1" is no member.
std::pair<QString, int> designName(const QString &objectName)
{
    static const QRegularExpression member(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const auto m = member.match(objectName);
    if (m.hasMatch())
        return {m.captured(1), m.captured(2).toInt()};
    return {objectName, -1};
}

void declareMenu(app::FormTexts &texts, const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        if (action->objectName().isEmpty())
            continue;
        const auto [name, index] = designName(action->objectName());
        if (QMenu *submenu = action->menu()) {
            texts.add(submenu, name, index);
            declareMenu(texts, submenu->actions());
        } else {
            texts.add(action, name, index);
        }
    }
}

} // namespace

// Every control with a design name takes part: frames and buttons with
// their captions and tool tips, labels, other controls by their tool tips
// alone, then the menus from left to right, submenus with their items.
void frmMain::declareTexts()
{
    m_texts = std::make_unique<app::FormTexts>(this);
    for (QWidget *w : client->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty())
            continue;
        const auto [name, index] = designName(w->objectName());
        if (qobject_cast<controls::FramePlus *>(w) || qobject_cast<QAbstractButton *>(w))
            m_texts->add(w, name, index, app::TextKind::Caption);
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap().isNull())
            m_texts->add(w, name, index, app::TextKind::Label);
        else if (!w->toolTip().isEmpty())
            m_texts->add(w, name, index, app::TextKind::ToolTip);
    }
    declareMenu(*m_texts, menuBar()->actions());
}

void frmMain::languageStep()
{
    if (!m_texts)
        declareTexts();
    app::MODTrans::LanguageStep(*m_texts);
}

void frmMain::LoadLanguageMenu() {}

} // namespace editor
