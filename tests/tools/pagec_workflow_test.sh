#!/usr/bin/env bash
# The issue compiler as an editor's workflow meets it, on the small clean issue ISSUE: outputs rewritten only
# when their content changes (and embed's likewise), a draft that lets failed checks through, the summary a
# failed build ends with, and --new-issue, which moves the month and number on and lists what needs new words.
# usage: pagec_workflow_test.sh PAGEC EMBED ISSUE
set -u
pagec=$(realpath "$1") embed=$(realpath "$2") issue=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SOURCE_DATE_EPOCH=1797811200 # 2026-12-21
cd "$work" || exit 1
cp -r "$issue" issue
old='2001-01-01 00:00'
stamp() { stat -c %Y "$1"; }
oldStamp=$(date -d "$old" +%s)

# Outputs are left alone while they would not change.
"$pagec" issue out.cpp name.txt || fail "the clean issue does not compile"
touch -d "$old" out.cpp name.txt
"$pagec" issue out.cpp name.txt || fail "a second run failed"
[ "$(stamp out.cpp)" = "$oldStamp" ] || fail "the tables were rewritten though nothing changed"
[ "$(stamp name.txt)" = "$oldStamp" ] || fail "the month was rewritten though nothing changed"
sed -i 's/Page 3\./Page three./' issue/pages/03-overview.txt
"$pagec" issue out.cpp name.txt || fail "a one-word edit does not compile"
[ "$(stamp out.cpp)" != "$oldStamp" ] || fail "a page edit left the tables as they were"
grep -qF '" Page three.",' out.cpp || fail "the tables lack the edit"
[ "$(stamp name.txt)" = "$oldStamp" ] || fail "a page edit rewrote the month, which repaints both pictures"

printf 'some bytes\n' >input.bin
"$embed" input.bin embedded.cpp Bytes || fail "embed failed"
touch -d "$old" embedded.cpp
touch input.bin
"$embed" input.bin embedded.cpp Bytes || fail "embed failed again"
[ "$(stamp embedded.cpp)" = "$oldStamp" ] || fail "embed rewrote a source that did not change"
printf 'other bytes\n' >input.bin
{ "$embed" input.bin embedded.cpp Bytes && [ "$(stamp embedded.cpp)" != "$oldStamp" ]; } || fail "embed kept a stale source"

# A draft lets failed checks through; the normal build and --check stop on them.
sed -i 's/^@monthly-chart$/@monthly-chart\n@check month Beta | position 1/' issue/pages/02-monthly-chart.txt
"$pagec" issue out.cpp name.txt 2>err && fail "a failed check did not stop the build"
grep -qF "issue/pages/02-monthly-chart.txt:6: check failed: the prose says Beta's month position is 1, the chart says 2" err ||
    fail "no error for the failed check: $(cat err)"
"$pagec" --draft issue out.cpp name.txt 2>err || fail "the draft stopped on a failed check: $(cat err)"
grep -qF "issue/pages/02-monthly-chart.txt:6: warning: check failed:" err || fail "the draft did not warn: $(cat err)"
"$pagec" --check issue report.txt && fail "--check passed a failed check"
"$pagec" --check --draft issue report.txt || fail "--check --draft stopped on a failed check"
grep -qF "issue/pages/02-monthly-chart.txt:6: warning: check failed:" report.txt || fail "the draft's report: $(cat report.txt)"
"$pagec" --frobnicate issue out.cpp name.txt 2>/dev/null
[ $? = 2 ] || fail "an unknown option is not a usage error"

# A failed build ends with one line that counts what stopped it and says how a draft is built; with --summary
# that line is left in a file for make, which a build that passes takes away again.
"$pagec" --summary summary.txt issue out.cpp name.txt 2>err && fail "the failed check did not stop the build"
last="pagec: the issue is not built: 1 error, 0 warnings. It is a failed check: \`make proof DRAFT=1\` builds the issue as a draft, with it as a warning."
[ "$(tail -n 1 err)" = "$last" ] || fail "the build does not end with its summary: $(tail -n 1 err)"
[ "$(cat summary.txt)" = "$last" ] || fail "the summary file: $(cat summary.txt)"
cp issue/pages/03-overview.txt overview.txt
printf ' a dash \xe2\x80\x94 here\n' >>issue/pages/03-overview.txt
"$pagec" issue out.cpp name.txt 2>err && fail "a bad character did not stop the build"
[ "$(tail -n 1 err)" = "pagec: the issue is not built: 2 errors, 0 warnings. 1 of the errors is a failed check, which \`make proof DRAFT=1\` lets through as a warning in a draft; the other 1 stops a draft too." ] ||
    fail "the summary of a failed check and another error: $(tail -n 1 err)"
cp overview.txt issue/pages/03-overview.txt
"$pagec" --draft --summary summary.txt issue out.cpp name.txt 2>err || fail "the draft failed: $(cat err)"
[ -e summary.txt ] && fail "a build that passed left the summary of one that failed"

