# Sourced by the run and test scripts: what Qt WebEngine needs on this machine.
# Chromium refuses to run as root with its sandbox; only then, and only in these
# scripts, is the sandbox turned off. The program itself never does it.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
# No background services of Chromium's own: the machine may have no network.
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --disable-background-networking --disable-component-update --no-first-run"
