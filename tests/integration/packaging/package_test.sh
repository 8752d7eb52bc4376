#!/usr/bin/env bash
# scripts/package.sh on the tests' own build: the package is made (lintian
# finds no error, or the script fails), holds what a reader installs with the
# modes Debian wants, depends on the package of every library its programs
# link, and carries the project's version everywhere it names one.
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source_dir=$1 build_dir=$2 version=$3
fail() { echo "package_test: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$source_dir/scripts/package.sh" --no-build "$build_dir"
deb=$build_dir/package/kestrova_${version}-1_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"
[ "$(dpkg-deb --field "$deb" Package)" = kestrova ] || fail "the package is not named kestrova"
[ "$(dpkg-deb --field "$deb" Version)" = "$version-1" ] || fail "the package's version is not $version-1"

# Every file, its mode and owner, as dpkg will install it.
dpkg-deb --contents "$deb" | awk '{ print $1, $2, $6 }' > "$work/contents"
expect() { # mode path
  grep -qx -- "$1 root/root ./usr/$2" "$work/contents" || fail "no $1 root/root /usr/$2 in the package"
}
expect -rwxr-xr-x bin/kestrova
expect -rwxr-xr-x bin/kestrova-demo-forum
expect -rwxr-xr-x lib/kestrova/kestrova
expect -rw-r--r-- share/applications/kestrova.desktop
expect -rw-r--r-- share/icons/hicolor/scalable/apps/kestrova.svg
expect -rw-r--r-- share/metainfo/io.github.kestrova.kestrova.metainfo.xml
expect -rw-r--r-- share/man/man1/kestrova.1.gz
expect -rw-r--r-- share/man/man1/kestrova-demo-forum.1.gz
expect -rw-r--r-- share/doc/kestrova/copyright
expect -rw-r--r-- share/doc/kestrova/changelog.Debian.gz
if grep -v -E '^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--) root/root ' "$work/contents"; then
  fail "the lines above have a mode or owner other than Debian's"
fi

root=$work/root
dpkg-deb --extract "$deb" "$root"
# Depends names the package of each library the two programs link (as this
# machine's dpkg knows them), not a list kept by hand.
depends=$(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | sed -e 's/^ *//' -e 's/ .*//')
# (Whole outputs are read: with pipefail, a reader that stops early would
# fail the writer, or make a negated check pass.)
libraries=$(ldconfig -p)
for program in usr/lib/kestrova/kestrova usr/bin/kestrova-demo-forum; do
  sections=$(readelf -S "$root/$program") dynamic=$(readelf -d "$root/$program")
  ! grep -q ' \.symtab ' <<<"$sections" || fail "$program is not stripped"
  ! grep -q -E 'R(UN)?PATH' <<<"$dynamic" || fail "$program has a library path of its own"
  for soname in $(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic"); do
    path=$(awk -v s="$soname" '$1 == s && !found { print $NF; found = 1 }' <<<"$libraries")
    [ -n "$path" ] || fail "$program links $soname, which this machine does not have"
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | awk -F: 'NR == 1 { print $1 }') || true
    [ -n "$owner" ] || owner=$(dpkg -S "$path" | awk -F: 'NR == 1 { print $1 }')
    grep -qx -- "$owner" <<<"$depends" || fail "$program links $soname ($owner), which Depends does not name"
  done
done

# The launcher starts the installed program; the menu entry starts the launcher.
grep -qx 'exec "/usr/lib/kestrova/kestrova" "$@"' "$root/usr/bin/kestrova" || fail "the launcher does not start /usr/lib/kestrova/kestrova"
desktop=$root/usr/share/applications/kestrova.desktop
grep -qx 'Exec=/usr/bin/kestrova' "$desktop" || fail "the menu entry does not start /usr/bin/kestrova"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.kestrova.kestrova.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"

# The version: the newest release of the metainfo, the newest changelog entry
# and the manual pages' footer.
newest=$(grep -o -m1 '<release version="[^"]*"' "$root/usr/share/metainfo/io.github.kestrova.kestrova.metainfo.xml" | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is $newest, not $version"
zcat "$root/usr/share/doc/kestrova/changelog.Debian.gz" > "$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version-1" ] ||
  fail "the changelog's newest entry is not $version-1: add one"

# The manual pages render without a warning, and kestrova(1) documents every
# KESTROVA_ variable the program reads (the names its sources spell out, and
# the favorites folder's, which they put together).
for page in kestrova kestrova-demo-forum; do
  file=$root/usr/share/man/man1/$page.1.gz
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>"$work/man-warnings")
  [ ! -s "$work/man-warnings" ] || { cat "$work/man-warnings" >&2; fail "$page(1) renders with warnings"; }
  grep -q "Kestrova $version" <<<"$text" || fail "$page(1) does not name version $version"
done
manual=$(zcat "$root/usr/share/man/man1/kestrova.1.gz")
variables=$(grep -rhoE '"KESTROVA_[A-Z_]+"' "$source_dir/src" --include='*.cpp' --include='*.h' | tr -d '"' | sort -u)
[ "$(wc -w <<<"$variables")" -ge 6 ] || fail "found only these KESTROVA_ variables in the sources: $variables"
for variable in $variables KESTROVA_FAVORITES_DIR; do
  grep -q "^\.B $variable\$" <<<"$manual" || fail "kestrova(1) does not document $variable"
done
echo "package_test: ok"
