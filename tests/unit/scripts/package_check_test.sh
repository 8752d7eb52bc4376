#!/usr/bin/env bash
# The package check: it passes on this build's own configure result and fails,
# naming the package or file, on one that uses what the install script lacks.
#   package_check_test.sh SOURCE_DIR BUILD_CACHE CASE
set -uo pipefail
src=$1 build_cache=$2 case=$3
check="$src/scripts/check-packages.sh"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
listed=$("$src/scripts/install-deps.sh" --list | tr '\n' ' ')

run() { out=$("$check" "$@" 2>&1); rc=$?; echo "$out"; }
expect_fail_naming() { # what the message must name
  [ $rc -ne 0 ] || { echo "FAIL: check passed, expected a failure naming $1"; exit 1; }
  grep -qF -- "$1" <<<"$out" || { echo "FAIL: message does not name $1"; exit 1; }
}

case $case in
this-build)
  run --cache "$build_cache"
  [ $rc -eq 0 ] || { echo "FAIL: this build's configure result did not pass"; exit 1; } ;;
package-not-listed)
  # The configure result of a build that found Qt PDF, checked against the list
  # the install script had before qt6-pdf-dev was added to it.
  cfg=$(dpkg -L qt6-pdf-dev | grep -m1 '/cmake/Qt6Pdf$')
  [ -n "$cfg" ] || { echo "FAIL: qt6-pdf-dev is not installed here"; exit 1; }
  printf 'Qt6_DIR:PATH=%s\nQt6Pdf_DIR:PATH=%s\n' "${cfg%/Qt6Pdf}/Qt6" "$cfg" >"$work/CMakeCache.txt"
  run --cache "$work/CMakeCache.txt" --packages "${listed//qt6-pdf-dev/}"
  expect_fail_naming qt6-pdf-dev
  grep -q 'Qt6Config' <<<"$out" && { echo "FAIL: blamed Qt6Config, which a listed package owns"; exit 1; }
  # The same result against the full list passes.
  run --cache "$work/CMakeCache.txt"
  [ $rc -eq 0 ] || { echo "FAIL: the full list did not cover Qt PDF"; exit 1; } ;;
file-from-no-package)
  # A library built by hand (as under /usr/local), outside the cache's folder.
  mkdir "$work/local" "$work/build"
  touch "$work/local/libstray.so"
  printf 'STRAY_LIBRARY:FILEPATH=%s\n' "$work/local/libstray.so" >"$work/build/CMakeCache.txt"
  run --cache "$work/build/CMakeCache.txt"
  expect_fail_naming "$work/local/libstray.so" ;;
*) echo "unknown case $case"; exit 2 ;;
esac
echo PASS
