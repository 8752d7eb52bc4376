#include "wait_until.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace kestrova::test {

bool WaitUntil(const std::function<bool()> &done, int timeoutMs, int pollMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        Pause(pollMs);
    }
    return true;
}

void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace kestrova::test
