#pragma once
// The frame's mouse rules, as plain functions and a small state holder so the
// thresholds and key rules are tested without windows:
// - a right-button drag ending more than 30 pixels left of its start goes back,
//   more than 30 pixels right goes forward; the vertical distance plays no part;
// - an extra button's release goes back (first button) or forward (second)
//   only when no key and no other button is held; the message value follows
//   the Windows layout: which extra button in the high word, keys and buttons
//   held in the low word.
#include <QElapsedTimer>
#include <QPoint>
#include <Qt>
#include <functional>

namespace kestrova {

enum class HistoryStep { None, Back, Forward };

inline constexpr int kGestureThreshold = 30;

HistoryStep RightDragStep(const QPoint &start, const QPoint &end);

// Message values of an extra button's release.
inline constexpr int kXButton1Up = 0x10000;
inline constexpr int kXButton2Up = 0x20000;
int ExtraButtonWParam(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers);
HistoryStep ExtraButtonStep(int wParam);

// A context menu asked for while the right button is down waits for the
// release: a release that navigates drops it, any other release shows it. A
// request that arrives late for a press whose release navigated is dropped too.
class ContextMenuGate {
public:
    enum class Decision { ShowNow, Deferred, Dropped };

    void Press();
    // The release; returns the waiting menu to show (empty when none or when
    // the release navigated).
    std::function<void()> Release(bool navigated);
    Decision Request(std::function<void()> show);
    bool isDown() const { return m_down; }

private:
    static constexpr int kLateRequestMs = 2000;
    bool m_down = false;
    bool m_dropLate = false;
    QElapsedTimer m_sinceNavigated;
    std::function<void()> m_pending;
};

} // namespace kestrova
