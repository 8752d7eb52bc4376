#pragma once
// The one way tests, the end-to-end harness and the benchmarks wait: until
// something happens. A wait states what it waits for, never how long that
// may take, and absence is shown only after an event that proves the moment
// has passed, never by waiting a while and seeing nothing.
//
// No wait is timed. Only a wait that would never end is cut off, by one hang
// guard for every wait (kHangGuard, far beyond anything a working program
// takes on a loaded machine), so that it fails at its own line instead of
// running into CTest's time-out.
#include <chrono>
#include <functional>

namespace kestrova::test {

inline constexpr std::chrono::seconds kHangGuard{90};

struct WaitOptions {
    // Runs this thread's event loop while waiting. Off: for waits on other
    // threads while this thread's queued calls must stay queued, and for
    // threads that have no event loop.
    bool runEvents = true;
    // The pause between two asks of `done`; at least as long as the last ask
    // took, so a condition that asks another process does not keep it busy.
    int pollMs = 5;
};

// Waits until `done` holds; false only when the hang guard ran out first.
bool WaitUntil(const std::function<bool()> &done, WaitOptions options = {});

} // namespace kestrova::test
