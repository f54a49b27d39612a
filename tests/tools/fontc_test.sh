#!/usr/bin/env bash
# The font compiler accepts the real source and rejects broken copies of it with file:line and a reason.
# usage: fontc_test.sh FONTC FONT.txt
set -u
fontc=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

"$fontc" "$source" "$work/strip.bin" || { echo "FAIL: the real font source does not compile"; exit 1; }
[ "$(stat -c %s "$work/strip.bin")" = 24576 ] || { echo "FAIL: the strip is not 24576 bytes"; exit 1; }

line_of() { grep -n -m 1 "^code $1\( \|$\)" "$source" | cut -d: -f1; }

# expect NAME LINE MESSAGE-PART: the broken copy in $work/bad.txt fails at LINE with MESSAGE-PART.
expect() {
    local out status
    out=$("$fontc" "$work/bad.txt" "$work/bad.bin" 2>&1)
    status=$?
    if [ $status = 0 ] || [[ "$out" != "$work/bad.txt:$2: "*"$3"* ]]; then
        echo "FAIL: $1: status $status, said: $out"
        failures=$((failures + 1))
    fi
}

row=$(($(line_of 65) + 3))
sed "${row}s/^.//" "$source" >"$work/bad.txt"
expect "a row one pixel short" $row "a cell is 9 wide"

sed "${row}s/^./9/" "$source" >"$work/bad.txt"
expect "a level outside 0..7" $row "'9' is not a level"

sed "$(($(line_of 66) + 5))d" "$source" >"$work/bad.txt"
expect "a glyph with 11 rows" $(($(line_of 66) + 12)) "glyph 66 has 11 rows"

first=$(line_of 100)
sed "${first},$((first + 12))d" "$source" >"$work/bad.txt"
expect "a missing glyph" $(($(line_of 101) - 13)) "glyph 100 is missing"

sed "$(line_of 255),\$d" "$source" >"$work/bad.txt"
expect "the last glyph missing" $(($(line_of 255) - 1)) "glyphs 255 to 255 are missing"

sed "$(line_of 70)s/code 70/code 7O/" "$source" >"$work/bad.txt"
expect "a code that is not a number" "$(line_of 70)" "a glyph's code is a number from 32 to 255"

head -n $(($(line_of 32) + 4)) "$source" >"$work/bad.txt"
expect "a source that ends inside a glyph" $(($(line_of 32) + 4)) "glyph 32 has 4 rows"

: >"$work/bad.txt"
expect "an empty source" 1 "glyphs 32 to 255 are missing"

out=$("$fontc" "$work" "$work/bad.bin" 2>&1)
status=$?
if [ $status = 0 ] || [ "$out" != "$work: not a regular file (a folder)" ] || [ -e "$work/bad.bin" ]; then
    echo "FAIL: a folder for a source: status $status, said: $out"
    failures=$((failures + 1))
fi

[ $failures = 0 ] && echo "PASS: fontc rejects every broken source"
exit $failures
