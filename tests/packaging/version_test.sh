#!/usr/bin/env bash
# The version follows the issue's month, takes its patch from the newest changelog entry of that month, and
# a bad changelog stops the configure at its line.
# usage: version_test.sh CMAKE
set -u
cmake=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# entry VERSION DAY ITEM...: a changelog entry, dated DAY (as "Tue, 01 Dec 2026").
entry() {
    local version=$1 day=$2
    shift 2
    printf 'vornalis (%s) unstable; urgency=medium\n\n' "$version"
    printf '  * %s\n' "$@"
    printf '\n -- VORNALIS editors <editors@vornalis.example>  %s 00:00:00 +0000\n\n' "$day"
}
# release VERSION DATE ITEM...: what print_version.cmake shows of one AppStream release.
release() {
    local version=$1 date=$2
    shift 2
    printf '    <release version="%s" date="%s">\n      <description>\n' "$version" "$date"
    printf '        <p>%s</p>\n' "$@"
    printf '      </description>\n    </release>\n'
}

# check NAME MONTH CHANGELOG EXPECTED: EXPECTED is what print_version.cmake prints, or "error: TEXT" for a
# configure that must stop with TEXT in its message. MONTH is the month, or the whole month line.
check() {
    local name=$1 month=$2 changelog=$3 expected=$4 got
    [[ $month == *month* ]] || month="month $month"
    printf '# an issue\n%s\n' "$month" >"$work/issue.txt"
    printf '%s' "$changelog" >"$work/changelog"
    got=$("$cmake" -DVORNALIS_ISSUE_FILE="$work/issue.txt" -DVORNALIS_CHANGELOG_FILE="$work/changelog" \
        -P "$here/print_version.cmake" 2>&1)
    local status=$?
    if [ "${expected#error: }" != "$expected" ]; then
        # CMake wraps its messages.
        if [ $status = 0 ] || ! tr -s "[:space:]" " " <<<"$got" | grep -qF -- "${expected#error: }"; then
            echo "FAIL: $name: expected an error naming '${expected#error: }', got (status $status): $got"
            failures=$((failures + 1))
        fi
    elif [ $status != 0 ] || [ "$got" != "$expected" ]; then
        echo "FAIL: $name: expected"; echo "$expected"; echo "got (status $status):"; echo "$got"
        failures=$((failures + 1))
    fi
}

december=$(entry 2026.12.0 "Tue, 01 Dec 2026" "The December 2026 issue.")
check "a listed issue" 2026-12 "$december" \
    "2026.12.0 2026-12-01
$(release 2026.12.0 2026-12-01 "The December 2026 issue.")"
check "a rebuild, its items in order, ; [ ] & < > as written" 2026-12 \
    "$(entry 2026.12.1 "Tue, 15 Dec 2026" "Rebuilt for a new SDL; [again]." "Fish & <chips>.")
$december" \
    "2026.12.1 2026-12-15
$(release 2026.12.1 2026-12-15 "Rebuilt for a new SDL; [again]." "Fish &amp; &lt;chips&gt;.")
$(release 2026.12.0 2026-12-01 "The December 2026 issue.")"
check "an item over two lines" 2026-12 "vornalis (2026.12.0) unstable; urgency=medium

  * The December
    2026 issue.

 -- VORNALIS editors <editors@vornalis.example>  Tue, 01 Dec 2026 00:00:00 +0000
" "2026.12.0 2026-12-01
$(release 2026.12.0 2026-12-01 "The December 2026 issue.")"
check "a new issue without its entry" 2027-01 "$december" \
    "2027.1.0 2027-01-01
$(release 2027.1.0 2027-01-01 "The January 2027 issue.")
$(release 2026.12.0 2026-12-01 "The December 2026 issue.")"
check "an empty changelog" 2027-10 '' \
    "2027.10.0 2027-10-01
$(release 2027.10.0 2027-10-01 "The October 2027 issue.")"
check "an entry after the issue" 2026-12 "$(entry 2027.1.0 "Sat, 02 Jan 2027" "Next.")
$december" 'error: changelog:1: 2027.1.0 is later than the issue'
check "oldest first" 2026-12 "$(entry 2026.11.0 "Sun, 01 Nov 2026" "November.")
$december" 'error: changelog:6: 2026.12.0 is not older than the entry above'
check "a month with a leading zero" 2027-01 "$(entry 2027.01.0 "Fri, 01 Jan 2027" "January.")" \
    "error: changelog:1: not an entry's first line"
check "a wrong day of the week" 2026-12 "$(entry 2026.12.0 "Mon, 01 Dec 2026" "December.")" \
    'error: changelog:5: 01 Dec 2026 is a Tue, not a Mon'
check "no items" 2026-12 "vornalis (2026.12.0) unstable; urgency=medium

 -- VORNALIS editors <editors@vornalis.example>  Tue, 01 Dec 2026 00:00:00 +0000
" 'error: changelog:3: an entry ends with its items and a real date'
check "no trailer" 2026-12 "vornalis (2026.12.0) unstable; urgency=medium

  * December.
" 'error: the entry of 2026.12.0 has no trailer line'
check "a stray line" 2026-12 "$december
Some notes." "error: changelog:6: not an entry's first line"
check "no month line" 2026-12x '' "error: no line 'month YYYY-MM'"
check "an indented month line, as the issue compiler reads it" "  month 2026-12  " '' \
    "2026.12.0 2026-12-01
$(release 2026.12.0 2026-12-01 "The December 2026 issue.")"

[ $failures = 0 ] || exit 1
echo "PASS: version cases"
