#!/usr/bin/env bash
# Checks that everything the build finds on this machine comes from a Debian
# package that scripts/install-deps.sh installs, directly or as a dependency.
# A package that is merely present here (a developer's machine, an old CI
# machine) would otherwise hide a fresh machine's failure.
#
#   scripts/check-packages.sh                configures build/ and checks it
#   scripts/check-packages.sh --cache FILE   checks an existing CMakeCache.txt
#   --packages "a b c"                       checks against this list instead
#                                            of the install script's
# Exits 0 when all is owned, 1 naming each path and package otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

cache="" packages=""
while [ $# -gt 0 ]; do
  case "$1" in
    --cache) cache=$2; shift 2 ;;
    --packages) packages=$2; shift 2 ;;
    *) echo "check-packages: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$cache" ]; then
  BUILD_DIR=${KESTROVA_BUILD_DIR:-build}
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-Release} >/dev/null
  cache="$BUILD_DIR/CMakeCache.txt"
fi
[ -f "$cache" ] || { echo "check-packages: no $cache" >&2; exit 2; }
[ -n "$packages" ] || packages=$(scripts/install-deps.sh --list | tr '\n' ' ')

# Every package the install script brings in: its list and what that depends
# on (recommends are not installed by it, so they do not count).
# shellcheck disable=SC2086
reachable=$(apt-cache depends --recurse --installed --no-recommends --no-suggests \
    --no-conflicts --no-breaks --no-replaces --no-enhances $packages 2>/dev/null |
  grep -v '^ ' | sed -e 's/^<//' -e 's/>$//' -e 's/:.*$//' | sort -u)
for p in $packages; do reachable+=$'\n'"$p"; done

# What the configure step found: cached file paths, and the config file of
# each package found by its config directory. Include directories are left
# out: /usr/include belongs to hundreds of packages and says nothing.
source_dir=$(pwd -P)
paths=$(grep -E '^[A-Za-z0-9_.+-]+:(FILEPATH|PATH)=/' "$cache" |
  grep -v -E '^(CMAKE_INSTALL_[A-Z_]*|[A-Za-z0-9_]*INCLUDE_DIRS?):' | sed 's/^[^=]*=//' | sort -u)

# The files to look up: a config directory stands for the config files in it.
files=()
while IFS= read -r path; do
  [ -n "$path" ] || continue
  case "$path" in "$source_dir"/*|"$(dirname "$cache")"/*) continue ;; esac
  if [ -d "$path" ]; then
    mapfile -t -O ${#files[@]} files < <(find "$path" -maxdepth 1 \( -name '*Config.cmake' -o -name '*-config.cmake' \) | sort)
  elif [ -e "$path" ]; then
    files+=("$path")
  fi
done <<<"$paths"

# One dpkg query for all of them (one per file takes a minute); a path that
# dpkg does not know is tried again as the file its links resolve to.
declare -A owners=()
lookup() {
  dpkg -S "$@" 2>/dev/null | grep -v '^diversion' | while IFS= read -r line; do
    printf '%s\t%s\n' "${line##*: }" "${line%%: /*}"
  done
}
while IFS=$'\t' read -r f pkgs; do owners[$f]=$pkgs; done < <(lookup "${files[@]}")
declare -A resolved=()
for f in "${files[@]}"; do
  [ -n "${owners[$f]:-}" ] || resolved[$(readlink -f "$f")]=$f
done
if [ ${#resolved[@]} -gt 0 ]; then
  while IFS=$'\t' read -r r pkgs; do
    [ -n "${resolved[$r]:-}" ] && owners[${resolved[$r]}]=$pkgs
  done < <(lookup "${!resolved[@]}")
fi

failed=0
for f in "${files[@]}"; do
  pkgs=$(echo "${owners[$f]:-}" | tr ',' '\n' | sed -e 's/^ *//' -e 's/:.*$//')
  if [ -z "$pkgs" ]; then
    echo "check-packages: $f is not from any Debian package; a fresh machine will not have it" >&2
    failed=1; continue
  fi
  ok=0
  for o in $pkgs; do grep -qx -- "$o" <<<"$reachable" && ok=1; done
  if [ $ok -eq 0 ]; then
    echo "check-packages: $f comes from $(echo $pkgs | tr ' ' ','), which scripts/install-deps.sh does not install: add it there" >&2
    failed=1
  fi
done
checked=${#files[@]}

if [ $failed -ne 0 ]; then exit 1; fi
echo "check-packages: all $checked files the build found come from the packages scripts/install-deps.sh installs"
