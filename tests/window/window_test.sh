#!/usr/bin/env bash
# Real-window tests of the built program under Xvfb, driven with xdotool.
# usage: window_test.sh CASE VORNALIS PLATFORM_PROBE X11_PROBE BACKGROUND_BMP PREVIEW
# The case Wine runs VORNALIS, the Windows program, under Wine in the prefix WINEPREFIX (made if missing).
set -u
case_name=$1 vornalis=$2 probe=$3 x11=$4 background=$5 preview=$6

skip() {
    if [ "${CI:-}" = true ]; then echo "FAIL: $1; CI installs it and never skips"; exit 1; fi
    echo "SKIPPED: $1 (make deps installs it)"
    exit 77
}
fail() { echo "FAIL: $*"; exit 1; }

for tool in Xvfb xdotool openbox xprop; do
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
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    if [ "${3:-}" = wm ]; then
        openbox >/dev/null 2>&1 &
        pids+=($!)
        # Ready once it answers for the desktops; a loaded machine can take seconds to start it.
        for _ in $(seq 300); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done
        xdotool get_num_desktops >/dev/null 2>&1 || fail "the window manager did not start"
    fi
}

# wait_window [SECONDS]: the id of the program's window once it is mapped.
wait_window() {
    timeout "${1:-30}" xdotool search --sync --onlyvisible --name '^VORNALIS$' 2>/dev/null | head -n 1
}

# start_program COMMAND...: runs it in the background as $pid and waits for its window, $window.
start_program() {
    "$@" &
    pid=$!
    pids+=("$pid")
    window=$(wait_window)
    [ -n "$window" ] || fail "no window appeared"
}

# exit_status PID SECONDS: the process's exit status, or "running", in $status. Not in a subshell: a
# subshell cannot wait for the test's own child, and reads -1 where the child ends while it looks.
exit_status() {
    local deadline=$((SECONDS + $2))
    while kill -0 "$1" 2>/dev/null; do
        [ $SECONDS -ge $deadline ] && { status=running; return; }
        sleep 0.05
    done
    wait "$1"
    status=$?
}

press_escape() {
    xdotool keydown Escape
    sleep 0.2
    xdotool keyup Escape
}

# pixels_match MAPPING X Y ...: screen pixels, mapped from 800 x 600 by MAPPING, equal the background
# picture's; else the first that does not is in $mismatch. Plain is 1:1; scaled is 1280 x 720, the picture
# 1.2 times as large from column 160: a screen pixel 160 + 6k, 6j lies wholly inside picture pixel 5k, 5j,
# so it shows that pixel unmixed.
pixels_match() {
    local mapping=$1
    shift
    local x y got want
    while [ $# -ge 2 ]; do
        x=$1 y=$2
        shift 2
        if [ "$mapping" = scaled ]; then
            got=$("$x11" pixels $((160 + x * 6 / 5)) $((y * 6 / 5)))
        else
            got=$("$x11" pixels "$x" "$y")
        fi
        want=$("$x11" bmp "$background" "$x" "$y")
        [ "$got" = "$want" ] || { mismatch="screen pixel $got for $x,$y ($mapping) is not the picture's $want"; return 1; }
    done
}

# expect_pixels MAPPING X Y ...: pixels_match, waited for: a loaded machine may take seconds to get there.
expect_pixels() {
    mismatch=""
    eventually 20 pixels_match "$@" || fail "$mismatch"
}

marked() { [ "$("$x11" pixels "$1" "$2")" != "$("$x11" bmp "$background" "$1" "$2")" ]; }
unmarked() { ! marked "$1" "$2"; }
# grid Y: the status window's pixels along row Y, where the page's name shows.
grid() { local xs=() x; for x in $(seq 266 3 508); do xs+=("$x" "$1"); done; "$x11" pixels "${xs[@]}" | tr '\n' ' '; }
# renamed NAME: the status window no longer shows the page name whose grid was NAME.
renamed() { [ "$(grid 80)" != "$1" ]; }
# The page text's rectangle on the screen, and in a headless frame's PNG.
text() { "$x11" region 24 169 729 387; }
preview_text() { "$preview" --page "$1" "$work/page$1.png" && "$x11" png "$work/page$1.png" 24 169 729 387; }
# loudness FILE: the RMS level of 16-bit samples.
loudness() { od -An -v -t d2 -w2 "$1" | awk '{ s += $1 * $1; n++ } END { if (n) printf "%d", sqrt(s / n) }'; }

# eventually SECONDS COMMAND...: retries the command until it succeeds or the time is up. Checks wait for
# what they look at rather than for a fixed time, so that a loaded machine only makes them slower.
eventually() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.2
    done
}

