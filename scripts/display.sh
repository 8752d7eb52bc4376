# Sourced by the test scripts: a virtual display of their own (unless
# KESTROVA_USE_DISPLAY is set), stopped when the script ends.
xvfb_pid=""
cleanup_display() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup_display EXIT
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
  [ -n "$xvfb_pid" ] || { echo "could not start Xvfb" >&2; exit 1; }
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
