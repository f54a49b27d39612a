#!/usr/bin/env bash
# Every input and output of every tool and editor's program, handed every kind of path an editor's slip or a
# hostile checkout makes: a FIFO, /dev/zero, /dev/full, a folder, a loop of links, an unreadable file, an
# oversized one (sparse, past every bound), one within its bound but all line ends, an empty one. Each must
# end at once with status 1 or 2 and a line that names the path, or, where the path is fine to write over or
# to read, succeed. What each run took is measured here, with GNU time, and printed: wall time and resident
# memory, which must stay under 100 MB.
# usage: hostile_paths_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(realpath "$1") source=$(realpath "$2")
pagec=$build/tools/pagec/pagec fontc=$build/tools/fontc/fontc xmc=$build/tools/xmc/xmc paint=$build/tools/paint/paint
embed=$build/tools/embed/embed loudness=$build/tools/loudness/loudness preview=$build/vornalis-preview export=$build/vornalis-export
proof=$build/editor/proof-index glyphsheet=$build/editor/glyphsheet
work=$(mktemp -d)
trap 'chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v /usr/bin/time >/dev/null || fail "GNU time is not installed (tools/install-deps test installs it)"
MaxResidentKb=102400
# Past every kind's bound (the largest, a generated file's, is 16 MiB), and sparse: it takes no room.
Oversized=64M

# The good inputs every case starts from: a small issue, the font, a tiny song and its module, what paint and
# the proof index read, a script.
good=$work/good
mkdir -p "$good/previews" "$good/icons" "$good/export"
cp -r "$source/tests/tools/pagec/issue" "$good/issue"
cp "$source/assets/font/font.txt" "$good/font.txt"
cp "$good/issue/page-names.txt" "$good/names.txt"
printf 'title First Light\ncomposer Nobody\nspeed 6\nbpm 125\nchannels 2\ninstrument lead type=pulse rate=8000 base=C-5 vol=30\npattern a 16\n    seq 1 lead : C-5 E-5 G-5 r\nend\norder a\n' >"$good/song.song"
printf '1 press\n2 release\n' >"$good/script.txt"
(cd "$good" && "$xmc" song.song tune.xm && "$fontc" font.txt font.bin && cp font.bin input.bin &&
    "$pagec" issue out.cpp issue-name.txt && "$pagec" --check issue diagnostics.txt) ||
    fail "the good inputs do not build"
rm -f "$good/out.cpp"

# Where an unreadable file means anything: root reads every file, so as root the case runs as nobody.
as_reader=()
if [ "$(id -u)" = 0 ]; then
    if command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
        as_reader=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        echo "note: running as root; the unreadable cases run as nobody (uid 65534), for whom mode 000 is unreadable"
    else
        echo "SKIPPED (visibly): the unreadable cases; as root without setpriv every file is readable"
    fi
fi

