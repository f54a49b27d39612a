#!/usr/bin/env bash
# The Debian package on a bare Debian 12: cpack makes it, lintian finds no error in it, apt installs it
# with the dependencies it declares into a minimal debootstrap system, the installed program runs there on
# a virtual display to its interface and ends with Escape, and a purge leaves none of its files behind.
# The bare system is made once and kept, with the packages apt fetched, in ~/.cache/vornalis/debian12.
# usage: debian12_test.sh BUILD_DIR X11_PROBE BACKGROUND_BMP
set -u
build=$(realpath "$1") x11=$2 background=$3
mirror=${VORNALIS_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/vornalis/debian12

skip() {
    if [ "${CI:-}" = true ]; then echo "FAIL: $1; CI has it and never skips"; exit 1; fi
    echo "SKIPPED: $1"
    exit 77
}
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" = 0 ] || skip "making and entering a Debian system needs root"
for tool in debootstrap lintian Xvfb xdotool unshare; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (tools/install-deps test installs it)"
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
started=$SECONDS

cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 || fail "cpack: $(tail -n 5 "$work/cpack.log")"
deb=$(echo "$work"/packages/vornalis_*_amd64.deb)
[ -f "$deb" ] || fail "cpack made no vornalis_VERSION_amd64.deb"
lintian --fail-on error --display-level ">=warning" "$deb" >"$work/lintian" 2>&1
status=$?
sed '/running with root privileges/d' "$work/lintian"
[ $status = 0 ] || fail "lintian found errors"
echo "lintian: no error ($(grep -c '^W:' "$work/lintian") warnings)"

# The bare system: debootstrap's minimal Debian 12, from the mirror, made once.
mkdir -p "$cache/archives/partial"
if [ ! -f "$cache/minbase.tar" ]; then
    debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        fail "debootstrap: $(tail -n 5 "$work/debootstrap.log")"
    tar -C "$work/base" -cf "$cache/minbase.tar.part" . && mv "$cache/minbase.tar.part" "$cache/minbase.tar"
    rm -rf "$work/base"
    echo "made the bare Debian 12 in $((SECONDS - started)) s"
fi
root=$work/root
mkdir "$root"
tar -C "$root" -xf "$cache/minbase.tar"
security=${mirror%/debian}/debian-security
printf 'deb %s bookworm bookworm-updates main\ndeb %s bookworm-security main\n' "$mirror" "$security" >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
mkdir -p "$root/tmp/.X11-unix"

# in_root COMMAND...: runs it in the bare system, in its own mount and process namespaces, with the X
# server's sockets and the kept packages mounted in; all of it goes when the command ends.
in_root() {
    # shellcheck disable=SC2016 # the script's variables are its own
    unshare --fork --pid --mount --propagation private --mount-proc="$root/proc" sh -c '
        root=$1 cache=$2
        shift 2
        mount -t devpts devpts "$root/dev/pts" &&
            mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" &&
            mount --bind "$cache/archives" "$root/var/cache/apt/archives" &&
            exec chroot "$root" "$@"' in_root "$root" "$cache" "$@"
}

export DEBIAN_FRONTEND=noninteractive
in_root apt-get update -qq >"$work/apt.log" 2>&1 || fail "apt-get update: $(tail -n 5 "$work/apt.log")"
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -n 10 "$work/apt.log")"
# shellcheck disable=SC2016 # a dpkg-query format
echo "installed with $(in_root dpkg-query -W -f='${Package}\n' | wc -l) packages in all"

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# The program from the package, by the name the desktop entry starts it with.
in_root /usr/bin/env -i DISPLAY="$DISPLAY" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games sh -c 'exec vornalis >/tmp/printed 2>&1' &
pid=$!
pids+=("$pid")
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^VORNALIS$' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the installed program showed no window"
xdotool mousemove 400 300 click 1
points=(5 5 795 595 10 300 790 300 400 590 150 30 650 20 600 160 255 100 520 160)
want=$("$x11" bmp "$background" "${points[@]}")
for _ in $(seq 100); do [ "$("$x11" pixels "${points[@]}")" = "$want" ] && break; sleep 0.2; done
[ "$("$x11" pixels "${points[@]}")" = "$want" ] || fail "the installed program did not show its interface"
xdotool keydown Escape
sleep 0.2
xdotool keyup Escape
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
kill -0 $pid 2>/dev/null && fail "Escape did not end the installed program"
wait $pid
status=$?
[ $status = 0 ] || fail "the installed program ended with status $status"
[ -s "$root/tmp/printed" ] && fail "the installed program printed: $(head -c 400 "$root/tmp/printed")"

in_root apt-get purge -y -qq vornalis >>"$work/apt.log" 2>&1 || fail "apt-get purge: $(tail -n 5 "$work/apt.log")"
left=$(dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | grep -v '/$' | while read -r f; do [ -e "$root$f" ] && echo "$f"; done)
[ -z "$left" ] || fail "the purge left: $left"
echo "PASS: the package installs, runs and goes on a bare Debian 12 in $((SECONDS - started)) s"
