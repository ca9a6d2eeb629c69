#pragma once
// Binds the canvas controller to the main window: the canvas's mouse
// signals, the Delete and Escape keys, the spray timer and the window's
// activation go in; colours, repaint, status text and cursors come out.

#include "editor/canvas_controller.h"

#include <QCursor>
#include <QObject>

#include <array>

namespace editor {

class frmMain;

class CanvasInput : public QObject, public CanvasHost {
public:
    explicit CanvasInput(frmMain &window);

    CanvasController &controller() { return m_controller; }

    // The cursors the canvas takes its pointer from; never shown themselves.
    std::array<QCursor, 8> picToolIcon;

    // Gives the focus back to the canvas whenever `w` takes it or is
    // clicked, so that the canvas keeps the Delete and Escape keys.
    void returnFocusFrom(QWidget *w);

    platform::Colour buttonColour(int button) const override;
    void setButtonColour(int button, platform::Colour colour) override;
    float canvasWidth() const override;
    float canvasHeight() const override;
    platform::Colour canvasPixel(int x, int y) const override;
    void setStatusText(const QString &text) override;
    void setCanvasCursor(int image) override;
    void setSprayTimer(bool on) override;
    int heldButtons() const override;
    bool windowActive() const override;
    void CreateBackup() override;
    void RePaint() override;
    void PictureChanged() override;
    void DestroyMask() override;
    void ArrangeMask() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmMain &m_window;
    CanvasController m_controller;
};

} // namespace editor
