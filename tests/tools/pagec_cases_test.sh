#!/usr/bin/env bash
# The issue compiler on small hostile or careless issues: each case in CASES is a folder whose issue/ holds
# the files it puts over the clean issue in BASE, and whose expect file says what must come of it:
#   args A B      more arguments before ISSUE_DIR (--draft)
#   remove FILE   a file of the issue to take away first
#   rename A B    a file of the issue to rename first (names no file in the repository should carry)
#   status N      pagec's exit status
#   err TEXT      a line pagec prints must hold TEXT (file names are issue/...)
#   noerr TEXT    no line pagec prints may hold TEXT
#   quiet         pagec prints nothing
#   out TEXT      the generated tables must hold TEXT, as C source (bytes above 127 as octal escapes)
#   noout TEXT    the generated tables must not hold TEXT
#   name TEXT     the month it names for the splash
# The day of the build is 2026-12-21 for every case.
# usage: pagec_cases_test.sh PAGEC CASES BASE [CASE...]
set -u
pagec=$(realpath "$1") cases=$(realpath "$2") base=$(realpath "$3")
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1797811200 # 2026-12-21 00:00 UTC
failed=0

run_case() {
    local case=$1 name=${1##*/} problems=()
    rm -rf "$work/issue" "$work/out.cpp" "$work/name.txt"
    cp -r "$base" "$work/issue"
    [ -d "$case/issue" ] && cp -r "$case/issue/." "$work/issue/"
    local args=() line keyword text
    while IFS= read -r line || [ -n "$line" ]; do
        keyword=${line%% *} text=${line#* }
        case $keyword in
        args) read -r -a args <<<"$text" ;;
        remove) rm -f "$work/issue/$text" ;;
        rename) mv "$work/issue/${text%% *}" "$work/issue/${text#* }" ;;
        esac
    done <"$case/expect"
    (cd "$work" && "$pagec" "${args[@]}" issue out.cpp name.txt >stdout 2>err)
    local actual=$?
    while IFS= read -r line || [ -n "$line" ]; do
        keyword=${line%% *} text=${line#* }
        case $keyword in
        status) [ "$actual" = "$text" ] || problems+=("exit status $actual, not $text") ;;
        err) grep -qF -- "$text" "$work/err" || problems+=("no line holds: $text") ;;
        noerr) grep -qF -- "$text" "$work/err" && problems+=("a line holds: $text") ;;
        quiet) [ -s "$work/err" ] && problems+=("it printed something") ;;
        out) grep -qF -- "$text" "$work/out.cpp" 2>/dev/null || problems+=("the tables lack: $text") ;;
        noout) grep -qF -- "$text" "$work/out.cpp" 2>/dev/null && problems+=("the tables hold: $text") ;;
        name) [ "$(cat "$work/name.txt" 2>/dev/null)" = "$text" ] || problems+=("the month is '$(cat "$work/name.txt" 2>/dev/null)', not '$text'") ;;
        esac
    done <"$case/expect"
    if [ ${#problems[@]} -ne 0 ]; then
        failed=1
        echo "FAIL: $name"
        printf '    %s\n' "${problems[@]}"
        sed 's/^/    pagec: /' "$work/err"
    fi
}

[ -s "$base/issue.txt" ] || { echo "FAIL: no clean issue in $base"; exit 1; }
(cd "$work" && cp -r "$base" issue && "$pagec" issue out.cpp name.txt 2>err) || { echo "FAIL: the clean issue: $(cat "$work/err")"; exit 1; }
[ -s "$work/err" ] && { echo "FAIL: the clean issue has warnings: $(cat "$work/err")"; exit 1; }
[ $# -eq 0 ] && set -- "$cases"/*/
count=0
for case in "$@"; do
    case=${case%/}
    [ -f "$case/expect" ] || case=$cases/$case
    run_case "$case"
    count=$((count + 1))
done
[ $failed = 0 ] && echo "PASS: $count cases"
exit $failed
