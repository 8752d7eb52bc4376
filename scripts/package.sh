#!/usr/bin/env bash
# Builds the Debian package of Kestrova, kestrova_<version>_<arch>.deb, with
# CPack from the project's install rules (packaging/CMakeLists.txt), and
# checks it with lintian: an error fails the script.
#
#   scripts/package.sh                 install the packages it needs, build the
#                                      program and the demo forum alone (no tests)
#                                      in build-package/ and package them there
#   scripts/package.sh --no-build DIR  package what the built tree DIR holds,
#                                      into DIR/package/ (the tests use this)
#
# Install the package with: sudo apt install ./build-package/kestrova_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--no-build" ]; then
  [ $# -eq 2 ] || { echo "usage: scripts/package.sh [--no-build BUILD_DIR]" >&2; exit 2; }
  build_dir=$2
  out_dir=$build_dir/package
  [ -f "$build_dir/CPackConfig.cmake" ] || { echo "package: $build_dir is not a configured build" >&2; exit 2; }
else
  [ $# -eq 0 ] || { echo "usage: scripts/package.sh [--no-build BUILD_DIR]" >&2; exit 2; }
  scripts/install-deps.sh
  build_dir=${KESTROVA_PACKAGE_BUILD_DIR:-build-package}
  out_dir=$build_dir
  # Debian's hardening flags (fortified functions, immediate binding), as
  # Debian's own packages are built; the debug info they ask for is left
  # out, since the package is stripped.
  flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1" | sed 's/\(^\| \)-g\( \|$\)/ /'; }
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
    -DKESTROVA_BUILD_TESTS=OFF -DKESTROVA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build_dir" -j "$(nproc)"
fi

mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
rm -f "$out_dir"/kestrova_*.deb
# dpkg-shlibdeps computes Depends from the libraries the programs link.
(cd "$build_dir" && cpack -G DEB -B "$out_dir" >/dev/null)
deb=$(ls "$out_dir"/kestrova_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends

# Errors fail; warnings and notes are shown.
lintian --fail-on error --display-info "$deb"
echo "package: lintian found no error"
