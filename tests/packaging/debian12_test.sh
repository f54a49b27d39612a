#!/usr/bin/env bash
# The Debian packages on a bare Debian 12, from the commit checked out: built twice by dpkg-buildpackage
# in a minimal debootstrap system with only the build dependencies added, in two folders, and the two
# builds byte for byte the same; lintian --pedantic finds no error or warning in the source or the binary
# packages; apt installs the .deb with the dependencies it declares into a bare system, hardening-check
# passes on the installed program, which runs there on a virtual display to its interface and ends with
# Escape; its autopkgtest passes; and a purge leaves none of its files behind.
# The bare system and the build system are made once and kept, with the packages apt fetched, in
# ~/.cache/vornalis/debian12.
# usage: debian12_test.sh SOURCE_DIR X11_PROBE BACKGROUND_BMP
set -u
source_dir=$(realpath "$1") x11=$2 background=$3
mirror=${VORNALIS_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/vornalis/debian12

skip() {
    if [ "${CI:-}" = true ]; then echo "FAIL: $1; CI has it and never skips"; exit 1; fi
    echo "SKIPPED: $1"
    exit 77
}
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" = 0 ] || skip "making and entering a Debian system needs root"
for tool in debootstrap lintian hardening-check Xvfb xdotool unshare git; do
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
step=$SECONDS
# took WHAT: one line on what was done and how long it took.
took() {
    echo "$1: $((SECONDS - step)) s"
    step=$SECONDS
}

# The bare system: debootstrap's minimal Debian 12, from the mirror, made once.
mkdir -p "$cache/archives/partial"
if [ ! -f "$cache/minbase.tar" ]; then
    debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        fail "debootstrap: $(tail -n 5 "$work/debootstrap.log")"
    tar -C "$work/base" -cf "$cache/minbase.tar.part" . && mv "$cache/minbase.tar.part" "$cache/minbase.tar"
    rm -rf "$work/base"
    took "made the bare Debian 12"
fi
security=${mirror%/debian}/debian-security
# bare DIR: a fresh copy of the bare system in DIR, reaching the mirror.
bare() {
    mkdir "$1"
    tar -C "$1" -xf "$cache/minbase.tar"
    printf 'deb %s bookworm main\ndeb %s bookworm-updates main\ndeb %s bookworm-security main\n' "$mirror" "$mirror" "$security" \
        >"$1/etc/apt/sources.list"
    cp /etc/resolv.conf "$1/etc/resolv.conf"
    mkdir -p "$1/tmp/.X11-unix"
}
# in_root DIR COMMAND...: runs it in the system in DIR, in its own mount and process namespaces, with the
# X server's sockets and the kept packages mounted in; all of it goes when the command ends. in_own_x
# mounts no sockets in, for a command that starts an X server of its own, which must not take a socket
# of this machine's for one left behind.
in_root() { X11_SOCKETS=/tmp/.X11-unix enter "$@"; }
in_own_x() { X11_SOCKETS='' enter "$@"; }
enter() {
    # shellcheck disable=SC2016 # the inner shell expands them
    unshare --fork --pid --mount --propagation private --mount-proc="$1/proc" sh -c '
        root=$1 cache=$2
        shift 2
        mount -t devpts devpts "$root/dev/pts" &&
            { [ -z "$X11_SOCKETS" ] || mount --bind "$X11_SOCKETS" "$root/tmp/.X11-unix"; } &&
            mount --bind "$cache/archives" "$root/var/cache/apt/archives" &&
            exec chroot "$root" "$@"' in_root "$1" "$cache" "${@:2}"
}
export DEBIAN_FRONTEND=noninteractive

# The source: the commit's tracked files, as make package takes them.
tarball=$("$source_dir/packaging/source-tarball" "$source_dir" "$work/source" 2>"$work/source.log") ||
    fail "source-tarball: $(cat "$work/source.log")"
version=$(basename "$tarball" | sed 's/^vornalis-\(.*\)-source\.tar\.gz$/\1/')
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
echo "the commit $(git -C "$source_dir" rev-parse --short HEAD), version $version, SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"

# The build system: the bare one with the build dependencies of debian/control, kept for the next run
# while they stay the same.
depends=$(tar -xzOf "$tarball" "vornalis-$version/debian/control" | sed -n '/^Build-Depends:/,/^[^ ]/p')
builder=$cache/builder-$(sha256sum <<<"$depends" | cut -c1-16).tar
if [ ! -f "$builder" ]; then
    bare "$work/builder"
    tar -C "$work/builder/tmp" -xzf "$tarball"
    { in_root "$work/builder" apt-get update -qq &&
        in_root "$work/builder" apt-get build-dep -y -qq --no-install-recommends "/tmp/vornalis-$version"; } \
        >"$work/builder.log" 2>&1 || fail "the build dependencies: $(tail -n 10 "$work/builder.log")"
    rm -rf "$work/builder/tmp/vornalis-$version"
    rm -f "$cache"/builder-*.tar
    tar -C "$work/builder" -cf "$builder.part" . && mv "$builder.part" "$builder"
    rm -rf "$work/builder"
    took "made the build system"
fi
mkdir "$work/build"
tar -C "$work/build" -xf "$builder"
cp "$source_dir/packaging/debian-packages" "$tarball" "$work/build/tmp/"
for folder in one two; do
    in_root "$work/build" env SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" /tmp/debian-packages "/tmp/$(basename "$tarball")" \
        "/tmp/$folder" >"$work/build-$folder.log" 2>&1 || fail "dpkg-buildpackage ($folder): $(tail -n 20 "$work/build-$folder.log")"
    took "dpkg-buildpackage -us -uc -b in a bare Debian 12 ($folder)"
done
packages=$work/build/tmp/one
deb=$packages/vornalis_${version}_amd64.deb
for file in "vornalis_${version}_amd64.deb" "vornalis-dbgsym_${version}_amd64.deb" "vornalis_$version.dsc" "vornalis_$version.tar.xz"; do
    [ -f "$packages/$file" ] || fail "the build made no $file"
    cmp -s "$packages/$file" "$work/build/tmp/two/$file" || fail "$file differs between the two builds"
    echo "the same in both builds: $file $(sha256sum <"$packages/$file" | cut -c1-16)"
done

# What lintian says, overridden tags with their reasons; then whether it finds an error or a warning (with
# the overrides shown it counts them too).
lintian --pedantic --display-info --display-experimental --show-overrides \
    "$packages/vornalis_$version.dsc" "$packages/vornalis_${version}_amd64.changes" 2>&1 |
    sed '/running with root privileges/d'
lintian --pedantic --fail-on error,warning "$packages/vornalis_$version.dsc" \
    "$packages/vornalis_${version}_amd64.changes" >"$work/lintian" 2>&1 || fail "lintian found errors or warnings"
took "lintian --pedantic of the source and the binaries, no error or warning"

root=$work/root
bare "$root"
cp "$deb" "$root/tmp/"
in_root "$root" apt-get update -qq >"$work/apt.log" 2>&1 || fail "apt-get update: $(tail -n 5 "$work/apt.log")"
in_root "$root" apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -n 10 "$work/apt.log")"
# shellcheck disable=SC2016 # dpkg-query's own field
took "installed with $(in_root "$root" dpkg-query -W -f='${Package}\n' | wc -l) packages in all"
hardening-check --nocfprotection "$root/usr/games/vornalis" || fail "hardening-check"

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# The program from the package, by the name the desktop entry starts it with.
in_root "$root" /usr/bin/env -i DISPLAY="$DISPLAY" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games sh -c 'exec vornalis >/tmp/printed 2>&1' &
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
took "the installed program showed its interface and ended with Escape"

