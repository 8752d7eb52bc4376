#pragma once
// Edits through the real window, each followed by SIGKILL at a random moment
// a few seconds later, then both files checked and the program restarted.
namespace kestrova::e2e {

void CrashLoop(int rounds);

} // namespace kestrova::e2e
