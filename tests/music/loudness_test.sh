#!/usr/bin/env bash
# The build's loudness measurement: gains that bring the modules to one loudness, a warning where a module's
# own name is not its tunes.txt title, and a stop with the source's and the module's names where libxmp cannot
# load a module.
set -u
loudness=$1 first=$2 second=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '1 | Not Its Name | Someone\n2 | Other | Someone\n' >"$work/tunes.txt"
"$loudness" "$work/tunes.txt" "$work/gains.cpp" "$work/gains.txt" one.xm "$first" two.xm "$second" \
    >"$work/out" 2>"$work/err" || fail "two modules: exit $?: $(cat "$work/err")"
grep -q "^one.xm: warning: the module is named '.*'; the status window shows 'Not Its Name'" "$work/err" ||
    fail "no warning of the name: $(cat "$work/err")"
[ "$(wc -l <"$work/gains.txt")" = 2 ] || fail "a gain a line: $(cat "$work/gains.txt")"
grep -q '^const double TuneGainTable\[\] = {1.0, [0-9.]*, [0-9.]*};$' "$work/gains.cpp" || fail "$(cat "$work/gains.cpp")"
grep -q '^tune 2: .* LUFS, true peak .* dBTP, played at ' "$work/out" || fail "$(cat "$work/out")"

for _ in $(seq 200); do echo 'not a module at all'; done >"$work/noise.xm"
if "$loudness" "$work/tunes.txt" "$work/gains.cpp" "$work/gains.txt" bad.xm "$work/noise.xm" 2>"$work/err"; then
    fail "a module libxmp cannot load was taken"
fi
grep -q "^bad.xm: its module $work/noise.xm: libxmp cannot load it$" "$work/err" || fail "$(cat "$work/err")"
echo "loudness: $(tr '\n' ' ' <"$work/out")"