# Panel points that nothing the program draws covers, at multiples of 5 so the scaled mapping is exact.
points=(5 5 795 595 10 300 790 300 400 590 150 40 650 20 600 160 255 100 520 160)
interface_shown() { [ "$("$x11" pixels "${points[@]}")" = "$("$x11" bmp "$background" "${points[@]}")" ]; }


# run_interface MAPPING: the program starts, a click ends the splash, the interface shows, a close request
# is ignored, Escape ends it with status 0, and it printed nothing, though no sound card is there.
run_interface() {
    local pid window
    # shellcheck disable=SC2016 # the script's own arguments
    start_program sh -c 'exec "$0" >"$1" 2>&1' "$vornalis" "$work/printed"
    xdotool mousemove 400 300 click 1
    expect_pixels "$1" "${points[@]}"
    exit_status "$pid" 0; [ "$status" = running ] || fail "the program ended after a click"
    "$x11" close VORNALIS || fail "no window to send a close request to"
    sleep 1
    exit_status "$pid" 0; [ "$status" = running ] || fail "a close request ended the program"
    press_escape
    local status
    exit_status "$pid" 5
    [ "$status" = 0 ] || fail "Escape gave exit status $status, not 0"
    [ -s "$work/printed" ] && fail "printed: $(head -c 400 "$work/printed")"
    return 0
}

case "$case_name" in
NoDisplay)
    # One line on stderr says so, whether no display is named or the one named is not there.
    for named in unset :59; do
        start=$(date +%s%N)
        if [ $named = unset ]; then
            timeout 20 env -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0 "$vornalis" >"$work/out" 2>"$work/err"
            status=$?
            want="vornalis: no display found (DISPLAY is not set): VORNALIS needs an X11 or Wayland desktop"
        else
            timeout 20 env -u WAYLAND_DISPLAY DISPLAY=$named "$vornalis" >"$work/out" 2>"$work/err"
            status=$?
            want="vornalis: no display found at DISPLAY=$named: VORNALIS needs an X11 or Wayland desktop"
        fi
        took=$((($(date +%s%N) - start) / 1000000))
        [ $status = 124 ] && fail "still waiting for a display after 20 s"
        [ $status = 255 ] || fail "exit status $status without a display, not -1"
        [ -s "$work/out" ] && fail "printed on stdout: $(cat "$work/out")"
        [ "$(cat "$work/err")" = "$want" ] || fail "said '$(cat "$work/err")', not '$want'"
        echo "no display ($named): status -1 after $took ms"
    done
    ;;
