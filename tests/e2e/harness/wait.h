#pragma once
// Waiting by polling while Qt's events keep running (the DevTools socket and
// the accessibility bus answer only while the loop runs).
#include <functional>

namespace kestrova::e2e {

// Polls `ready` every `pollMs` until it returns true or `timeoutMs` has passed.
bool WaitUntil(const std::function<bool()> &ready, int timeoutMs, int pollMs = 100);
// Runs the event loop for `ms` milliseconds.
void Pause(int ms);

} // namespace kestrova::e2e