# The slots: NAME, what the path is (in: a text file read; bin: a file read as bytes; out: a file written; dir: a
# folder written into), the path in the case's folder, the command with @ for it, and what an empty file there
# comes to.
slots=(
    "pagec-issue|in|issue/issue.txt|$pagec --depfile out.d issue out.cpp name.txt|error"
    "pagec-rules|in|issue/rules.txt|$pagec --depfile out.d issue out.cpp name.txt|error"
    "pagec-ledger|in|issue/ledger.txt|$pagec --depfile out.d issue out.cpp name.txt|error"
    "pagec-tunes|in|issue/tunes.txt|$pagec --depfile out.d issue out.cpp name.txt|error"
    "pagec-page-names|in|issue/page-names.txt|$pagec --depfile out.d issue out.cpp name.txt|error"
    "pagec-ticker|in|issue/ticker.txt|$pagec --depfile out.d issue out.cpp name.txt|error"
    "pagec-page|in|issue/pages/03-overview.txt|$pagec --depfile out.d issue out.cpp name.txt|error"
    "pagec-tables|out|out.cpp|$pagec --depfile out.d issue @ name.txt|ok"
    "pagec-month|out|name.txt|$pagec --depfile out.d issue out.cpp @|ok"
    "pagec-depfile|out|out.d|$pagec --depfile @ issue out.cpp name.txt|ok"
    "pagec-check|out|report.txt|$pagec --check issue @|ok"
    "fontc-source|in|font.txt|$fontc @ strip.bin|error"
    "fontc-strip|out|strip.bin|$fontc font.txt @|ok"
    "xmc-song|in|song.song|$xmc @ out.xm|error"
    "xmc-module|bin|tune.xm|$xmc @ out.xm|error"
    "xmc-out|out|out.xm|$xmc song.song @|ok"
    "loudness-names|in|issue/tunes.txt|$loudness @ gains.cpp gains.txt song.song tune.xm|ok"
    "loudness-module|bin|tune.xm|$loudness issue/tunes.txt gains.cpp gains.txt song.song @|error"
    "loudness-table|out|gains.cpp|$loudness issue/tunes.txt @ gains.txt song.song tune.xm|ok"
    "loudness-lines|out|gains.txt|$loudness issue/tunes.txt gains.cpp @ song.song tune.xm|ok"
    "paint-strip|bin|font.bin|$paint bg.bmp splash.bmp @ names.txt issue-name.txt|error"
    "paint-names|in|names.txt|$paint bg.bmp splash.bmp font.bin @ issue-name.txt|error"
    "paint-month|in|issue-name.txt|$paint bg.bmp splash.bmp font.bin names.txt @|error"
    "paint-background|out|bg.bmp|$paint @ splash.bmp font.bin names.txt issue-name.txt|ok"
    "paint-splash|out|splash.bmp|$paint bg.bmp @ font.bin names.txt issue-name.txt|ok"
    "paint-previews|dir|previews|$paint bg.bmp splash.bmp font.bin names.txt issue-name.txt @|error"
    "paint-icons|dir|icons|$paint --icons @|error"
    "embed-input|bin|input.bin|$embed @ out.cpp Bytes|ok"
    "embed-out|out|out.cpp|$embed input.bin @ Bytes|ok"
    "preview-script|in|script.txt|$preview --frame 5 --script @ out.png|ok"
    "preview-out|out|out.png|$preview --frame 5 --script script.txt @|ok"
    "export-folder|dir|export|$export @|error"
    "proof-report|in|diagnostics.txt|$proof @ index.html|ok"
    "proof-out|out|index.html|$proof diagnostics.txt @|ok"
    "glyphsheet-out|out|sheet.png|$glyphsheet @|ok"
)
kinds=(fifo dev-zero dev-full folder link-loop unreadable oversized line-ends empty)

# expected SLOT_TYPE KIND EMPTY: ok, error, or - where the kind means nothing for the slot.
expected() {
    case $1:$2 in
    in:empty | bin:empty | out:empty) echo "$3" ;;
    bin:line-ends) echo - ;;
    in:* | bin:*) echo error ;;
    out:unreadable | out:oversized | out:line-ends) echo ok ;;
    out:*) echo error ;;
    dir:folder) echo ok ;;
    dir:line-ends) echo - ;;
    dir:*) echo error ;;
    esac
}

# make KIND PATH: puts that kind of path where the good file or folder was.
make_path() {
    local kind=$1 path=$2
    rm -rf "$path"
    case $kind in
    fifo) mkfifo "$path" ;;
    dev-zero) ln -s /dev/zero "$path" ;;
    dev-full) ln -s /dev/full "$path" ;;
    folder) mkdir "$path" ;;
    link-loop) ln -s "${path##*/}" "$path" ;;
    unreadable)
        if [ -e "$good/$at" ]; then cp -r "$good/$at" "$path"; else echo old >"$path"; fi
        chmod 000 "$path"
        ;;
    oversized) truncate -s "$Oversized" "$path" ;;
    line-ends)
        local bytes
        bytes=$(bound_of "$path")
        head -c "$bytes" /dev/zero | tr '\0' '\n' >"$path"
        ;;
    empty) : >"$path" ;;
    esac
}

