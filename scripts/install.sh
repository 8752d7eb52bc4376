#!/usr/bin/env bash
# Builds Kestrova and installs it for the desktop with the project's install
# rules (packaging/CMakeLists.txt, the same the Debian package is made of):
# the program behind its launcher, the demo forum, the menu entry (.desktop),
# the icon, the AppStream metainfo and the manual pages. As a user into
# ~/.local (bin, lib and share); as root into /usr/local, the system's place
# for programs not from packages; KESTROVA_PREFIX names another prefix.
#   scripts/install.sh            build and install
#   scripts/install.sh --no-build install what build/ holds
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KESTROVA_BUILD_DIR:-build}
[ "${1:-}" = "--no-build" ] || scripts/build.sh

if [ "$(id -u)" -eq 0 ]; then
  prefix=${KESTROVA_PREFIX:-/usr/local}
else
  prefix=${KESTROVA_PREFIX:-$HOME/.local}
fi

[ -x "$BUILD_DIR/src/kestrova" ] || { echo "install: $BUILD_DIR/src/kestrova is not built" >&2; exit 2; }
cmake --install "$BUILD_DIR" --prefix "$prefix" --component kestrova --strip >/dev/null

# Menus and icon caches pick the new files up at once where the tools exist.
sharedir=$prefix/share
command -v update-desktop-database >/dev/null && update-desktop-database -q "$sharedir/applications" || true
command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t "$sharedir/icons/hicolor" || true
echo "Kestrova: $prefix/bin/kestrova, $sharedir/applications/kestrova.desktop"
if [ "$(id -u)" -ne 0 ] && [ -n "${XDG_DATA_HOME:-}" ] && [ "$XDG_DATA_HOME" != "$sharedir" ]; then
  echo "install: menus read \$XDG_DATA_HOME ($XDG_DATA_HOME); the menu entry is in $sharedir" >&2
fi
