#!/usr/bin/env bash
# scripts/install.sh into a scratch prefix: the program runs from there, the
# menu entry points at it and names the installed icon.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

KESTROVA_BUILD_DIR=$build_dir KESTROVA_PREFIX=$prefix "$source_dir/scripts/install.sh" --no-build >/dev/null

desktop=$prefix/share/applications/kestrova.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/kestrova.svg
[ -f "$desktop" ] || fail "no $desktop"
[ -f "$icon" ] || fail "no $icon"
grep -qx "Exec=$prefix/bin/kestrova %U" "$desktop" || fail "Exec does not name the installed program"
grep -qx "Icon=kestrova" "$desktop" || fail "Icon is not the installed icon's name"
grep -q "<svg" "$icon" || fail "the icon is not an SVG picture"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
[ "$("$prefix/bin/kestrova" --version)" = "Kestrova 1.6b" ] || fail "the installed program does not answer --version"
echo "install_test: ok"
