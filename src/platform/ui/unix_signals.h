#pragma once
// SIGTERM and SIGINT (logout, Ctrl+C in a terminal) close the main window as a
// user would, so what the window saves on closing is saved.
#include <functional>

namespace kestrova {

// Installs the handlers; `onSignal` runs on the user-interface thread.
void HandleTerminationSignals(std::function<void()> onSignal);

} // namespace kestrova
