#pragma once
// Answering modal dialogs in tests: a step waits until a modal window of
// the wanted kind is active, then acts on it. Steps run in the order they
// were queued, one per modal window.

#include "dialogs/frm_save.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace testing_modal {

// What a message box showed: its words, title, icon and text format, and
// where it stood on which screen's free area.
struct SeenMessage {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QRect frame, screen;
};

class ModalScript : public QObject {
public:
    using Step = std::function<bool(QWidget *modal)>; // false: not this one yet

    ModalScript()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    void then(Step step) { m_steps.push_back(std::move(step)); }
    bool done() const { return m_steps.empty(); }
    int pending() const { return int(m_steps.size()); }

    // A message box: records its text, icon, title and default button,
    // presses `button`.
    void messageBox(QMessageBox::StandardButton button, QString *text = nullptr,
                    QMessageBox::Icon *icon = nullptr, QString *title = nullptr,
                    QMessageBox::StandardButton *defaultButton = nullptr)
    {
        then([=](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return false;
            if (text)
                *text = box->text();
            if (icon)
                *icon = box->icon();
            if (title)
                *title = box->windowTitle();
            if (defaultButton)
                *defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                      : QMessageBox::NoButton;
            press(box, button);
            return true;
        });
    }

    // A message box: records all it showed in `seen`, presses `button`.
    void message(SeenMessage &seen, QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        then([&seen, button](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return false;
            seen = {box->text(), box->windowTitle(), box->icon(), box->textFormat(), box->frameGeometry(),
                    box->screen()->availableGeometry()};
            press(box, button);
            return true;
        });
    }

    // A file dialog: records its title and type list, answers `path` (""
    // cancels).
    void fileDialog(const QString &path, QString *title = nullptr, QFileDialog **seen = nullptr,
                    QStringList *filters = nullptr)
    {
        then([=](QWidget *w) {
            auto *dlg = qobject_cast<QFileDialog *>(w);
            if (!dlg)
                return false;
            if (title)
                *title = dlg->windowTitle();
            if (seen)
                *seen = dlg;
            if (filters)
                *filters = dlg->nameFilters();
            QPointer<QFileDialog> guard(dlg);
            QMetaObject::invokeMethod(dlg, [guard, path] {
                if (!guard)
                    return;
                if (path.isEmpty()) {
                    guard->reject();
                    return;
                }
                // As a user types it: the folder, then the name in the box.
                guard->setDirectory(QFileInfo(path).absolutePath());
                if (auto *edit = guard->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    edit->setText(QFileInfo(path).fileName());
                QMetaObject::invokeMethod(guard.data(), "accept");
            }, Qt::QueuedConnection);
            return true;
        });
    }

    // The save-options dialog: picks a depth and a method (-1 leaves the
    // list as it is), types the hotspot when given, presses OK or Cancel.
    // `look` sees the dialog as it was shown, before any change.
    void saveOptions(int depthIndex, int methodIndex, bool ok = true, QString hotX = {}, QString hotY = {},
                     std::function<void(dialogs::frmSave &)> look = {})
    {
        then([=](QWidget *w) {
            auto *dlg = qobject_cast<dialogs::frmSave *>(w);
            if (!dlg)
                return false;
            if (look)
                look(*dlg);
            if (depthIndex >= 0)
                dlg->cmbSaveAs->setCurrentIndex(depthIndex);
            if (methodIndex >= 0)
                dlg->cmbOptimize->setCurrentIndex(methodIndex);
            if (!hotX.isNull())
                dlg->txtHotX->setText(hotX);
            if (!hotY.isNull())
                dlg->txtHotY->setText(hotY);
            QPointer<dialogs::frmSave> guard(dlg);
            QMetaObject::invokeMethod(dlg, [guard, ok] {
                if (guard)
                    (ok ? guard->cmdOK : guard->cmdCancel)->click();
            }, Qt::QueuedConnection);
            return true;
        });
    }

private:
    // Presses `button` once the box runs its loop; a box without that
    // button is closed.
    static void press(QMessageBox *box, QMessageBox::StandardButton button)
    {
        QMetaObject::invokeMethod(box, [box, button] {
            if (QAbstractButton *b = box->button(button))
                b->click();
            else
                box->reject();
        }, Qt::QueuedConnection);
    }

    void poll()
    {
        if (m_steps.empty())
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_last)
            return;
        if (m_steps.front()(modal)) {
            // The same window may come again (a dialog that is only hidden):
            // it counts as new once it has been hidden.
            m_last = modal;
            modal->installEventFilter(this);
            m_steps.pop_front();
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_last && event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            m_last = nullptr;
        }
        return false;
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
    QPointer<QWidget> m_last;
};

} // namespace testing_modal
