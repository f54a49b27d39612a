#!/usr/bin/env bash
# The walk to the next issue on a copy of the built-in issue, as its editor takes it: new-issue for January
# 2027 and what it lists, then a few January releases, one from a new group and one from a misspelt one, and
# the draft: the ledger's boxes and tables, the issue's number and the months follow, and the misspelling is
# named with the group meant.
# usage: next_issue_test.sh PAGEC ISSUE_DIR CHANGELOG
set -u
pagec=$(realpath "$1") issue=$(realpath "$2") changelog=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SOURCE_DATE_EPOCH=1797811200 # 2026-12-21
cd "$work" || exit 1
cp -r "$issue" issue
cp "$changelog" changelog

"$pagec" --new-issue issue 2027-01 changelog >list 2>err || fail "new-issue failed: $(cat err)"
grep -qx 'month 2027-01' issue/issue.txt || fail "the month line: $(cat issue/issue.txt)"
grep -qx 'number 2' issue/issue.txt || fail "the number line: $(cat issue/issue.txt)"
grep -qF "issue/issue.txt: the issue's month is January 2027; it was December 2026." list || fail "the month: $(head -3 list)"
grep -qF "the issue's number is 2; it was 1." list || fail "the number: $(head -3 list)"
grep -qF "keeps 'future-dates allowed', since January 2027 has not begun" list || fail "no word of future dates"
grep -qF "changelog: when the January 2027 issue is published, add its entry at the top, saying what changed: \`dch -v 2027.1.0\`" list ||
    fail "no word of the changelog entry"
grep -qF "issue/pages/02-monthly-chart.txt: nothing; its tables and markers follow the ledger and issue.txt" list ||
    fail "the monthly chart's page is not left to the ledger: $(grep 02-monthly list)"
# The issue's own lines, wherever its editors have put them.
listed() { grep -q "^    issue/$1:$(grep -n -m 1 -F -- "$2" "issue/$1" | cut -d: -f1): $3\$" list; }
listed pages/01-editorial.txt "This first issue had no issue before it" "names November; gives the issue's number by hand, 'first issue'" ||
    fail "the old number and the month before are not listed: $(grep 01-editorial list)"
listed pages/01-editorial.txt "The January issue closes" "names January" || fail "the next month as written: $(grep 01-editorial list)"
listed ticker.txt "we had planned a quiet first issue" "gives the issue's number by hand, 'first issue'" ||
    fail "the ticker: $(grep ticker list)"

# Nothing listed sits in a box or table the ledger writes: each listed line is prose, a check of it, or the
# marker of a group's section that has nothing in January.
checks=0 lines=0 sections=0
while IFS= read -r entry; do
    location=${entry#    } file=${location%%:*} rest=${location#*:} line=${rest%%:*}
    source=$(sed -n "${line}p" "$file")
    case $source in
    *│* | *┌* | *└*) fail "a listed line is in a box: $entry: $source" ;;
    "@group-stats "*) sections=$((sections + 1)) ;;
    @check*) checks=$((checks + 1)) ;;
    @*) fail "a listed line is a table the ledger writes: $entry" ;;
    *) lines=$((lines + 1)) ;;
    esac
    case $entry in
    *"check failed:"*) [ "${source#@}" != "$source" ] || fail "a failed check that is not at a check: $entry" ;;
    esac
done < <(grep '^    [^ ]*:[0-9]*: ' list)
[ "$sections" = 20 ] || fail "$sections sections of groups without a January release are listed, not 20"
grep -qF "In all: $((checks + sections)) failed checks and $lines lines to read again." list ||
    fail "the count does not add up: $(tail -n 1 list)"

# January: four releases, one from a new group, one from a misspelt old one.
misspelt=$(($(wc -l <issue/ledger.txt) + 3))
cat >>issue/ledger.txt <<'LEDGER'
2027-01-03 | Chalk Dragons | graphics | Frost Folio
2027-01-05 | Harbour Mice | intro | Squeak 4k
2027-01-09 | Chalk Dragon | demo | Thaw
2027-01-12 | Cobalt Meridian | intro | Ice Shanty
LEDGER
"$pagec" --check --draft issue report.txt || fail "the draft has errors: $(grep -v warning report.txt)"
grep -qF "issue/ledger.txt:$misspelt: warning: group 'Chalk Dragon' differs from 'Chalk Dragons' (line 5) by one letter: did you mean 'Chalk Dragons'?" report.txt ||
    fail "the misspelt group is not named: $(grep ledger.txt report.txt)"
grep -F "Harbour Mice" report.txt | grep -q ledger.txt && fail "the new group is taken for a misspelling: $(grep 'Harbour Mice' report.txt)"
"$pagec" --draft issue out.cpp name.txt 2>err || fail "the draft does not build: $(cat err)"
[ "$(cat name.txt)" = "January 2027" ] || fail "the draft names $(cat name.txt)"
expect() { grep -qF -- "$1" out.cpp || fail "the tables lack: $1"; }
# The issue's number and months.
expect '"                          ISSUE 2   \372   JANUARY 2027",'
expect '" Welcome, reader, to the second VORNALIS.",'
expect '"{W}Hello and welcome to {Y}VORNALIS {W}number two, January 2027! Sit back,",'
expect '"   Movement .... against December'"'"'s chart: UP or DOWN so many places,",'
expect '"                             YEARLY CHART  \372  2027",'
# Chalk Dragons' box: the release before this month is now December's, last year's.
expect '"  \263 Before this month .... December 2026, Chalkboard Bestiary        \263",'
expect '"  \263 This month'"'"'s chart ... 4th, down three places                    \263",'
expect '"  \263 Yearly chart 2027 .... 4th, back in the chart                    \263",'
expect '"  \263 All-time total ....... 34 accepted releases, 320 points          \263",'
# The ledger's numbers: a row for the new year, and December keeps the record it set.
expect '"   \263 Releases in 2027 ................. 4                         \263",'
expect '"   \263 Busiest month .................... December 2026, 39         \263",'
expect '"   \263 Groups that have released ........ 54                        \263",'
# The month day by day and kind by kind, and the new group new in the chart.
expect '"    5 Jan   Harbour Mice         Squeak 4k                intro",'
expect '"      \263 Intros .................. 2                              \263",'
expect '"    3. Harbour Mice ....................     12         1  NEW",'
expect '" JANUARY DAY BY DAY",'
# The normal build stops on the failed checks and says how to build the draft.
"$pagec" issue out.cpp name.txt 2>err && fail "the normal build did not stop on the failed checks"
tail -n 1 err | grep -q "^pagec: the issue is not built: [0-9]* errors, [0-9]* warnings. All are failed checks: \`make proof DRAFT=1\` builds the issue as a draft" ||
    fail "the last line: $(tail -n 1 err)"
echo "PASS: the walk to January 2027: $((checks + sections)) failed checks ($sections of them sections without a January release) and $lines lines to read again"
