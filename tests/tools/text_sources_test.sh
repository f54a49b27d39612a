#!/usr/bin/env bash
# Every tool reads its text alike: a byte order mark at the start is skipped, so the output is the same as
# without it; a lone CR is named as such at its line; a NUL or another control character shows in the message
# as its code, and the message goes on past it.
# usage: text_sources_test.sh PAGEC FONTC XMC SOURCE_DIR
set -u
pagec=$1 fontc=$2 xmc=$3 source=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cp -r "$source/tests/tools/pagec/issue" "$work/issue"
page=$work/issue/pages/03-overview.txt
cp "$source/assets/font/font.txt" "$work/font.txt"
printf 'title First Light\ncomposer Nobody\nspeed 6\nbpm 125\nchannels 2\ninstrument lead type=pulse rate=8000 base=C-5 vol=30\npattern a 16\n    seq 1 lead : C-5 E-5 G-5 r\nend\norder a\n' >"$work/song.song"

# Each tool: NAME, the source it reads, the command with @ for the source and OUT for its output, the line a
# NUL spoils, and what its message then must hold.
tools=(
    "pagec|$page|$pagec $work/issue OUT $work/name.txt|2|character U+0000 (a control character) is not in code page 437"
    "fontc|$work/font.txt|$fontc @ OUT|11|'U+0000' is not a level; levels are"
    "xmc|$work/song.song|$xmc @ OUT|4|unknown keyword 'bU+0000m'"
)
for entry in "${tools[@]}"; do
    IFS='|' read -r name file command line message <<<"$entry"
    run() { # run OUT: the command on the file as it is now, its messages in $work/err.
        local words
        read -r -a words <<<"${command//@/$file}"
        "${words[@]//OUT/$1}" 2>"$work/err" >/dev/null
    }
    cp "$file" "$work/clean"
    run "$work/plain.out" || { fail "$name: the clean source: $(cat "$work/err")"; continue; }

    { printf '\xEF\xBB\xBF'; cat "$work/clean"; } >"$file"
    if ! run "$work/marked.out"; then
        fail "$name: a byte order mark: $(cat "$work/err")"
    elif ! cmp -s "$work/plain.out" "$work/marked.out"; then
        fail "$name: a byte order mark changed the output"
    fi

    # Line 3's LF a CR alone, as an old editor writes them.
    awk -v n=3 'NR == n { printf "%s\r", $0; next } { print }' "$work/clean" >"$file"
    run "$work/cr.out" && fail "$name: a lone CR was taken"
    grep -qF "$file:3: a lone CR (carriage return)" "$work/err" || fail "$name: a lone CR is not named: $(head -c 300 "$work/err")"

    # A NUL before a page's line, for a pixel of the font, in the song's word "bpm".
    case $name in
    pagec) sed "${line}s/^/\x00/" "$work/clean" >"$file" ;;
    fontc) sed "${line}s/^./\x00/" "$work/clean" >"$file" ;;
    xmc) sed "${line}s/^bpm/b\x00m/" "$work/clean" >"$file" ;;
    esac
    run "$work/nul.out" && fail "$name: a NUL was taken"
    if ! grep -qF "$file:" "$work/err" || ! grep -qF -- "$message" "$work/err"; then
        fail "$name: the message about a NUL: $(od -c "$work/err" | head -n 5)"
    fi
    [ "$(tr -d '\000-\011\013-\037\177' <"$work/err" | wc -c)" = "$(wc -c <"$work/err")" ] ||
        fail "$name: a control character reached the message"
    cp "$work/clean" "$file"
done
[ $failures = 0 ] && echo "PASS: a byte order mark skipped, a lone CR named, a NUL shown, in every tool"
exit $failures
