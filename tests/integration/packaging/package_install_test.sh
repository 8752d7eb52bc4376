#!/usr/bin/env bash
# The package in a clean Debian 12 root, as a reader would install it: a
# minimal bookworm made with debootstrap from the Debian mirror this machine's
# apt uses, "apt-get install ./kestrova_*.deb" inside it (without recommended
# packages: what Depends names must be enough), then, in the root, the
# program's version, the demo forum serving a page, and Kestrova itself on a
# virtual display loading its first page from that forum.
#   package_install_test.sh SOURCE_DIR BUILD_DIR VERSION
# Needs root (debootstrap, chroot, mounts); skipped (77) otherwise. The
# package comes from package_test.sh (BUILD_DIR/package). The debootstrap
# result is kept in BUILD_DIR/package/chroot-cache as a tarball, and so are
# the packages apt downloads; every run unpacks a fresh root from it.
# KESTROVA_DEBIAN_MIRROR names a mirror instead of apt's.
set -euo pipefail
fail() { echo "package_install_test: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "package_install_test: needs root (debootstrap, chroot, mounts); skipped"; exit 77; }
# Mounts made here live in a mount namespace of the test's own: nothing
# outside sees them, and they go with its last process even if it is killed.
if [ -z "${KESTROVA_PACKAGE_MOUNT_NS:-}" ]; then
  KESTROVA_PACKAGE_MOUNT_NS=1 exec unshare --mount --propagation private "$0" "$@"
fi
source_dir=$1 build_dir=$(cd "$2" && pwd) version=$3
package_dir=$build_dir/package
deb=$package_dir/kestrova_${version}-1_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb (package_test.sh makes it)"
cache=$package_dir/chroot-cache
tarball=$cache/bookworm-minbase.tar
mkdir -p "$cache/apt-archives/partial"

# "URI SUITE" for every deb source of this machine's apt with component main,
# one-line (sources.list) and deb822 (*.sources) alike.
apt_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                       for (c = i + 2; c <= NF; c++) if ($c == "main") { print $i, $(i + 1); break } }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v RS= '{ types = uris = suites = comps = ""; n = split($0, line, "\n")
                  for (k = 1; k <= n; k++) { l = line[k]; if (l ~ /^#/) continue
                    if (sub(/^Types:[ \t]*/, "", l)) types = l; else if (sub(/^URIs:[ \t]*/, "", l)) uris = l
                    else if (sub(/^Suites:[ \t]*/, "", l)) suites = l; else if (sub(/^Components:[ \t]*/, "", l)) comps = l }
                  if ((" " types " ") !~ / deb / || (" " comps " ") !~ / main /) next
                  nu = split(uris, u, " "); ns = split(suites, s, " ")
                  for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++) print u[a], s[b] }' "$f"
  done
}
if [ -n "${KESTROVA_DEBIAN_MIRROR:-}" ]; then
  sources="$KESTROVA_DEBIAN_MIRROR bookworm"
else
  sources=$(apt_sources | grep -E ' bookworm(-updates|-security)?$' | sort -u)
fi
mirror=$(awk '$2 == "bookworm" { print $1; exit }' <<<"$sources")
[ -n "$mirror" ] || fail "no Debian mirror for bookworm in /etc/apt/sources.list*; set KESTROVA_DEBIAN_MIRROR"

# Roots left by a run that was killed: nothing is mounted in them any more
# (their mount namespace went with it).
mounted_under() { awk -v r="$1/" 'index($5 "/", r) == 1 { print $5 }' /proc/self/mountinfo; }
for stale in "$package_dir"/root.*; do
  [ -d "$stale" ] && [ -z "$(mounted_under "$stale")" ] && rm -rf --one-file-system "$stale"
done

root=$(mktemp -d "$package_dir/root.XXXXXX")
chmod 755 "$root" # apt's download user walks it
# The processes running in the root (the web engine's helpers too): their
# ids, found by the root each process sees.
processes_in_root() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && echo "${p#/proc/}"
  done
  return 0
}
cleanup() {
  local status=$? pid m
  for pid in $(processes_in_root); do kill "$pid" 2>/dev/null || true; done
  for _ in $(seq 50); do [ -z "$(processes_in_root)" ] && break; sleep 0.1; done
  for pid in $(processes_in_root); do kill -KILL "$pid" 2>/dev/null || true; done
  cleanup_display 2>/dev/null || true
  wait 2>/dev/null || true # every child has been stopped above
  for m in $(mounted_under "$root" | sort -r); do umount "$m" || umount -l "$m" || true; done
  if [ -n "$(mounted_under "$root")" ]; then
    echo "package_install_test: still mounted, $root left in place: $(mounted_under "$root")" >&2
    status=1
  else
    rm -rf --one-file-system "$root"
  fi
  exit $status
}
trap cleanup EXIT
# A command in the root, with a clean environment and extra_env added.
root_env=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
          DEBIAN_FRONTEND=noninteractive)
