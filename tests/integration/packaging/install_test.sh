#!/usr/bin/env bash
# scripts/install.sh into a scratch prefix: the program runs from there
# through its launcher, the menu entry points at it and names the installed
# icon, and the demo forum and the manual pages are in place.
#   install_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source_dir=$1 build_dir=$2 version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

KESTROVA_BUILD_DIR=$build_dir KESTROVA_PREFIX=$prefix "$source_dir/scripts/install.sh" --no-build >/dev/null

desktop=$prefix/share/applications/kestrova.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/kestrova.svg
[ -f "$desktop" ] || fail "no $desktop"
[ -f "$icon" ] || fail "no $icon"
grep -qx "Exec=$prefix/bin/kestrova" "$desktop" || fail "Exec does not name the installed program"
grep -qx "Icon=kestrova" "$desktop" || fail "Icon is not the installed icon's name"
grep -q "<svg" "$icon" || fail "the icon is not an SVG picture"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
for file in bin/kestrova-demo-forum share/man/man1/kestrova.1.gz share/metainfo/io.github.kestrova.kestrova.metainfo.xml; do
  [ -f "$prefix/$file" ] || fail "no $prefix/$file"
done
# Only the package carries Debian's copyright and changelog files.
[ ! -e "$prefix/share/doc/kestrova" ] || fail "a desktop install got the package's doc files"
[ "$("$prefix/bin/kestrova" --version)" = "Kestrova $version" ] || fail "the installed program does not answer --version"
# Installed, the program keeps its files in the reader's data directory: the
# launcher, made to start env instead of the program, shows what it passes.
grep -qF "exec \"$prefix/lib/kestrova/kestrova\" \"\$@\"" "$prefix/bin/kestrova" || fail "the launcher does not start the program"
sed "s|\"$prefix/lib/kestrova/kestrova\"|env|" "$prefix/bin/kestrova" > "$prefix/launcher-env"
data_dir() { # environment assignments... -> the KESTROVA_DATA_DIR the program gets
  env -u KESTROVA_DATA_DIR -u XDG_DATA_HOME "$@" sh "$prefix/launcher-env" | sed -n 's/^KESTROVA_DATA_DIR=//p'
}
while read -r expected assignments; do
  # shellcheck disable=SC2086
  [ "$(data_dir $assignments)" = "$expected" ] || fail "with $assignments the program's data directory is not $expected"
done <<TABLE
/home/r/.local/share/Kestrova HOME=/home/r
/x/Kestrova HOME=/home/r XDG_DATA_HOME=/x
/own HOME=/home/r XDG_DATA_HOME=/x KESTROVA_DATA_DIR=/own
TABLE
echo "install_test: ok"
