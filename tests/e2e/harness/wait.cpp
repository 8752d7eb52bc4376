/*
 * Polling helpers that keep Qt's event loop running while they wait.
 */
#include "wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace kestrova::e2e {

void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Ready is checked before the deadline, so a zero timeout still gets one check.
bool WaitUntil(const std::function<bool()> &ready, int timeoutMs, int pollMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (ready())
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        Pause(pollMs);
    }
}

} // namespace kestrova::e2e
