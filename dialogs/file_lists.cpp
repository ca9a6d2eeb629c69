#include "dialogs/file_lists.h"

#include "platform/controls/placed.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace dialogs {

QString folderError(const QString &path)
{
    if (path.isEmpty())
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    // Ask the system itself, so the text is its own.
    DIR *d = ::opendir(QFile::encodeName(path).constData());
    if (!d)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::closedir(d);
    return {};
}

// ---- DriveList ----

DriveList::DriveList(QWidget *parent)
    : QComboBox(parent)
{
    controls::listsSystemNames(this);
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (v.isValid())
            addItem(v.rootPath(), v.rootPath());
    }
    if (findData(QDir::rootPath()) < 0)
        insertItem(0, QDir::rootPath(), QDir::rootPath());
    connect(this, &QComboBox::activated, this, [this] { emit Change(); });
}

void DriveList::setDrive(const QString &path)
{
    QString root = QStorageInfo(path).rootPath();
    if (root.isEmpty())
        root = path;
    int i = findData(root);
    if (i < 0) {
        addItem(root, root);
        i = count() - 1;
    }
    setCurrentIndex(i);
    emit Change();
}

// ---- DirList ----

DirList::DirList(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, &DirList::open);
}

QString DirList::setPath(const QString &path)
{
    const QString error = folderError(path);
    if (!error.isEmpty())
        return error;
    m_path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    clear();
    // The folders from the root down to this one, indented like a tree...
    QStringList chain;
    for (QDir d(m_path);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &folder : chain) {
        const QString name = QDir(folder).isRoot() ? folder : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(QString(2 * depth, u' ') + name, this);
        item->setData(Qt::UserRole, folder);
        ++depth;
    }
    setCurrentRow(count() - 1);
    // ...then the subfolders of this one.
    const QStringList subs = QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &sub : subs) {
        auto *item = new QListWidgetItem(QString(2 * depth, u' ') + sub, this);
        item->setData(Qt::UserRole, QDir(m_path).filePath(sub));
    }
    emit Change();
    return {};
}

void DirList::open(QListWidgetItem *item)
{
    if (item)
        setPath(item->data(Qt::UserRole).toString());
}

// ---- FileList ----

FileList::FileList(QWidget *parent)
    : QListWidget(parent)
{
    // A click is reported once the row is selected, not when it becomes
    // current: a mouse press makes the row current first and selects it
    // after, and a handler asked in between would read no file.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!fileName().isEmpty())
            emit Click();
    });
}

QString FileList::setPath(const QString &path)
{
    const QString error = folderError(path);
    if (!error.isEmpty())
        return error;
    m_path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    refill();
    return {};
}

void FileList::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    if (!m_path.isEmpty())
        refill();
}

void FileList::refill()
{
    const QSignalBlocker quiet(this);
    clear();
    QStringList filters;
    for (const QString &p : m_pattern.split(u';', Qt::SkipEmptyParts))
        filters << (p == QStringLiteral("*.*") ? QStringLiteral("*") : p);
    QDir dir(m_path);
    dir.setNameFilters(filters);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    addItems(dir.entryList());
    setCurrentRow(-1);
}

QString FileList::fileName() const
{
    const QListWidgetItem *item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

bool FileList::selectFile(const QString &name)
{
    const auto found = findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    QListWidgetItem *item = found.first();
    if (item == currentItem() && item->isSelected())
        emit Click(); // chosen again: no selection change to report it
    else
        setCurrentItem(item);
    return true;
}

QString FileList::fullPath() const
{
    QString p = m_path;
    if (!p.endsWith(u'/'))
        p += u'/';
    return p + fileName();
}

void FileList::mousePressEvent(QMouseEvent *event)
{
    // Only the left button chooses a file.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // A click on the file already selected is a click too, though the
    // selection does not change.
    const QListWidgetItem *pressed = itemAt(event->position().toPoint());
    const bool again = pressed && pressed == currentItem() && pressed->isSelected();
    QListWidget::mousePressEvent(event);
    if (again && pressed == currentItem() && pressed->isSelected())
        emit Click();
}

void FileList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void FileList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of another button's double click chooses nothing
    // either.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
    if (itemAt(event->position().toPoint()))
        emit DblClick();
}

} // namespace dialogs