CommandLine)
    # The help, the version and a usage error print without opening a display, and a wrong command line
    # ends before one is looked for.
    [ -n "${VORNALIS_VERSION:-}" ] || fail "no VORNALIS_VERSION given"
    quiet() { timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$vornalis" "$@" >"$work/out" 2>"$work/err"; }
    quiet --help
    status=$?
    [ $status = 0 ] || fail "--help ended with status $status"
    [ -s "$work/err" ] && fail "--help wrote on stderr: $(cat "$work/err")"
    [ "$(head -n 1 "$work/out")" = "Usage: vornalis [--window] [--page N]" ] || fail "--help printed: $(head -n 3 "$work/out")"
    cp "$work/out" "$work/help"
    quiet --version
    status=$?
    [ $status = 0 ] || fail "--version ended with status $status"
    [ "$(head -n 1 "$work/out")" = "vornalis $VORNALIS_VERSION, the ${VORNALIS_ISSUE:-} issue" ] ||
        fail "--version printed: $(head -n 1 "$work/out")"
    for wrong in --fullscreen "--page 13" "--page" "--window=1" "extra"; do
        # shellcheck disable=SC2086 # each case is its words
        DISPLAY=:59 quiet $wrong
        status=$?
        [ $status = 2 ] || fail "'$wrong' ended with status $status, not 2"
        [ -s "$work/out" ] && fail "'$wrong' printed on stdout: $(cat "$work/out")"
        [ "$(tail -n +2 "$work/err")" = "$(cat "$work/help")" ] || fail "'$wrong' did not show the usage after its line"
        head -n 1 "$work/err" | grep -q '^vornalis: ' || fail "'$wrong' said: $(head -n 1 "$work/err")"
    done
    echo "--help: $(wc -l <"$work/help") lines; --version: $(head -n 1 "$work/out")"
    ;;
Windowed)
    # --window: a window of 800 x 600 times the largest whole number the desktop holds, the interface
    # in it, never refitted to the display, and Escape still ends it.
    # 1610 x 1220 would hold 1600 x 1200, but not with the window manager's frame.
    for case in "1700 1300 2" "1700 1300 2 wm" "1610 1220 1 wm" "1024 768 1" "2600 1900 3"; do
        read -r wide high scale wm <<<"$case"
        start_display "$wide" "$high" ${wm:+"$wm"}
        start_program "$vornalis" --window
        size="$((800 * scale))x$((600 * scale))"
        window_size() { xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p'; }
        [ "$(window_size)" = "$size" ] || fail "the window is $(window_size) on $wide x $high, not $size"
        xdotool mousemove $((wide / 2)) $((high / 2)) click 1
        # The picture, scale times as large, from the window's corner.
        read -r left top < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { print x, $NF }')
        in_window() {
            local x y
            while [ $# -ge 2 ]; do
                x=$1 y=$2
                shift 2
                [ "$("$x11" pixels $((left + x * scale)) $((top + y * scale)))" = "$("$x11" bmp "$background" "$x" "$y")" ] || return 1
            done
        }
        eventually 20 in_window "${points[@]}" || fail "no interface in the window on $wide x $high"
        sleep 1
        [ "$(window_size)" = "$size" ] || fail "the window became $(window_size) on $wide x $high"
        press_escape
        exit_status $pid 5
        [ "$status" = 0 ] || fail "Escape gave exit status $status in a window"
        echo "$wide x $high${wm:+ with a window manager}: a window of $size"
        for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
        wait 2>/dev/null
        pids=()
    done
    ;;
OpenOnPage)
    # --page N: once the splash has gone the page is N's, its text as the scripted platform draws it.
    start_display 800 600
    start_program "$vornalis" --page 7
    xdotool mousemove 780 590 click 1
    page7=$(preview_text 7)
    shows_page7() { [ "$(text)" = "$page7" ]; }
    eventually 10 shows_page7 || fail "page 7's text is not what the program showed"
    # Every control glows as the interface becomes live, and fades.
    unmarked() { ! marked "$@"; }
    eventually 10 unmarked 156 66 || fail "page 1's button is marked"
    marked 623 85 || fail "no mark on page 7's button"
    press_escape
    exit_status $pid 5
    [ "$status" = 0 ] || fail "Escape gave exit status $status"
    ;;
DisplayClosed)
    # The X server goes away under the program: one line, and the status kept for it, at once.
    start_display 800 600
    # shellcheck disable=SC2016 # the inner shell expands them
    start_program sh -c 'exec "$0" 2>"$1"' "$vornalis" "$work/err"
    xdotool mousemove 400 300 click 1
    expect_pixels plain "${points[@]}"
    gone=$DISPLAY
    kill "${pids[0]}"
    exit_status $pid 10
    [ "$status" = 3 ] || fail "the display's end gave status $status, not 3"
    [ "$(cat "$work/err")" = "vornalis: the display $gone closed" ] || fail "said: $(head -c 400 "$work/err")"
    ;;
TooFewFiles)
    # No descriptor left to reach the display with is not the display missing.
    start_display 800 600
    (
        exec >"$work/out" 2>"$work/err"
        for fd in /proc/"$BASHPID"/fd/*; do
            fd=${fd##*/}
            [ "$fd" -gt 2 ] && eval "exec $fd>&-"
        done
        ulimit -n 4
        exec "$vornalis"
    )
    status=$?
    [ $status = 1 ] || fail "status $status with one free descriptor, not 1: $(cat "$work/err")"
    [ "$(cat "$work/err")" = "vornalis: the window could not be opened: Too many open files" ] ||
        fail "said: $(cat "$work/err")"
    ;;
PlainScreen)
    start_display 800 600
    run_interface plain
    ;;
ScaledScreenWithoutWindowManager)
    # Nothing to put the window full screen: it must still cover the display, with the picture scaled.
    start_display 1280 720
    run_interface scaled
    for bar in 80 1200; do
        [ "$("$x11" pixels $bar 360)" = 000000 ] || fail "no black bar at x $bar"
    done
    ;;
