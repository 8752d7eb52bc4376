#pragma once
// Waiting for engines and windows in tests, benchmarks and the end-to-end harness.
#include <functional>

namespace kestrova::test {

// Runs the event loop until `done` holds, asking every `pollMs`; false when
// `timeoutMs` passed first. Fixtures may redeclare it with a default time-out
// of their own.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs, int pollMs = 5);
// Like WaitUntil without running the event loop: for waits on other threads
// while this thread's queued calls must stay queued, and for threads that
// have no event loop.
bool WaitWithoutEvents(const std::function<bool()> &done, int timeoutMs, int pollMs = 1);
// Runs the event loop for `ms` milliseconds.
void Pause(int ms);

} // namespace kestrova::test