extra_env=()
in_root() { env -i "${root_env[@]}" "${extra_env[@]}" chroot "$root" "$@"; }
# The same in the background ("start_in_root ... &"): the command replaces
# the subshell, so $! is its own process id.
start_in_root() { exec env -i "${root_env[@]}" "${extra_env[@]}" chroot "$root" "$@"; }
log=$package_dir/install-test.log
: > "$log"
phase_start=$SECONDS
phase() { echo "package_install_test: $1 in $((SECONDS - phase_start)) s"; phase_start=$SECONDS; }

if [ -f "$tarball" ]; then
  tar -xpf "$tarball" --numeric-owner -C "$root"
  phase "root unpacked from $tarball"
else
  debootstrap --variant=minbase bookworm "$root" "$mirror" >>"$log" 2>&1 ||
    { tail -20 "$log" >&2; fail "debootstrap from $mirror failed (whole log: $log)"; }
  tar -cpf "$tarball.part" --numeric-owner -C "$root" . && mv "$tarball.part" "$tarball"
  phase "root made by debootstrap from $mirror"
fi

mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm" # the web engine's shared memory
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
awk '{ print "deb", $1, $2, "main" }' <<<"$sources" > "$root/etc/apt/sources.list"
cp "$deb" "$root/tmp/"
{ in_root apt-get -q update && in_root apt-get -q install -y --no-install-recommends "/tmp/${deb##*/}"; } >>"$log" 2>&1 ||
  { tail -30 "$log" >&2; fail "apt-get install of the package failed (whole log: $log)"; }
phase "package installed with $(in_root dpkg-query -W -f '${binary:Package}\n' | wc -l) packages in all"

# The program answers from its installed place.
[ "$(in_root dpkg-query -W -f '${Status}' kestrova)" = "install ok installed" ] || fail "dpkg does not list kestrova as installed"
answer=$(in_root kestrova --version) || fail "kestrova --version failed in the root"
[ "$answer" = "Kestrova $version" ] || fail "kestrova --version said \"$answer\""

# The demo forum serves its front page; bash fetches it (no curl in the root).
start_in_root kestrova-demo-forum --port 0 --verbose >"$package_dir/forum.out" 2>"$package_dir/forum.err" &
forum=$!
port=""
for _ in $(seq 300); do
  port=$(sed -n 's/^listening on port \([0-9]*\)$/\1/p' "$package_dir/forum.out")
  [ -n "$port" ] && break
  kill -0 "$forum" 2>/dev/null || { cat "$package_dir/forum.err" >&2; fail "the demo forum ended before listening"; }
  sleep 0.1
done
[ -n "$port" ] || fail "the demo forum did not say its port"
page=$(in_root bash -c 'exec 3<>/dev/tcp/127.0.0.1/$1; printf "GET / HTTP/1.1\r\nHost: tolva.localhost:$1\r\nConnection: close\r\n\r\n" >&3; cat <&3' - "$port") ||
  fail "no answer from the demo forum on port $port"
head -1 <<<"$page" | grep -q '^HTTP/1.1 200' || fail "the demo forum answered: $(head -1 <<<"$page")"
grep -qi '</html>' <<<"$page" || fail "the demo forum's front page is not a whole HTML page"

# Kestrova on a virtual display (the machine's Xvfb, its socket shown in the
# root): its first tab asks the forum for the portal's home page, which the
# forum's log shows. As root, Chromium needs its sandbox off.
unset KESTROVA_USE_DISPLAY
. "$source_dir/scripts/display.sh"
trap cleanup EXIT # display.sh set its own
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
extra_env=(DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1
  QTWEBENGINE_CHROMIUM_FLAGS="--disable-background-networking --disable-component-update --no-first-run"
  KESTROVA_FORUM_HOST="tolva.localhost:$port" KESTROVA_BOARD_SERVER_URL="http://bbs.tolva.localhost:$port/"
  KESTROVA_PORTAL_HOME_URL="http://portal.localhost:$port/" KESTROVA_MAKER_URL="http://maker.localhost:$port"
  KESTROVA_PLAYER_POPUP_PREFIX="http://live.localhost:$port/opentv/opentv_pop.asp?")
start_in_root kestrova >"$package_dir/kestrova.log" 2>&1 &
kestrova=$!
extra_env=()
loaded=""
for _ in $(seq 1200); do
  grep -q "^tolva-forum: portal.localhost:$port GET / -> 200" "$package_dir/forum.err" && { loaded=1; break; }
  kill -0 "$kestrova" 2>/dev/null || { tail -20 "$package_dir/kestrova.log" >&2; fail "kestrova ended before loading its first page"; }
  sleep 0.1
done
[ -n "$loaded" ] || { tail -20 "$package_dir/kestrova.log" >&2; fail "kestrova did not ask the forum for the portal's home page"; }
kill "$kestrova"
wait "$kestrova" || true
kill "$forum"
wait "$forum" || fail "the demo forum did not stop cleanly on SIGTERM"
phase "version, forum page and first page checked"
echo "package_install_test: ok"
