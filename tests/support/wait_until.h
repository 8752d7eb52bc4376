#pragma once
// Waiting for engines and windows in tests, benchmarks and the end-to-end harness.
#include <functional>

namespace kestrova::test {

// Runs the event loop until `done` holds, asking every `pollMs`; false when
// `timeoutMs` passed first. Fixtures may redeclare it with a default time-out
// of their own.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs, int pollMs = 5);
// Runs the event loop for `ms` milliseconds.
void Pause(int ms);

} // namespace kestrova::test
