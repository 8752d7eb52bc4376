/*
 * Turns mouse input into history steps and decides when a context menu may open. RightDragStep and
 * ExtraButtonStep map a finished drag, or an extra button's message value, to back, forward or
 * nothing; ExtraButtonWParam packs the button and the held keys into that value. ContextMenuGate
 * keeps the right button's state between Press, Request and Release, which must come in that order
 * for a deferred menu to be handed back.
 */
#include "frame/mouse_gesture.h"

namespace kestrova {

namespace {
// Key and button bits of the message's low word.
constexpr int MK_LBUTTON = 0x0001;
constexpr int MK_RBUTTON = 0x0002;
constexpr int MK_SHIFT = 0x0004;
constexpr int MK_CONTROL = 0x0008;
constexpr int MK_MBUTTON = 0x0010;
constexpr int MK_XBUTTON1 = 0x0020;
constexpr int MK_XBUTTON2 = 0x0040;
// Alt and the logo key have no bit of their own on Windows; here they count as
// keys held like Ctrl and Shift.
constexpr int KEY_ALT = 0x0100;
constexpr int KEY_META = 0x0200;
} // namespace

HistoryStep RightDragStep(const QPoint &start, const QPoint &end)
{
    // Only the horizontal distance counts: a dx of -31 gives Back, while -30 or +30 gives None.
    const int dx = end.x() - start.x();
    if (dx < -kGestureThreshold)
        return HistoryStep::Back;
    if (dx > kGestureThreshold)
        return HistoryStep::Forward;
    return HistoryStep::None;
}

int ExtraButtonWParam(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    // Any other button leaves which at 0.
    int which = 0;
    if (button == Qt::XButton1)
        which = 1;
    else if (button == Qt::XButton2)
        which = 2;
    int keys = 0;
    if (held & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (held & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (held & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (held & Qt::XButton1)
        keys |= MK_XBUTTON1;
    if (held & Qt::XButton2)
        keys |= MK_XBUTTON2;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        keys |= KEY_ALT;
    if (modifiers & Qt::MetaModifier)
        keys |= KEY_META;
    // Example: XButton1 released alone gives 0x10000, equal to kXButton1Up; with Shift held it
    // gives 0x10004.
    return (which << 16) | keys;
}

HistoryStep ExtraButtonStep(int wParam)
{
    // The comparison is exact, so the 0x10004 of a release with Shift held matches neither
    // constant and gives None.
    if (wParam == kXButton1Up)
        return HistoryStep::Back;
    if (wParam == kXButton2Up)
        return HistoryStep::Forward;
    return HistoryStep::None;
}

void ContextMenuGate::Press()
{
    // A new press forgets any earlier deferred menu and any pending drop.
    m_down = true;
    m_dropLate = false;
    m_pending = nullptr;
}

std::function<void()> ContextMenuGate::Release(bool navigated)
{
    // A release with no press before it returns nothing.
    if (!m_down)
        return nullptr;
    m_down = false;
    std::function<void()> pending = std::move(m_pending);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    m_pending = nullptr;
    if (navigated) {
        m_dropLate = !pending; // the menu of this press may still be on its way
        m_sinceNavigated.start();
        return nullptr;
    }
    return pending;
}

ContextMenuGate::Decision ContextMenuGate::Request(std::function<void()> show)
{
    if (m_down) {
        // While the button is down, a later request replaces an earlier one.
        m_pending = std::move(show);
        return Decision::Deferred;
    }
    if (m_dropLate) {
        m_dropLate = false;
        // The drop holds once: a late request after 2000 ms, or any request after the one dropped,
        // is shown.
        if (m_sinceNavigated.isValid() && m_sinceNavigated.elapsed() < kLateRequestMs)
            return Decision::Dropped;
    }
    return Decision::ShowNow;
}

} // namespace kestrova