ScaledScreen)
    start_display 1280 720 wm
    run_interface scaled
    # Away to another application and back: the window comes back with the interface on it.
    start_program "$vornalis"
    xdotool mousemove 640 360 click 1
    expect_pixels scaled "${points[@]}"
    xdotool windowminimize --sync "$window"
    sleep 1
    exit_status "$pid" 0; [ "$status" = running ] || fail "the program ended when its window was minimised"
    xdotool windowactivate --sync "$window"
    expect_pixels scaled "${points[@]}"
    press_escape
    press_escape
    exit_status "$pid" 5; [ "$status" = 0 ] || fail "Escape after coming back did not end the program"
    for bar in 80 1200; do
        [ "$("$x11" pixels $bar 360)" = 000000 ] || fail "no black bar at x $bar"
    done
    ;;
PointerMapping)
    start_display 1280 720 wm
    "$probe" input >"$work/out" &
    pid=$!
    pids+=("$pid")
    [ -n "$(wait_window)" ] || fail "no window appeared"
    sleep 0.5
    expect_line() {
        for _ in $(seq 60); do grep -qx "$1" "$work/out" && return; sleep 0.05; done
        fail "the platform never reported '$1' after $2; it reported: $(tr '\n' ',' <"$work/out")"
    }
    xdotool mousemove 640 360; expect_line "400 300 0 0" "moving to the middle"
    xdotool mousemove 10 100; expect_line "0 83 0 0" "moving into the left bar"
    xdotool mousemove 1279 719; expect_line "799 599 0 0" "moving to the bottom right corner"
    # From the centre of the screen pixel, as the picture is drawn: the first column and row of the picture
    # cover screen pixels 160 and 0, the second 161 and 1.
    xdotool mousemove 161 1; expect_line "1 1 0 0" "moving to the picture's second pixel"
    xdotool mousemove 160 0; expect_line "0 0 0 0" "moving to the top left pixel"
    xdotool click 1; expect_line "0 0 1 0" "a click"; expect_line "0 0 0 0" "the release"
    xdotool click 4; expect_line "0 0 0 1" "a wheel step away from the user"
    xdotool click 5 click 5; expect_line "0 0 0 -1" "two steps towards"
    press_escape
    exit_status "$pid" 5
    [ "$status" = 0 ] || fail "Escape gave the probe status $status"
    ;;
SoundOutput)
    # SDL's disk driver writes what the program plays to a file: 16-bit stereo at 44100 Hz.
    start_display 800 600
    start_program env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$vornalis" 2>/dev/null
    sleep 2
    press_escape
    press_escape
    exit_status "$pid" 5
    [ "$status" = 0 ] || fail "exit status $status"
    [ -s "$work/audio.raw" ] || fail "nothing was played"
    level=$(loudness "$work/audio.raw")
    echo "sound: $(stat -c %s "$work/audio.raw") bytes, RMS $level of 32767"
    [ "$level" -gt 300 ] || fail "the tune was silent (RMS $level)"
    ;;
WindowIcon)
    # The window names its class as the desktop entry's StartupWMClass does, and carries the painted icon:
    # _NET_WM_ICON is the width, the height and each pixel as alpha, red, green, blue, rows from the top.
    start_display 800 600
    start_program "$vornalis"
    class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p')
    [ "$class" = '"vornalis", "vornalis"' ] || fail "the window's class is $class, not vornalis"
    # The window maps before the icon is set on it.
    has_icon() { xprop -id "$window" -notype 32c _NET_WM_ICON | grep -q '^_NET_WM_ICON = '; }
    eventually 10 has_icon || fail "the window has no icon"
    xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //' | tr -d ' ' | tr ',' '\n' >"$work/icon"
    { echo 64; echo 64; od -An -v -tu1 -w4 "$(dirname "$background")/icon-64.rgba" |
        awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'; } >"$work/painted"
    cmp -s "$work/icon" "$work/painted" ||
        fail "the window's icon ($(head -c 60 "$work/icon" | tr '\n' ' ')...) is not the painted 64-pixel icon"
    press_escape
    press_escape
    exit_status "$pid" 5; [ "$status" = 0 ] || fail "Escape did not end the program"
    ;;
NoAudioDevice)
    start_display 800 600
    start_program env SDL_AUDIODRIVER=nosuchdriver "$vornalis"
    xdotool mousemove 400 300 click 1
    expect_pixels plain 5 5 795 595 10 300
    exit_status "$pid" 0; [ "$status" = running ] || fail "the program ended without an audio device"
    press_escape
    exit_status "$pid" 5
    [ "$status" = 0 ] || fail "exit status $status"
    ;;
