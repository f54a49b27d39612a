#!/usr/bin/env bash
# The processor time a build of the program takes in a real window, as a share of one core.
# usage: bench/cpu_cost.sh [-r ROUNDS] [-s SECONDS] [-x] SIZE STATE PROGRAM [PROGRAM...]
#   PROGRAM  a command, with its arguments separated by spaces ("build/bench/naive_present software")
#   SIZE     the virtual display, WIDTHxHEIGHT (with a window manager)
#   STATE    idle: the pointer rests on the page text; scroll: Down held on page 5; switch: a page switch
#            started every 1.7 s
#   -x       add the X server's own time to the program's
# Each round measures every PROGRAM once, one after the other, so all see the same machine; the medians
# over the rounds are printed, with each program's ratio to the first.
set -eu
rounds=3 seconds=20 with_x=0
while getopts "r:s:x" option; do
    case $option in
        r) rounds=$OPTARG ;;
        s) seconds=$OPTARG ;;
        x) with_x=1 ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
size=$1 state=$2
shift 2
programs=("$@")
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure PROGRAM: one run's share of a core, in percent.
measure() {
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    local xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    rm -f "$work/display"
    openbox >/dev/null 2>&1 &
    local wm=$!
    pids+=("$wm")
    for _ in $(seq 300); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done
    # shellcheck disable=SC2086 # a program's arguments come in one word
    SDL_AUDIODRIVER=dummy $1 &
    local pid=$!
    pids+=("$pid")
    timeout 30 xdotool search --sync --onlyvisible --name '^VORNALIS$' >/dev/null
    local w h
    w=${size%x*} h=${size#*x}
    # Picture coordinates to the screen, for a picture scaled to fit with its aspect kept.
    at() {
        local scale_x=$((w * 1000 / 800)) scale_y=$((h * 1000 / 600)) scale
        scale=$((scale_x < scale_y ? scale_x : scale_y))
        echo $(((w - 800 * scale / 1000) / 2 + $1 * scale / 1000)) $(((h - 600 * scale / 1000) / 2 + $2 * scale / 1000))
    }
    sleep 0.5
    # shellcheck disable=SC2046 # at gives x and y, two words
    xdotool mousemove $(at 400 300) click 1
    sleep 3
    local driver=0
    case $state in
        scroll)
            # shellcheck disable=SC2046
            xdotool mousemove $(at 156 144) click 1 mousemove $(at 400 300)
            sleep 2.5
            xdotool keydown Down
            ;;
        switch)
            # shellcheck disable=SC2046
            (for _ in $(seq $((seconds + 5))); do
                xdotool mousemove $(at 156 85) click 1 mousemove $(at 400 300); sleep 1.7
                xdotool mousemove $(at 156 105) click 1 mousemove $(at 400 300); sleep 1.7
            done) &
            driver=$!
            pids+=("$driver")
            sleep 1
            ;;
    esac
    local start x_start
    start=$(ticks $pid) x_start=$(ticks $xvfb)
    sleep "$seconds"
    local used=$(($(ticks $pid) - start))
    [ $with_x = 1 ] && used=$((used + $(ticks $xvfb) - x_start))
    [ $driver != 0 ] && kill $driver 2>/dev/null
    [ "$state" = scroll ] && xdotool keyup Down
    kill $pid $wm $xvfb 2>/dev/null || true
    wait $pid $wm $xvfb 2>/dev/null || true
    awk -v t="$used" -v s="$seconds" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f\n", 100 * t / (s * hz) }'
}

for _ in $(seq "$rounds"); do
    for i in "${!programs[@]}"; do
        measure "${programs[$i]}" >>"$work/figures-$i"
    done
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
first=$(median "$work/figures-0")
for i in "${!programs[@]}"; do
    m=$(median "$work/figures-$i")
    printf '%s  %s %s: %s %% of a core (rounds: %s), %sx the first\n' "${programs[$i]}" "$size" "$state" "$m" \
        "$(tr '\n' ' ' <"$work/figures-$i" | sed 's/ $//')" "$(awk -v a="$m" -v b="$first" 'BEGIN { printf "%.2f", a / b }')"
done
