#pragma once
// The program's integer settings, kept where the desktop keeps application
// settings (on Linux under $XDG_CONFIG_HOME): organisation
// "로컬 응용 프로그램 마법사에서 생성된 응용 프로그램", application "Kestrova",
// group "Workspace". Values are 32-bit integers; every write reaches the store at once.
//
// A stored value that is not a decimal integer, or that lies outside the 32-bit
// range, reads as the default: the original store only ever held 32-bit words.
#include <QString>

namespace kestrova {

int ReadWorkspaceInt(const QString &name, int defaultValue);
void WriteWorkspaceInt(const QString &name, int value);

// The file the settings live in (for diagnostics and tests).
QString WorkspaceSettingsFile();

} // namespace kestrova
