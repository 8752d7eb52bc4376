#pragma once
// The frame shared by the side windows: a top-level tool window without a
// caption, with a thin border around a client area where the controls sit
// (control positions are client coordinates, as in a dialog). A draggable
// pop-up moves with the mouse when the user drags any part of it that no
// control covers.
#include <QFrame>
#include <QPoint>
#include <optional>

namespace kestrova {

class BorderedPopup : public QFrame {
    Q_OBJECT
public:
    // The owner keeps the pop-up above itself and destroys it when it goes.
    explicit BorderedPopup(QWidget *owner);

    QWidget *client() const { return m_client; }
    // Sets the size of the whole window, border included.
    void SetWindowSize(const QSize &size);
    void SetDraggable(bool draggable) { m_draggable = draggable; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_client = nullptr;
    bool m_draggable = false;
    std::optional<QPoint> m_grabOffset; // the mouse's offset from the window's corner while dragging
};

} // namespace kestrova
