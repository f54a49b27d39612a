#!/usr/bin/env bash
# Where no login session names a runtime folder, the program's sound libraries write nothing into HOME or the
# temporary folder, make no missing HOME and print nothing: with HOME missing, and with HOME an empty folder.
# usage: sound_home_test.sh VORNALIS
set -u
vornalis=$1
skip() {
    if [ "${CI:-}" = true ]; then echo "FAIL: $1; CI installs it and never skips"; exit 1; fi
    echo "SKIPPED: $1 (make deps installs it)"
    exit 77
}
fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"; done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -n 1 "$work/display")"

for home in missing empty; do
    mkdir "$work/$home-tmp"
    [ $home = empty ] && mkdir "$work/home-empty"
    env -u XDG_RUNTIME_DIR -u PULSE_SERVER -u PULSE_RUNTIME_PATH -u PULSE_LOG -u SDL_AUDIODRIVER DISPLAY="$display" \
        HOME="$work/home-$home" TMPDIR="$work/$home-tmp" "$vornalis" >"$work/$home-out" 2>"$work/$home-err" &
    pid=$!
    pids+=("$pid")
    # The tune starts as start-up ends, once the window is up.
    DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --name '^VORNALIS$' >/dev/null 2>&1 || fail "no window appeared"
    sleep 1
    kill "$pid"
    wait "$pid" 2>/dev/null
    if [ $home = missing ]; then
        [ -e "$work/home-missing" ] && fail "the missing HOME was made: $(find "$work/home-missing" | head -n 5)"
    else
        [ -z "$(ls -A "$work/home-empty")" ] || fail "written into HOME: $(find "$work/home-empty" -mindepth 1 | head -n 5)"
    fi
    [ -z "$(ls -A "$work/$home-tmp")" ] || fail "written into TMPDIR: $(ls -A "$work/$home-tmp")"
    [ -s "$work/$home-err" ] && fail "with HOME $home it printed: $(head -n 3 "$work/$home-err")"
    [ -s "$work/$home-out" ] && fail "with HOME $home it printed: $(head -n 3 "$work/$home-out")"
done
echo "PASS: with no runtime folder, nothing written into HOME or TMPDIR, no HOME made, nothing printed"