# The byte bound of what the path holds, as common/input_file.h has it, so that the file of line ends is
# within it and only its lines are too many.
bound_of() {
    case ${1##*/} in
    ledger.txt) echo $((8 << 20)) ;;
    song.song | tune.xm | script.txt) echo $((4 << 20)) ;;
    font.bin | input.bin | issue-name.txt | diagnostics.txt) echo $((16 << 20)) ;;
    *) echo $((1 << 20)) ;;
    esac
}

failures=0 count=0
printf '%-18s %-10s %-6s %6s %8s  %s\n' slot kind status seconds "rss KB" "first line"
for slot in "${slots[@]}"; do
    IFS='|' read -r name type at command empty <<<"$slot"
    for kind in "${kinds[@]}"; do
        want=$(expected "$type" "$kind" "$empty")
        [ "$want" = - ] && continue
        runner=()
        if [ "$kind" = unreadable ] && [ "$(id -u)" = 0 ]; then
            [ ${#as_reader[@]} -eq 0 ] && continue
            runner=("${as_reader[@]}")
        fi
        case_dir=$work/case
        rm -rf "$case_dir"
        cp -r "$good" "$case_dir"
        chmod -R a+rwX "$case_dir"
        path=$case_dir/$at
        shown=$at
        # A device handed on the command line is named as given.
        if [ "${at%/*}" = "$at" ]; then
            case $kind in dev-zero) shown=/dev/zero ;; dev-full) shown=/dev/full ;; esac
        fi
        make_path "$kind" "$path"
        [ "$shown" != "$at" ] && rm -f "$path"
        read -r -a words <<<"${command//@/$shown}"
        # time waits for timeout, which waits for the tool: the memory is the tool's.
        (cd "$case_dir" && /usr/bin/time -f '%e %M' -o "$work/time" timeout 20 "${runner[@]}" "${words[@]}" \
            >"$work/out" 2>"$work/err" </dev/null)
        status=$?
        read -r seconds rss < <(tail -n 1 "$work/time")
        first=$(head -n 1 "$work/err")
        printf '%-18s %-10s %-6s %6s %8s  %s\n' "$name" "$kind" "$status" "$seconds" "$rss" "${first:0:100}"
        count=$((count + 1))
        problem=
        if [ "$status" = 124 ]; then
            problem="did not end within 20 s"
        elif [ "$status" -gt 2 ]; then
            problem="ended with status $status: $(tail -n 3 "$work/err")"
        elif [ "$want" = ok ] && [ "$status" != 0 ]; then
            problem="failed where it should work: $(head -n 3 "$work/err")"
        elif [ "$want" = error ] && [ "$status" = 0 ]; then
            problem="succeeded"
        elif [ "$want" = error ] && ! grep -qF -- "$shown" "$work/err"; then
            problem="no message names $shown: $(head -n 3 "$work/err")"
        elif [ "$rss" -gt $MaxResidentKb ]; then
            problem="took $rss KB resident"
        fi
        if [ "$want" = error ] && [ -z "$problem" ]; then
            case $type:$kind in
            in:fifo | in:dev-* | in:folder | in:link-loop | bin:fifo | bin:dev-* | bin:folder | bin:link-loop | \
                out:fifo | out:dev-* | out:folder | out:link-loop)
                grep -qF -- "$shown: " "$work/err" && grep -q 'not a regular file' "$work/err" ||
                    problem="not named as no regular file: $(head -n 2 "$work/err")" ;;
            in:oversized | bin:oversized) grep -q "bytes, over the bound of" "$work/err" || problem="not named oversized" ;;
            in:line-ends) grep -q "lines, over the bound for" "$work/err" || problem="not named too many lines" ;;
            in:unreadable | bin:unreadable) grep -q "cannot be read: Permission denied" "$work/err" || problem="not named unreadable" ;;
            esac
        fi
        if [ -n "$problem" ]; then
            echo "FAIL: $name, $kind: $problem"
            failures=$((failures + 1))
        fi
    done
done
[ $failures = 0 ] || exit 1
echo "PASS: $count runs: every path refused by name or taken, none past $MaxResidentKb KB"
