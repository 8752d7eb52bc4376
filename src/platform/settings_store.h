#pragma once
// The program's integer settings, kept where the desktop keeps application
// settings (on Linux under $XDG_CONFIG_HOME): organisation
// "로컬 응용 프로그램 마법사에서 생성된 응용 프로그램", application "Kestrova",
// group "Workspace". Values are 32-bit integers; every write reaches the store at once.
#include <QString>

namespace kestrova {

int ReadWorkspaceInt(const QString &name, int defaultValue);
void WriteWorkspaceInt(const QString &name, int value);

} // namespace kestrova
