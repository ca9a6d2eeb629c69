#pragma once
// The drive, folder and file lists the tool dialogs browse with. The drive
// list offers the mounted volumes; the folder list shows the folders from
// the root down to the current one, then its subfolders, and a double
// click (or Enter) opens one; the file list shows the regular files of its
// folder that match its pattern, matched whatever the letter case; only the
// left button chooses one.

#include <QComboBox>
#include <QListWidget>

namespace dialogs {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);
    // The root folder of the chosen volume.
    QString drive() const { return currentData().toString(); }
    // Chooses the volume holding `path` (added when it is not listed) and
    // emits Change.
    void setDrive(const QString &path);

signals:
    void Change();
};

class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget *parent = nullptr);
    QString path() const { return m_path; }
    // Opens an existing, readable folder and emits Change. On failure the
    // list stays as it was and the answer is the system's error text.
    QString setPath(const QString &path);

signals:
    void Change();

private:
    void open(QListWidgetItem *item);
    QString m_path;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);
    QString path() const { return m_path; }
    // Shows the files of `path`; "" when it worked, else the system's text.
    QString setPath(const QString &path);
    void setPattern(const QString &pattern);
    QString pattern() const { return m_pattern; }
    // The selected file's name, "" when none is selected.
    QString fileName() const;
    // Selects a file by name (as a click would) and emits Click.
    bool selectFile(const QString &name);
    // The folder, a separator unless it already ends with one, the name.
    QString fullPath() const;

signals:
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void refill();
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

// The system's text for a folder that cannot be opened; "" when it opens.
QString folderError(const QString &path);

} // namespace dialogs
