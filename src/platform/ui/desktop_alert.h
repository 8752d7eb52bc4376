#pragma once
// A desktop alert: a small frameless window of our own that appears near the
// bottom-right corner of the screen, above other windows, with a caption strip
// and its own close button around a content widget the caller supplies.
//
// It unfolds from nothing to its full size in steps, may close itself after a
// while (or never, with an auto-close time of 0), and reports its closing with
// closed() before it deletes itself.
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QToolButton;

namespace kestrova {

class DesktopAlertWnd : public QWidget {
    Q_OBJECT
public:
    enum class Animation { None, Unfold };

    // The owner keeps the alert: it goes when the owner goes.
    explicit DesktopAlertWnd(QWidget *owner = nullptr);
    ~DesktopAlertWnd() override;

    void SetAnimationType(Animation animation) { m_animation = animation; }
    // Milliseconds per unfolding step.
    void SetAnimationSpeed(int msPerStep) { m_speedMs = qMax(1, msPerStep); }
    // 0 (invisible) .. 255 (opaque).
    void SetTransparency(int alpha) { m_alpha = qBound(0, alpha, 255); }
    // Closes by itself this many milliseconds after it is shown; 0 never.
    void SetAutoCloseTime(int ms) { m_autoCloseMs = qMax(0, ms); }
    // A thin caption strip instead of the normal one.
    void SetSmallCaption(bool small) { m_smallCaption = small; }

    // Takes the content (as a child), shows the alert and starts the
    // animation. The position is the alert's top-left corner on the screen;
    // the default puts it in the bottom-right corner of the owner's screen.
    void Create(QWidget *content, QPoint position = QPoint(-1, -1));

    QWidget *content() const { return m_content; }
    QToolButton *closeButton() const { return m_closeButton; }
    // The size the alert has once it has unfolded.
    QSize fullSize() const { return m_fullSize; }
    bool isAnimating() const { return m_animationTimer.isActive(); }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void AnimationStep();
    void ApplyGeometry(int step);
    int CaptionHeight() const;

    QPointer<QWidget> m_content;
    QToolButton *m_closeButton = nullptr;
    QTimer m_animationTimer;
    QTimer m_autoCloseTimer;
    Animation m_animation = Animation::Unfold;
    int m_speedMs = 30;
    int m_alpha = 255;
    int m_autoCloseMs = 0;
    bool m_smallCaption = false;
    bool m_closedReported = false;
    int m_step = 0;
    QSize m_fullSize;
    QPoint m_bottomRight; // the corner the alert unfolds from
};

} // namespace kestrova