EvenScaling)
    # Scaled by a whole number where one nearly fills the display, else every picture pixel covers the same
    # area of it, and no screen pixel mixes more than two neighbours: on the window surface and through the
    # GPU renderer (here GL rasterised on the processor, named to be used anyway).
    scale_check=$(dirname "$x11")/scale_check
    # shows PATTERN CHECK: the probe shows the pattern until the screenshot passes the check.
    shows() {
        "$probe" pattern "$1" &
        local shown=$!
        pids+=("$shown")
        local passed=1 _
        for _ in $(seq 50); do
            "$x11" shot "$work/shot.png" && "$scale_check" "$2" "$work/shot.png" >"$work/check" && { passed=0; break; }
            sleep 0.2
        done
        kill $shown
        wait $shown 2>/dev/null
        return $passed
    }
    for size in 1920x1080 1280x720 1600x1200; do
        start_display "${size%x*}" "${size#*x}" wm
        for path in surface opengl; do
            if [ $path = opengl ]; then export SDL_RENDER_DRIVER=opengl; else unset SDL_RENDER_DRIVER; fi
            if [ $size = 1600x1200 ]; then
                shows checks copy || fail "$size, $path: not an exact 2x copy: $(cat "$work/check")"
                continue
            fi
            for k in 0 1 2 3; do
                shows rules$k rules || fail "$size, $path: rules at $k mod 4: $(cat "$work/check")"
            done
            shows columns mix || fail "$size, $path: $(cat "$work/check") across"
            shows rows mix || fail "$size, $path: $(cat "$work/check") down"
            echo "$size, $path: $(cat "$work/check")"
        done
        unset SDL_RENDER_DRIVER
    done
    ;;
