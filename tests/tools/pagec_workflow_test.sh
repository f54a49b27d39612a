#!/usr/bin/env bash
# The issue compiler as an editor's workflow meets it, on the small clean issue ISSUE: outputs rewritten only
# when their content changes (and embed's likewise), a draft that lets failed checks through, and
# --new-issue, which moves the month on and lists what needs new words.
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

# The next month: the month line changes and nothing else, and what needs new words is listed.
cp -r "$issue" next
printf '\n The December issue, and December again.\n<END>\n' >next/pages/03-overview.txt
printf '# The issue.\nmonth 2026-12\nfuture-dates allowed\n' >next/issue.txt
"$pagec" --new-issue next 2027-13 >out 2>&1
[ $? = 2 ] || fail "a month 13 is not a usage error"
"$pagec" --new-issue next 2026-11 >out 2>&1 && fail "an earlier month was taken: $(cat out)"
grep -qF 'month 2026-12' next/issue.txt || fail "a refused month changed issue.txt"
"$pagec" --new-issue next 2027-01 >out 2>err || fail "--new-issue failed: $(cat err)"
[ "$(cat next/issue.txt)" = "$(printf '# The issue.\nmonth 2027-01\nfuture-dates allowed')" ] ||
    fail "issue.txt is not the old one with the new month: $(cat next/issue.txt)"
grep -qF "next/issue.txt: the issue's month is January 2027; it was December 2026." out || fail "no word of the new month: $(cat out)"
grep -qF "next/pages/02-monthly-chart.txt: 1 failed check, 0 lines that name December" out || fail "page 2's checks: $(cat out)"
grep -qF "    next/pages/02-monthly-chart.txt:6: warning: check failed: group 'Alpha' is not in the month chart" out ||
    fail "the failed check is not listed: $(cat out)"
grep -qF "next/pages/03-overview.txt: 0 failed checks, 1 line that names December" out || fail "page 3: $(cat out)"
grep -qF "    next/pages/03-overview.txt:2: names December" out || fail "the line that names December: $(cat out)"
grep -qF "next/pages/04-four.txt: nothing; its tables and month markers follow the ledger" out || fail "page 4: $(cat out)"
grep -qF "next/issue.txt:2: warning: the ledger holds no release in January 2027" out || fail "no word of the empty month: $(cat out)"
"$pagec" next out.cpp name.txt 2>err && fail "the new month's failed checks did not stop the normal build"
"$pagec" --draft next out.cpp name.txt 2>err || fail "the new month's draft does not build: $(cat err)"
[ "$(cat name.txt)" = "January 2027" ] || fail "the draft names $(cat name.txt)"
grep -qF '" THE CHART OF JANUARY 2027",' out.cpp || fail "the month marker does not say the new month"
echo "PASS: outputs kept while unchanged, the draft, and the next issue"
