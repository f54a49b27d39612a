#!/usr/bin/env bash
# From exec to the first picture sent to the display, and the resident memory and threads once it runs.
# usage: bench/startup.sh FIRST_PRESENT_SO SIZE ROUNDS PROGRAM [PROGRAM...]
#   FIRST_PRESENT_SO  the library built from bench/present_probe.cpp, which notes the first picture's time
#   SIZE              the virtual display, WIDTHxHEIGHT, with a window manager
# Prints each program's medians over the rounds.
set -eu
shim=$1 size=$2 rounds=$3
shift 3
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 300); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for program in "$@"; do
    : >"$work/ms" ; : >"$work/rss"; : >"$work/threads"
    for _ in $(seq "$rounds"); do
        rm -f "$work/first"
        FIRST_PRESENT_FILE="$work/first" LD_PRELOAD="$shim" SDL_AUDIODRIVER=dummy \
            sh -c 'date +%s%N >"$0"; exec "$1"' "$work/start" "$program" &
        pid=$!
        for _ in $(seq 100); do [ -s "$work/first" ] && break; sleep 0.05; done
        sleep 1.5
        awk -v s="$(cat "$work/start")" -v f="$(cat "$work/first")" 'BEGIN { printf "%.0f\n", (f - s) / 1e6 }' >>"$work/ms"
        awk '/^VmRSS/ { printf "%.1f\n", $2 / 1024 }' "/proc/$pid/status" >>"$work/rss"
        awk '/^Threads/ { print $2 }' "/proc/$pid/status" >>"$work/threads"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    done
    printf '%s  %s: first picture after %s ms, %s MB resident, %s threads (medians of %s)\n' "$program" "$size" \
        "$(median <"$work/ms")" "$(median <"$work/rss")" "$(median <"$work/threads")" "$rounds"
done
