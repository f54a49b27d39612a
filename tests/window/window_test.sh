#!/usr/bin/env bash
# Real-window tests of the built program under Xvfb, driven with xdotool.
# usage: window_test.sh CASE VORNALIS PLATFORM_PROBE X11_PROBE BACKGROUND_BMP
set -u
case_name=$1 vornalis=$2 probe=$3 x11=$4 background=$5

skip() {
    if [ "${CI:-}" = true ]; then echo "FAIL: $1; CI installs it and never skips"; exit 1; fi
    echo "SKIPPED: $1 (make deps installs it)"
    exit 77
}
fail() { echo "FAIL: $*"; exit 1; }

for tool in Xvfb xdotool openbox; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# start_display WIDTH HEIGHT [wm]: a fresh Xvfb on a free display number, optionally with a window manager.
start_display() {
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
    if [ "${3:-}" = wm ]; then
        openbox >/dev/null 2>&1 &
        pids+=($!)
        sleep 1
    fi
}

# wait_window: the id of the program's window once it is mapped.
wait_window() {
    timeout 10 xdotool search --sync --onlyvisible --name '^VORNALIS$' 2>/dev/null | head -n 1
}

# wait_exit PID SECONDS: the process's exit status, or "running".
wait_exit() {
    local deadline=$((SECONDS + $2))
    while kill -0 "$1" 2>/dev/null; do
        [ $SECONDS -ge $deadline ] && { echo running; return; }
        sleep 0.05
    done
    wait "$1"
    echo $?
}

press_escape() {
    xdotool keydown Escape
    sleep 0.2
    xdotool keyup Escape
}

# expect_pixels MAPPING X Y ...: screen pixels, mapped from 800 x 600 by MAPPING (plain or scaled),
# equal the background picture's. Scaled, a pixel may come from a neighbour of its point (scalers round
# differently), but never from a blend of them: the picture stays crisp.
expect_pixels() {
    local mapping=$1
    shift
    local x y got want near dx dy
    while [ $# -ge 2 ]; do
        x=$1 y=$2
        shift 2
        if [ "$mapping" = scaled ]; then
            got=$("$x11" pixels $((160 + x * 6 / 5)) $((y * 6 / 5)))
            near=()
            for dy in -1 0 1; do for dx in -1 0 1; do near+=($((x + dx)) $((y + dy))); done; done
            "$x11" bmp "$background" "${near[@]}" | grep -qx "$got" ||
                fail "screen pixel $got at $x,$y scaled is none of the picture's $("$x11" bmp "$background" "${near[@]}" | tr '\n' ' ')"
        else
            got=$("$x11" pixels "$x" "$y")
            want=$("$x11" bmp "$background" "$x" "$y")
            [ "$got" = "$want" ] || fail "screen pixel $got at $x,$y differs from the picture's $want"
        fi
    done
}

# Panel points that nothing the program draws covers, at multiples of 5 so the scaled mapping is exact.
points=(5 5 795 595 10 300 790 300 400 590 150 30 650 20 600 160 255 100 520 160)

# run_interface MAPPING: the program starts, a click ends the splash, the interface shows, a close request
# is ignored, Escape ends it with status 0.
run_interface() {
    "$vornalis" &
    local pid=$!
    pids+=($pid)
    [ -n "$(wait_window)" ] || fail "no window appeared"
    sleep 0.5
    xdotool mousemove 400 300 click 1
    sleep 2.5
    [ "$(wait_exit $pid 0)" = running ] || fail "the program ended after a click"
    expect_pixels "$1" "${points[@]}"
    "$x11" close VORNALIS || fail "no window to send a close request to"
    sleep 1
    [ "$(wait_exit $pid 0)" = running ] || fail "a close request ended the program"
    press_escape
    local status
    status=$(wait_exit $pid 5)
    [ "$status" = 0 ] || fail "Escape gave exit status $status, not 0"
}

case "$case_name" in
NoDisplay)
    start=$(date +%s%N)
    env -u DISPLAY -u WAYLAND_DISPLAY "$vornalis" >"$work/out" 2>&1
    status=$?
    took=$((($(date +%s%N) - start) / 1000000))
    [ $status = 255 ] || fail "exit status $status without a display, not -1"
    [ $took -lt 1000 ] || fail "took $took ms to give up"
    [ -s "$work/out" ] && fail "printed: $(cat "$work/out")"
    echo "no display: status -1 after $took ms"
    ;;
PlainScreen)
    start_display 800 600
    run_interface plain
    ;;
ScaledScreen)
    start_display 1280 720 wm
    run_interface scaled
    for bar in 80 1200; do
        [ "$("$x11" pixels $bar 360)" = 000000 ] || fail "no black bar at x $bar"
    done
    ;;
