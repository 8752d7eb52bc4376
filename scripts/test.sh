#!/usr/bin/env bash
# Installs everything, builds, starts a virtual display and runs every test.
# Ends with CTest's summary and its exit code.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Before building: everything the configure step finds must come from the
# packages the install script names, or a fresh machine would fail.
scripts/check-packages.sh
scripts/build.sh
BUILD_DIR=${KESTROVA_BUILD_DIR:-build}
. scripts/env.sh

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${KESTROVA_USE_DISPLAY:-}" ]; then
  # Our own display, whatever the caller has: tests never touch a real desktop.
  for n in $(seq 90 120); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    if kill -0 $xvfb_pid 2>/dev/null; then export DISPLAY=:$n; break; fi
    xvfb_pid=""
  done
  [ -n "$xvfb_pid" ] || { echo "test: could not start Xvfb" >&2; exit 1; }
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

cd "$BUILD_DIR"
ctest --output-on-failure -j "${KESTROVA_TEST_JOBS:-2}" "$@"
