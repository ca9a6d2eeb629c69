#pragma once
// The main window's tool bar: 19 items numbered from 1 from the left,
// buttons of 24 x 24 pixels with a picture and separators, a click signal
// carrying the item's number, and six colour schemes. The items are painted
// by the bar itself rather than made of child buttons, so they take no part
// in the window's translated texts.

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <array>

namespace controls {

// The colours one scheme paints the bar with.
struct QuillstripColours {
    QColor top;         // background gradient, top row
    QColor bottom;      // background gradient, bottom row
    QColor border;      // bottom edge and separators
    QColor hotFill;     // a button under the mouse
    QColor hotBorder;
    QColor pressedFill; // a button held down
};

class Quillstrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 29;
    static constexpr int kItemCount = 19;
    static constexpr int kButtonSize = 24;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kSchemeCount = 6;
    // 0 blue, 1 grey, 2 green, 3 flat, 4 yellow, 5 from the desktop's palette.
    enum Scheme { Blue = 0, Grey = 1, Green = 2, Flat = 3, Yellow = 4, Automatic = 5 };

    explicit Quillstrip(QWidget *parent = nullptr);

    int colorScheme() const { return m_scheme; }
    // Values outside 0..5 are refused: the scheme stays as it was.
    void setColorScheme(int scheme);
    // The colours of a scheme; the automatic one follows `palette`.
    static QuillstripColours schemeColours(int scheme, const QPalette &palette);

    // Items are numbered from 1; anything else is no item.
    static bool isSeparator(int item);
    static QRect itemRect(int item);
    // The item under a point of the bar, 0 for none.
    static int itemAt(const QPoint &pos);
    // The 16 x 16 picture of a button item; null for a separator.
    static QPixmap itemPicture(int item);

signals:
    void ButtonClick(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_scheme = Blue;
    int m_hot = 0;     // item under the mouse
    int m_pressed = 0; // item the left button went down on
};

} // namespace controls