PointerMapping)
    start_display 1280 720 wm
    "$probe" input >"$work/out" &
    pid=$!
    pids+=($pid)
    [ -n "$(wait_window)" ] || fail "no window appeared"
    sleep 0.5
    expect_line() {
        for _ in $(seq 60); do grep -qx "$1" "$work/out" && return; sleep 0.05; done
        fail "the platform never reported '$1' after $2; it reported: $(tr '\n' ',' <"$work/out")"
    }
    xdotool mousemove 640 360; expect_line "400 300 0 0" "moving to the middle"
    xdotool mousemove 10 100; expect_line "0 83 0 0" "moving into the left bar"
    xdotool mousemove 1279 719; expect_line "799 599 0 0" "moving to the bottom right corner"
    xdotool mousemove 161 1; expect_line "0 0 0 0" "moving to the top left pixel"
    xdotool click 1; expect_line "0 0 1 0" "a click"; expect_line "0 0 0 0" "the release"
    xdotool click 4; expect_line "0 0 0 1" "a wheel step away from the user"
    xdotool click 5 click 5; expect_line "0 0 0 -1" "two steps towards"
    press_escape
    status=$(wait_exit $pid 5)
    [ "$status" = 0 ] || fail "Escape gave the probe status $status"
    ;;
SoundOutput)
    # SDL's disk driver writes what the program plays to a file: 16-bit stereo at 44100 Hz.
    start_display 800 600
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$vornalis" 2>/dev/null &
    pid=$!
    pids+=($pid)
    [ -n "$(wait_window)" ] || fail "no window appeared"
    sleep 2
    press_escape
    press_escape
    status=$(wait_exit $pid 5)
    [ "$status" = 0 ] || fail "exit status $status"
    [ -s "$work/audio.raw" ] || fail "nothing was played"
    level=$(od -An -v -t d2 -w2 "$work/audio.raw" | awk '{ s += $1 * $1; n++ } END { if (n) printf "%d", sqrt(s / n) }')
    echo "sound: $(stat -c %s "$work/audio.raw") bytes, RMS $level of 32767"
    [ "$level" -gt 300 ] || fail "the tune was silent (RMS $level)"
    ;;
NoAudioDevice)
    start_display 800 600
    SDL_AUDIODRIVER=nosuchdriver "$vornalis" &
    pid=$!
    pids+=($pid)
    [ -n "$(wait_window)" ] || fail "no window appeared without an audio device"
    sleep 0.5
    xdotool mousemove 400 300 click 1
    sleep 1
    [ "$(wait_exit $pid 0)" = running ] || fail "the program ended without an audio device"
    expect_pixels plain 5 5 795 595 10 300
    press_escape
    status=$(wait_exit $pid 5)
    [ "$status" = 0 ] || fail "exit status $status"
    ;;
Walkthrough)
    # A reader's walk through the controls; marks and the status window show what was picked.
    start_display 800 600
    "$vornalis" &
    pid=$!
    pids+=($pid)
    [ -n "$(wait_window)" ] || fail "no window appeared"
    sleep 0.5
    xdotool mousemove 400 400 click 1
    sleep 2
    # pick X Y: a click on a control, then the pointer back in the text and time for the glow to fade.
    pick() { xdotool mousemove "$1" "$2" click 1 mousemove 400 400; sleep 2; }
    marked() { [ "$("$x11" pixels "$1" "$2")" != "$("$x11" bmp "$background" "$1" "$2")" ]; }
    grid() { local xs=() x; for x in $(seq 266 3 508); do xs+=("$x" "$1"); done; "$x11" pixels "${xs[@]}" | tr '\n' ' '; }
    marked 156 66 || fail "page 1's button is not marked at the start"
    marked 349 24 || fail "tune 1's tab is not marked at the start"
    name=$(grid 80)
    pick 156 85
    marked 156 85 || fail "page 2's button is not marked after its click"
    marked 156 66 && fail "page 1's button is still marked"
    [ "$(grid 80)" != "$name" ] || fail "the status window does not name the new page"
    pick 399 24
    marked 399 24 || fail "tune 3's tab is not marked after its click"
    marked 349 24 && fail "tune 1's tab is still marked"
    marked 740 68 && fail "the mute tab is marked with the sound on"
    tune=$(grid 106)
    pick 740 68
    marked 740 68 || fail "the mute tab is not marked after its click"
    [ "$(grid 106)" != "$tune" ] || fail "the status window does not say the sound is off"
    pick 156 144
    text=$("$x11" pixels 100 300 200 320 300 340 400 360 500 380 100 400 200 420 300 440 | tr '\n' ' ')
    xdotool click 5 click 5 click 5
    sleep 0.5
    [ "$("$x11" pixels 100 300 200 320 300 340 400 360 500 380 100 400 200 420 300 440 | tr '\n' ' ')" != "$text" ] ||
        fail "the wheel did not scroll page 5"
    xdotool mousemove 38 67 click 1
    status=$(wait_exit $pid 3)
    [ "$status" = 0 ] || fail "the exit tab gave status $status"
    ;;
FramePacing)
    # 120 frames must take about two seconds, with the display's retrace and without one.
    start_display 800 600
    for driver in x11 dummy; do
        took=$(SDL_VIDEODRIVER=$driver "$probe" frames 120) || fail "$driver: the probe failed"
        echo "$driver: 120 frames in $took s"
        awk -v t="$took" 'BEGIN { exit !(t >= 1.85 && t < 3.2) }' || fail "$driver: 120 frames took $took s"
    done
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
