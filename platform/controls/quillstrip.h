#pragma once
// The main window's tool bar: 19 items numbered from 1, a click signal
// carrying the item's number, and a colour scheme.

#include <QWidget>

namespace controls {

class Quillstrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 29;
    static constexpr int kItemCount = 19;

    explicit Quillstrip(QWidget *parent = nullptr);

    int colorScheme() const { return m_scheme; }
    void setColorScheme(int scheme);

signals:
    void ButtonClick(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_scheme = 0;
};

} // namespace controls
