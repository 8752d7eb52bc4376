#pragma once
// What QTest::qWaitForWindowExposed waits for, as a condition for WaitUntil:
// the window system shows the widget's window.
#include <QWidget>
#include <QWindow>

namespace kestrova::test {

inline bool IsExposed(const QWidget *widget)
{
    return widget->windowHandle() && widget->windowHandle()->isExposed();
}

} // namespace kestrova::test
