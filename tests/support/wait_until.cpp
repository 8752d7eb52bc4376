#include "wait_until.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace kestrova::test {

bool WaitUntil(const std::function<bool()> &done, WaitOptions options)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point guard = Clock::now() + kHangGuard;
    for (;;) {
        const Clock::time_point asked = Clock::now();
        if (done())
            return true;
        const Clock::time_point answered = Clock::now();
        if (answered > guard)
            return false;
        const auto pause = std::max(std::chrono::milliseconds(options.pollMs),
                                    std::chrono::duration_cast<std::chrono::milliseconds>(answered - asked));
        if (options.runEvents) {
            QEventLoop loop;
            QTimer::singleShot(pause, &loop, &QEventLoop::quit);
            loop.exec();
            // Objects a test's own code let go of with deleteLater() go too
            // (a nested loop leaves them to the loop that was running then).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            std::this_thread::sleep_for(pause);
        }
    }
}

} // namespace kestrova::test
