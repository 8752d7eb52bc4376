#!/usr/bin/env bash
# Installs what Kestrova needs to build, run, test and package (the Debian
# package and its checks: dpkg-shlibdeps, lintian, desktop-file-validate,
# appstreamcli, man, debootstrap), from Debian's packages.
# Safe to run again: packages already present are left alone.
#   --list   prints the packages, one a line, and installs nothing
#            (scripts/check-packages.sh reads the list from here).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev qt6-httpserver-dev qt6-pdf-dev
  libqt6opengl6-dev libgl-dev libegl-dev libglu1-mesa-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool xclip fonts-nanum qt6-translations-l10n
  qt6-websockets-dev dbus-daemon at-spi2-core x11-apps
  dpkg-dev lintian desktop-file-utils appstream man-db debootstrap debian-archive-keyring
)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO="sudo"; else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
