#pragma once
// Waiting for engines and windows in tests.
#include <functional>

namespace kestrova::test {

// Runs the event loop until `done` holds; false when `timeoutMs` passed first.
// Fixtures may redeclare it with a default time-out of their own.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs);

} // namespace kestrova::test
