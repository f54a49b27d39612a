#!/usr/bin/env bash
# The version follows the issue's month, takes its patch from the newest release of that month, and a bad
# release list stops the configure at its line.
# usage: version_test.sh CMAKE
set -u
cmake=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME MONTH RELEASES EXPECTED: RELEASES is the releases file's text (\n between lines), EXPECTED what
# print_version.cmake prints, or "error: TEXT" for a configure that must stop with TEXT in its message.
check() {
    local name=$1 month=$2 releases=$3 expected=$4 got
    printf '# an issue\nmonth %s\n' "$month" >"$work/issue.txt"
    printf '%b' "$releases" >"$work/releases.txt"
    got=$("$cmake" -DVORNALIS_ISSUE_FILE="$work/issue.txt" -DVORNALIS_RELEASES_FILE="$work/releases.txt" \
        -P "$here/print_version.cmake" 2>&1)
    local status=$?
    if [ "${expected#error: }" != "$expected" ]; then
        # CMake wraps its messages.
        if [ $status = 0 ] || ! tr -s "[:space:]" " " <<<"$got" | grep -qF -- "${expected#error: }"; then
            echo "FAIL: $name: expected an error naming '${expected#error: }', got (status $status): $got"
            failures=$((failures + 1))
        fi
    elif [ $status != 0 ] || [ "$got" != "$(printf '%b' "$expected")" ]; then
        echo "FAIL: $name: expected"; printf '%b\n' "$expected"; echo "got (status $status):"; echo "$got"
        failures=$((failures + 1))
    fi
}

check "a listed issue" 2026-12 '# comment\n\n2026.12.0 2026-12-01\n' \
    '2026.12.0 2026-12-01\n2026.12.0|2026-12-01|The December 2026 issue.'
check "a rebuild, with its note" 2026-12 '2026.12.1 2026-12-15 Rebuilt for a new SDL.\n2026.12.0 2026-12-01\n' \
    '2026.12.1 2026-12-15\n2026.12.1|2026-12-15|Rebuilt for a new SDL.\n2026.12.0|2026-12-01|The December 2026 issue.'
check "a new issue not listed yet" 2027-01 '2026.12.0 2026-12-01\n' \
    '2027.1.0 2027-01-01\n2027.1.0|2027-01-01|The January 2027 issue.\n2026.12.0|2026-12-01|The December 2026 issue.'
check "an empty list" 2027-10 '' '2027.10.0 2027-10-01\n2027.10.0|2027-10-01|The October 2027 issue.'
check "a release after the issue" 2026-12 '2027.1.0 2027-01-02\n2026.12.0 2026-12-01\n' \
    'error: releases.txt:1: 2027.1.0 is later than the issue'
check "oldest first" 2026-12 '2026.11.0 2026-11-01\n2026.12.0 2026-12-01\n' \
    'error: releases.txt:2: 2026.12.0 is not older than the line above'
check "a month with a leading zero" 2027-01 '2027.01.0 2027-01-01\n' 'error: releases.txt:1:'
check "no date" 2026-12 '2026.12.0\n' 'error: releases.txt:1:'
check "no month line" 2026-12x '' "error: no line 'month YYYY-MM'"

[ $failures = 0 ] || exit 1
echo "PASS: version cases"
