#!/usr/bin/env bash
# Installs everything, builds, starts the demo forum on its default port and
# runs Kestrova against it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR=${KESTROVA_BUILD_DIR:-build}
. scripts/env.sh

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display. Kestrova is a desktop program; run it under a virtual display:" >&2
  echo "       xvfb-run -a -s '-screen 0 1280x900x24' scripts/run.sh" >&2
  exit 2
fi

PORT=18470
forum_pid=""
if ! (exec 3<>/dev/tcp/127.0.0.1/$PORT) 2>/dev/null; then
  "$BUILD_DIR/forum/tolva-forum" --port $PORT &
  forum_pid=$!
  trap '[ -n "$forum_pid" ] && kill $forum_pid 2>/dev/null' EXIT
  for _ in $(seq 50); do (exec 3<>/dev/tcp/127.0.0.1/$PORT) 2>/dev/null && break; sleep 0.1; done
fi
export KESTROVA_DATA_DIR=${KESTROVA_DATA_DIR:-$HOME/.local/share/Kestrova}
"$BUILD_DIR/src/kestrova" "$@"
