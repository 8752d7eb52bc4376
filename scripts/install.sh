#!/usr/bin/env bash
# Builds Kestrova and installs it for the desktop: the program, its menu entry
# (.desktop) and its icon. As a user into ~/.local (bin and share); as root
# into /usr/local, the system's share directory for programs not from packages.
#   scripts/install.sh            build and install
#   scripts/install.sh --no-build install what build/ holds
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KESTROVA_BUILD_DIR:-build}
[ "${1:-}" = "--no-build" ] || scripts/build.sh

if [ "$(id -u)" -eq 0 ]; then
  prefix=${KESTROVA_PREFIX:-/usr/local}
  bindir=$prefix/bin
  sharedir=$prefix/share
else
  prefix=${KESTROVA_PREFIX:-$HOME/.local}
  bindir=$prefix/bin
  sharedir=${XDG_DATA_HOME:-$prefix/share}
  [ -n "${KESTROVA_PREFIX:-}" ] && sharedir=$prefix/share
fi

[ -x "$BUILD_DIR/src/kestrova" ] || { echo "install: $BUILD_DIR/src/kestrova is not built" >&2; exit 2; }
# The program keeps its files beside itself when it may write there; installed,
# it keeps them in the reader's data directory instead, as scripts/run.sh does.
install -D -m 0755 "$BUILD_DIR/src/kestrova" "$prefix/lib/kestrova/kestrova"
mkdir -p "$bindir"
cat > "$bindir/kestrova" <<WRAPPER
#!/bin/sh
export KESTROVA_DATA_DIR="\${KESTROVA_DATA_DIR:-\${XDG_DATA_HOME:-\$HOME/.local/share}/Kestrova}"
exec "$prefix/lib/kestrova/kestrova" "\$@"
WRAPPER
chmod 0755 "$bindir/kestrova"
install -D -m 0644 src/res/desktop/kestrova.svg "$sharedir/icons/hicolor/scalable/apps/kestrova.svg"
mkdir -p "$sharedir/applications"
sed "s|@KESTROVA_EXEC@|$bindir/kestrova|g" src/res/desktop/kestrova.desktop.in \
  > "$sharedir/applications/kestrova.desktop"
chmod 0644 "$sharedir/applications/kestrova.desktop"

# Menus and icon caches pick the new files up at once where the tools exist.
command -v update-desktop-database >/dev/null && update-desktop-database -q "$sharedir/applications" || true
command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t "$sharedir/icons/hicolor" || true
echo "Kestrova: $bindir/kestrova, $sharedir/applications/kestrova.desktop"