# The autopkgtest, on the installed package in this system, with the source tree it comes with.
tar -C "$root/tmp" -xzf "$tarball"
in_root "$root" apt-get install -y -qq --no-install-recommends autopkgtest >>"$work/apt.log" 2>&1 ||
    fail "apt-get install autopkgtest: $(tail -n 10 "$work/apt.log")"
in_own_x "$root" autopkgtest "/tmp/$(basename "$deb")" "/tmp/vornalis-$version" -- null >"$work/autopkgtest.log" 2>&1
status=$?
grep -E '^(autopkgtest \[[0-9:]+\]: (test|@@@)|interface|PASS|FAIL)' "$work/autopkgtest.log"
[ $status = 0 ] || fail "autopkgtest ended with status $status: $(tail -n 20 "$work/autopkgtest.log")"
took "autopkgtest"

in_root "$root" apt-get purge -y -qq vornalis >>"$work/apt.log" 2>&1 || fail "apt-get purge: $(tail -n 5 "$work/apt.log")"
left=$(dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | grep -v '/$' | while read -r f; do [ -e "$root$f" ] && echo "$f"; done)
[ -z "$left" ] || fail "the purge left: $left"
echo "PASS: the packages build the same twice, install, run, pass their autopkgtest and go on a bare Debian 12 in $((SECONDS - started)) s"