DisplayChange)
    # The display changes size under the running program, as when a monitor is plugged in or given another
    # resolution: a nested X server in a window of the outer one, whose screen follows that window's size.
    command -v Xephyr >/dev/null 2>&1 || skip "Xephyr is not installed"
    start_display 1700 1000
    outer=$DISPLAY
    Xephyr -displayfd 3 -screen 1280x720 -resizeable -nolisten tcp 3>"$work/nested" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/nested" ] && break; sleep 0.05; done
    [ -s "$work/nested" ] || fail "Xephyr did not start"
    nested=$(timeout 10 xdotool search --sync --onlyvisible --class Xephyr | head -n 1)
    DISPLAY=":$(head -n 1 "$work/nested")"
    export DISPLAY
    start_program "$vornalis"
    sleep 0.5
    xdotool mousemove 640 360 click 1
    sleep 2
    # window_size: the program's window as WIDTHxHEIGHT.
    window_size() { xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p'; }
    DISPLAY=$outer xdotool windowsize "$nested" 1024 768
    # shellcheck disable=SC2016 # run by sh -c
    eventually 5 sh -c '[ "$(xdotool getwindowgeometry '"$window"' | sed -n "s/^ *Geometry: //p")" = 1024x768 ]' ||
        fail "the window stayed $(window_size) on a display of 1024x768"
    sleep 0.5
    # At 1024 x 768 the picture fills the display 1.28 times over: the Monthly Chart button, at 156,85 in
    # the picture, lies at 200,109; a click there must take the reader to page 2.
    before=$("$x11" pixels 100 100)
    xdotool mousemove 200 109 click 1 mousemove 1000 750
    # shellcheck disable=SC2016 # the script's own arguments
    eventually 3 sh -c '[ "$("$0" pixels 100 100)" != "$1" ]' "$x11" "$before" ||
        fail "a click on the Monthly Chart button did not move the page mark"
    press_escape
    exit_status "$pid" 5
    [ "$status" = 0 ] || fail "Escape gave exit status $status after the display changed"
    ;;
Walkthrough)
    # A reader's walk through every control, without skipping the splash; marks, the status window,
    # the page text and the sound show what each did.
    start_display 800 600
    start_program env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$vornalis" 2>/dev/null
    xdotool mousemove 780 590
    # settle X Y: waits until the pixel at X,Y stops changing, the control's glow faded.
    settle() {
        local last now same=0
        last=$("$x11" pixels "$1" "$2")
        for _ in $(seq 80); do
            sleep 0.25
            now=$("$x11" pixels "$1" "$2")
            if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
            [ $same -ge 3 ] && return
            last=$now
        done
    }
    # pick X Y: a click on a control, then the pointer off the text until the control's glow has faded. The
    # program reads the pointer once a frame, so the pointer rests on either side of the click for some frames.
    pick() { xdotool mousemove "$1" "$2" sleep 0.1 click 1 sleep 0.1 mousemove 780 590; settle "$1" "$2"; }
    # The splash holds 12 s and then fades by itself.
    eventually 40 interface_shown || fail "the splash did not give way to the interface by itself"
    # Interactive once the fade is over: every control then glows, and fades unless hovered.
    eventually 10 marked 156 85 || fail "the controls never lit up after the splash"
    # silent FROM TO: the captured sound between two byte offsets is all zero.
    silent() { [ -z "$(tail -c +"$1" "$work/audio.raw" | head -c $(($2 - $1)) | tr -d '\000' | head -c 1)" ]; }
    exit_status "$pid" 0; [ "$status" = running ] || fail "the program ended during the splash"
    eventually 10 marked 156 66 || fail "no mark on page 1's button"
    buttons=(156 85 156 105 156 124 156 144 623 66 623 85 623 104 623 123 623 143 388 7 709 51)
    name=$(grid 80)
    for ((i = 0; i < ${#buttons[@]}; i += 2)); do
        pick "${buttons[i]}" "${buttons[i + 1]}"
        eventually 10 marked "${buttons[i]}" "${buttons[i + 1]}" ||
            fail "no mark after the click at ${buttons[i]},${buttons[i + 1]}"
        eventually 10 renamed "$name" || fail "the status window did not name the page of ${buttons[i]},${buttons[i + 1]}"
        name=$(grid 80)
        if [ $i = 2 ]; then
            # Page 3, freshly opened, as the scripted platform draws it in the same state.
            page3=$(preview_text 3)
            # shellcheck disable=SC2016 # eval expands it at each try
            eventually 10 eval '[ "$(text)" = "$page3" ]' || fail "page 3's text differs from the headless frame of the same state"
        fi
    done
    eventually 10 unmarked 156 66 || fail "page 1's button is still marked"
    for tab in 374 399 424 349; do
        pick $tab 24
        eventually 10 marked $tab 24 || fail "the tune tab at x $tab is not marked after its click"
    done
    playing=$(stat -c %s "$work/audio.raw")
    pick 740 68
    eventually 10 marked 740 68 || fail "the mute tab is not marked"
    muted=$(stat -c %s "$work/audio.raw")
    sleep 1
    silent "$muted" "$(stat -c %s "$work/audio.raw")" || fail "sound while muted"
    silent "$((playing - 100000))" "$playing" && fail "silence before muting"
    pick 740 68
    eventually 10 unmarked 740 68 || fail "the mute tab is still marked after the second click"
    # sounding_since FROM: the captured sound from that byte offset on is not all zero.
    sounding_since() { ! silent "$1" "$(stat -c %s "$work/audio.raw")"; }
    eventually 10 sounding_since "$(stat -c %s "$work/audio.raw")" || fail "still silent after unmuting"
    # Page 3 has no moving rainbow, so its text changes only when it scrolls.
    pick 156 105
    # shellcheck disable=SC2016 # eval expands it at each try
    eventually 10 eval '[ "$(text)" = "$page3" ]' || fail "page 3 did not open again"
    still=$(text)
    sleep 0.5
    [ "$(text)" = "$still" ] || fail "page 3's text changes without input"
    steps=("click 5 click 5" "click 4 click 4"
           "mousemove 400 300 mousedown 1 sleep 0.1 mousemove 400 420 sleep 0.6 mouseup 1"
           "mousemove 770 150 mousedown 1 sleep 0.1 mousemove 770 400 sleep 0.3 mouseup 1"
           "mousemove 770 560 mousedown 1 sleep 0.5 mouseup 1"
           "mousemove 770 112 mousedown 1 sleep 0.5 mouseup 1")
    # Every key the program reads but Escape, by its name in platform/key_names.h, in an order in which each
    # moves the page, and X's name of each. A key the table gains and the walkthrough lacks fails here.
    keys=(pagedown pageup space down up end home)
    declare -A keysym=([up]=Up [down]=Down [pageup]=Prior [pagedown]=Next [space]=space [home]=Home [end]=End)
    mapfile -t named < <(grep -o '{Vk[A-Za-z]*, "[a-z]*"' "$(dirname "$0")/../../platform/key_names.h" | cut -d '"' -f 2)
    [[ " ${named[*]} " == *" escape "* ]] || fail "platform/key_names.h cannot be read for its keys: ${named[*]}"
    for key in "${named[@]}"; do
        [ "$key" = escape ] || [[ " ${keys[*]} " == *" $key "* && -n ${keysym[$key]:-} ]] ||
            fail "the walkthrough does not press '$key' of platform/key_names.h: give it a place in keys and its keysym"
    done
    for key in "${keys[@]}"; do steps+=("key ${keysym[$key]}"); done
    # steady_text: the page text once the last step's move has ended, so that only the next one moves it.
    steady_text() {
        local last now
        last=$(text)
        for _ in $(seq 50); do
            sleep 0.3
            now=$(text)
            [ "$now" = "$last" ] && break
            last=$now
        done
        echo "$last"
    }
    for step in "${steps[@]}"; do
        before=$(steady_text)
        # shellcheck disable=SC2086 # a step is several xdotool words
        xdotool mousemove 400 400 $step mousemove 780 590
        # shellcheck disable=SC2016 # eval expands it at each try
        eventually 5 eval '[ "$(text)" != "$before" ]' || fail "page 3 did not move for: $step"
    done
    "$x11" close VORNALIS || fail "no window to send a close request to"
    sleep 0.5
    exit_status "$pid" 0; [ "$status" = running ] || fail "a close request ended the program"
    xdotool mousemove 38 67 click 1
    exit_status "$pid" 3
    [ "$status" = 0 ] || fail "the exit tab gave status $status"
    ;;
Wine)
    # The Windows program under Wine: it starts, a click ends the splash well before its 12 seconds and the
    # interface shows, a page button names the page in the status window and shows its text as the
    # scripted platform draws it, the tune plays, and Escape ends it with status 0.
    command -v wine >/dev/null 2>&1 || skip "wine64 is not installed"
    [ -n "${WINEPREFIX:-}" ] || fail "no WINEPREFIX given"
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
    started=$SECONDS
    start_display 800 600
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        timeout 300 wineboot --init >/dev/null 2>&1 || fail "wineboot could not make the prefix $WINEPREFIX"
        echo "made the Wine prefix in $((SECONDS - started)) s"
    fi
    trap 'wineserver -k 2>/dev/null; cleanup' EXIT
    exe=$(realpath "$vornalis")
    # One file that runs on a plain Windows: it may import only the system's own DLLs.
    imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr '[:lower:]' '[:upper:]')
    [ -n "$imports" ] || fail "no import table in $exe"
    for dll in $imports; do
        case $dll in
        ADVAPI32.DLL | GDI32.DLL | IMM32.DLL | KERNEL32.DLL | MSVCRT.DLL | OLE32.DLL | OLEAUT32.DLL | SETUPAPI.DLL | \
            SHELL32.DLL | USER32.DLL | VERSION.DLL | WINMM.DLL) ;;
        *) fail "vornalis.exe needs $dll, which a plain Windows does not have" ;;
        esac
    done
    echo "imports: ${imports//$'\n'/ }"
    # Wine does not scale a program that is not DPI-aware, so only its manifest can show that it is.
    strings -n 8 "$exe" | grep -q '<dpiAwareness[^>]*>PerMonitorV2' || fail "no manifest declaring per-monitor DPI awareness"
    # Its face in Explorer: the painted icon at every size, image for image, and file properties that name
    # it, its version (VORNALIS_VERSION) and its copyright.
    command -v wrestool >/dev/null 2>&1 || skip "icoutils is not installed"
    { [ -n "${VORNALIS_VERSION:-}" ] && [ -f "${VORNALIS_ICON:-}" ]; } || fail "no VORNALIS_VERSION and VORNALIS_ICON given"
    u32() { od -An -tu4 -j "$2" -N 4 "$1" | tr -d ' '; }
    count=$(od -An -tu2 -j 4 -N 2 "$VORNALIS_ICON" | tr -d ' ')
    [ "$count" = 6 ] || fail "the painted icon holds $count images, not 6"
    for i in $(seq 0 $((count - 1))); do
        size=$(u32 "$VORNALIS_ICON" $((6 + 16 * i + 8)))
        tail -c +$(($(u32 "$VORNALIS_ICON" $((6 + 16 * i + 12))) + 1)) "$VORNALIS_ICON" | head -c "$size" >"$work/painted"
        wrestool -x --raw --type=3 --name=$((i + 1)) "$exe" >"$work/built" 2>/dev/null
        cmp -s "$work/painted" "$work/built" || fail "the .exe's icon image $((i + 1)) is not the painted one's"
    done
    [ "$(wrestool -l --type=14 "$exe" | wc -l)" = 1 ] || fail "the .exe has no icon group"
    wrestool -x --raw --type=16 "$exe" >"$work/version"
    iconv -f UTF-16LE -t UTF-8 "$work/version" 2>/dev/null | tr -c '[:print:]' '\n' | grep -v '^$' >"$work/properties"
    property() { grep -x -A 1 "$1" "$work/properties" | sed -n 2p; }
    for pair in "ProductName=VORNALIS" "ProductVersion=$VORNALIS_VERSION" "FileVersion=$VORNALIS_VERSION" \
        "OriginalFilename=vornalis.exe"; do
        [ "$(property "${pair%%=*}")" = "${pair#*=}" ] || fail "the .exe's ${pair%%=*} is '$(property "${pair%%=*}")', not '${pair#*=}'"
    done
    [ -n "$(property FileDescription)" ] || fail "the .exe has no FileDescription"
    property LegalCopyright | grep -q '^Copyright' || fail "the .exe's LegalCopyright is '$(property LegalCopyright)'"
    # The numeric version, which Windows compares: major and minor, then patch and 0, each a 16-bit word.
    IFS=. read -r major minor patch <<<"$VORNALIS_VERSION"
    numbers=$(od -An -tu2 -j 48 -N 8 "$work/version" | tr -s ' ' | sed 's/^ //')
    [ "$numbers" = "$minor $major 0 $patch" ] || fail "the .exe's file version numbers are $numbers"
    echo "icon: $count images; version $VORNALIS_VERSION"
    (cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=audio.raw exec wine "$exe") >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    launched=$SECONDS
    [ -n "$(wait_window 120)" ] || fail "no window appeared"
    echo "window after $((SECONDS - launched)) s"
    sleep 1
    exit_status "$pid" 0; [ "$status" = running ] || fail "the program ended during the splash"
    xdotool mousemove 400 300 click 1 mousemove 780 590
    eventually 8 interface_shown || fail "the interface did not show after the click"
    eventually 8 marked 156 66 || fail "no mark on page 1's button"
    name=$(grid 80)
    xdotool mousemove 156 105 click 1 mousemove 780 590
    # shellcheck disable=SC2034 # read by the eval below
    page3=$(preview_text 3)
    # Under Wine frames may come slower than the display refreshes: the switch takes what it takes.
    # shellcheck disable=SC2016 # eval expands it at each try
    eventually 8 eval '[ "$(text)" = "$page3" ]' || fail "page 3's text never became the headless frame of the same state"
    eventually 8 renamed "$name" || fail "the status window did not change after the click on page 3's button"
    eventually 8 marked 156 105 || fail "no mark on page 3's button"
    press_escape
    exit_status "$pid" 10
    [ "$status" = 0 ] || fail "Escape gave exit status $status, not 0"
    level=$(loudness "$work/audio.raw")
    echo "sound: RMS $level of 32767; the whole run took $((SECONDS - started)) s"
    [ "$level" -gt 300 ] || fail "the tune was silent (RMS $level)"
    ;;
FramePacing)
    # 120 frames never take less than two seconds of a 60 Hz display, with its retrace and without one: the
    # animation, which counts frames, never runs fast. (How much longer a loaded machine takes is no fault.)
    start_display 800 600
    for driver in x11 dummy; do
        took=$(SDL_VIDEODRIVER=$driver "$probe" frames 120) || fail "$driver: the probe failed"
        echo "$driver: 120 frames in $took s"
        awk -v t="$took" 'BEGIN { exit !(t >= 1.85) }' || fail "$driver: 120 frames took only $took s"
    done
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
