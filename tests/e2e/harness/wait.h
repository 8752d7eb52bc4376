#pragma once
// Waiting by polling while Qt's events keep running (the DevTools socket and
// the accessibility bus answer only while the loop runs). Each poll here asks
// another process, so the harness polls less often than in-process tests.
#include <functional>

#include "wait_until.h"

namespace kestrova::e2e {

inline bool WaitUntil(const std::function<bool()> &ready, int timeoutMs, int pollMs = 100)
{
    return test::WaitUntil(ready, timeoutMs, pollMs);
}
using test::Pause;

} // namespace kestrova::e2e
