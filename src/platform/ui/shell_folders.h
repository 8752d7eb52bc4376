#pragma once
// The user's special folders, standing in for the shell's "User Shell Folders"
// registry key. A folder such as "Favorites" is found, in this order:
//  1. the environment variable KESTROVA_<NAME>_DIR (e.g. KESTROVA_FAVORITES_DIR);
//  2. the desktop's user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, default
//     ~/.config/user-dirs.dirs), line XDG_<NAME>_DIR="..." (e.g. XDG_FAVORITES_DIR);
//  3. the folder <Name> in the user's home directory (e.g. ~/Favorites).
// Environment variables in the value are expanded ($VAR, ${VAR} and %VAR%).
#include <QString>
#include <optional>

namespace kestrova {

// The folder's path (it need not exist); nothing when there is no home
// directory to place it in and no setting names it.
std::optional<QString> UserShellFolder(const QString &name);

// Replaces $VAR, ${VAR} and %VAR% by the variables' values; a variable that is
// not set is left as written.
QString ExpandEnvironmentStrings(const QString &text);

} // namespace kestrova
