#!/usr/bin/env bash
# The listening tool: plays a tune through the program's player with one line of progress, needs no
# display, and on Ctrl+C fades out and ends with status 0.
set -u
listen=$1 tune=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
    "$listen" "$tune" >"$work/out" 2>/dev/null &
pid=$!
# A second of sound and some progress, then Ctrl+C.
for _ in $(seq 300); do
    [ "$(stat -c %s "$work/sound.raw" 2>/dev/null || echo 0)" -gt 176400 ] && grep -q row "$work/out" && break
    sleep 0.05
done
kill -INT $pid
wait $pid
status=$?
[ $status = 0 ] || fail "status $status after Ctrl+C"

progress=$(tr '\r' '\n' <"$work/out" | grep -cE '^.+  [0-9]+:[0-9]{2} / [0-9]+:[0-9]{2}  order +[0-9]+/[0-9]+  pattern +[0-9]+  row +[0-9]+  pass [0-9]+')
[ "$progress" -gt 0 ] || fail "no progress line: $(head -c 200 "$work/out")"
[ "$(wc -l <"$work/out")" = 1 ] || fail "the progress took more than one line"
# The sound faded out: its last frames are silence, and before them it was playing.
tail -c 4000 "$work/sound.raw" | od -An -v -tx1 | tr -d ' \n' | grep -q '[1-9a-f]' && fail "still sounding at the end"
head -c 176400 "$work/sound.raw" | od -An -v -tx1 | tr -d ' \n' | grep -q '[1-9a-f]' || fail "nothing was played"
echo "listen: $progress progress updates, $(stat -c %s "$work/sound.raw") bytes of sound"
