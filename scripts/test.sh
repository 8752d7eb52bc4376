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
. scripts/display.sh

cd "$BUILD_DIR"
ctest --output-on-failure -j "${KESTROVA_TEST_JOBS:-2}" "$@"