# The next month: the month and number lines change and nothing else, and what needs new words is listed.
cp -r "$issue" next
printf '\n The December issue, and December again.\n in November too, and in January\n the seventh issue\n<END>\n' >next/pages/03-overview.txt
printf '# The issue.\nmonth 2026-12\nnumber 7\nfuture-dates allowed\n' >next/issue.txt
printf 'vornalis (2026.12.0) unstable; urgency=medium\n\n  * The December issue.\n\n -- E <e@example.org>  Tue, 01 Dec 2026 00:00:00 +0000\n' >changelog
"$pagec" --new-issue next 2027-13 >out 2>&1
[ $? = 2 ] || fail "a month 13 is not a usage error"
"$pagec" --new-issue next 9999-12 >out 2>&1
[ $? = 2 ] || fail "a month of the year 9999 is not a usage error: $(cat out)"
grep -qF "pagec: '9999-12' is not a month YYYY-MM from 1980 to 2027" out || fail "the bounds of a month: $(cat out)"
"$pagec" --new-issue next 2026-11 >out 2>&1 && fail "an earlier month was taken: $(cat out)"
grep -qF 'month 2026-12' next/issue.txt || fail "a refused month changed issue.txt"
"$pagec" --new-issue next 2027-01 changelog >out 2>err || fail "--new-issue failed: $(cat err)"
[ "$(cat next/issue.txt)" = "$(printf '# The issue.\nmonth 2027-01\nnumber 8\nfuture-dates allowed')" ] ||
    fail "issue.txt is not the old one with the new month and number: $(cat next/issue.txt)"
grep -qF "next/issue.txt: the issue's month is January 2027; it was December 2026." out || fail "no word of the new month: $(cat out)"
grep -qF "next/issue.txt:3: the issue's number is 8; it was 7." out || fail "no word of the new number: $(cat out)"
grep -qF "next/issue.txt:4: keeps 'future-dates allowed', since January 2027 has not begun (today is 2026-12-21)" out ||
    fail "no word of the future dates the early issue needs: $(cat out)"
grep -qF "next/pages/02-monthly-chart.txt: 1 failed check, 0 lines to read again" out || fail "page 2's checks: $(cat out)"
grep -qF "    next/pages/02-monthly-chart.txt:6: warning: check failed: group 'Alpha' is not in the month chart" out ||
    fail "the failed check is not listed: $(cat out)"
grep -qF "next/pages/03-overview.txt: 0 failed checks, 3 lines to read again" out || fail "page 3: $(cat out)"
grep -qF "    next/pages/03-overview.txt:2: names December" out || fail "the line that names December: $(cat out)"
grep -qF "    next/pages/03-overview.txt:3: names January and November" out || fail "the months around it: $(cat out)"
grep -qF "    next/pages/03-overview.txt:4: gives the issue's number by hand, 'seventh issue'" out ||
    fail "the old number typed by hand: $(cat out)"
grep -qF "next/pages/04-four.txt: nothing; its tables and markers follow the ledger and issue.txt" out || fail "page 4: $(cat out)"
grep -qF "next/issue.txt:2: warning: the ledger holds no release in January 2027" out || fail "no word of the empty month: $(cat out)"
grep -qF "changelog: when the January 2027 issue is published, add its entry at the top, saying what changed: \`dch -v 2027.1.0\`, or by hand" out ||
    fail "no word of the release to list: $(cat out)"
"$pagec" --new-issue next 2027-01 changelog >again 2>err || fail "the same month again: $(cat err)"
grep -qx 'number 8' next/issue.txt || fail "the same month again moved the number on: $(cat next/issue.txt)"
printf 'vornalis (2027.1.0) unstable; urgency=medium\n' >>changelog
"$pagec" --new-issue next 2027-01 changelog >again 2>err || fail "with the entry written: $(cat err)"
grep -q changelog again && fail "an entry already written is asked for: $(grep changelog again)"
[ "$(tail -n 1 out)" = "In all: 1 failed check and 3 lines to read again. \`make proof DRAFT=1\` shows the new charts meanwhile; the normal build stops on failed checks." ] ||
    fail "the count at the end: $(tail -n 1 out)"
"$pagec" next out.cpp name.txt 2>err && fail "the new month's failed checks did not stop the normal build"
"$pagec" --draft next out.cpp name.txt 2>err || fail "the new month's draft does not build: $(cat err)"
[ "$(cat name.txt)" = "January 2027" ] || fail "the draft names $(cat name.txt)"
grep -qF '" THE CHART OF JANUARY 2027",' out.cpp || fail "the month marker does not say the new month"

# An issue made for a month that has begun needs no future dates; one without the line is told it may need it.
cp -r "$issue" late
printf 'month 2026-11\nnumber 1\nfuture-dates allowed\n' >late/issue.txt
sed -i '/2026-12-/d' late/ledger.txt
sed -i 's/^@check.*//' late/pages/02-monthly-chart.txt
"$pagec" --new-issue late 2026-12 >out 2>err || fail "the late issue: $(cat err)"
grep -qF "late/issue.txt:3: December 2026 has begun, so no release is dated after today (2026-12-21): take out 'future-dates allowed'" out ||
    fail "no word of the future dates no longer needed: $(cat out)"
printf 'month 2026-12\n' >late/issue.txt
"$pagec" --new-issue late 2027-02 >out 2>err || fail "the early issue: $(cat err)"
grep -qF "late/issue.txt: February 2027 has not begun (today is 2026-12-21): add the line 'future-dates allowed'" out ||
    fail "no word of the future dates an early issue needs: $(cat out)"
grep -qF "late/issue.txt: gives no 'number N' line" out || fail "no word of the missing number: $(cat out)"
echo "PASS: outputs kept while unchanged, the draft, the summary of a failed build, and the next issue"
