#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the unit and integration tests under them, on a virtual
# display of its own. The web engine's processes are the system's and are not
# instrumented. A sanitizer report fails its test. Extra arguments go to ctest
# (for example -R Forum). Takes far longer than the plain suite: the build is
# a full one and every test runs several times slower.
#
#   scripts/sanitize.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KESTROVA_SANITIZE_BUILD_DIR:-build-asan}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTROVA_SANITIZE=ON -DKESTROVA_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "${KESTROVA_JOBS:-2}"
. scripts/env.sh
. scripts/display.sh
# Leaks are not checked: Qt and the graphics stack keep process-lifetime
# allocations that would drown the program's own reports. Sized deletes are
# not compared: the system's Qt WebEngine library (Chromium, not built with
# the sanitizer) frees with a size of its own in every test that opens a page.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:new_delete_type_mismatch=0:halt_on_error=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$BUILD_DIR"
ctest --output-on-failure -L 'unit|integration' -j "${KESTROVA_TEST_JOBS:-2}" "$@"
