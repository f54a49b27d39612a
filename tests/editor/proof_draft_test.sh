#!/usr/bin/env bash
# In a draft the proof index lists each failed check beside its page, as a warning, and says at the top how
# many there are; a diagnostic about a whole page file, without a line, goes beside its page too.
# usage: proof_draft_test.sh PAGEC PROOF_INDEX ISSUE_DIR
set -u
pagec=$1 index=$2 issue=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SOURCE_DATE_EPOCH=1797811200 # 2026-12-21

cp -r "$issue" "$work/issue"
pages="$work/issue/pages"
two=$(find "$pages" -maxdepth 1 -name '02-*' -printf '%f\n') five=$(find "$pages" -maxdepth 1 -name '05-*' -printf '%f\n')
sed -i 's/^@monthly-chart$/@monthly-chart\n@check month Beta | position 1\n@check month Nobody | points 3/' "$pages/$two"
"$pagec" --check "$work/issue" "$work/diagnostics.txt" && fail "the normal check let failed checks through"
"$pagec" --check --draft "$work/issue" "$work/diagnostics.txt" || fail "the draft stopped: $(cat "$work/diagnostics.txt")"
echo "$pages/$five: warning: a word about the whole file" >>"$work/diagnostics.txt"
"$index" "$work/diagnostics.txt" "$work/index.html" || fail "no index"

section() { sed -n "/<section id=\"page-$1\">/,/<\/section>/p" "$work/index.html"; }
grep -qF '<p class="draft">A draft: 2 of them are failed checks' "$work/index.html" || fail "the draft is not said: $(grep '<p' "$work/index.html")"
section 02 | grep -qF "<li>$two:6: warning: check failed: the prose says Beta's month position is 1, the chart says 2</li>" ||
    fail "the failed check is not beside page 2: $(section 02)"
section 02 | grep -qF "<li>$two:7: warning: check failed: group 'Nobody' is not in the month chart</li>" ||
    fail "the second failed check is not beside page 2: $(section 02)"
section 05 | grep -qF "<li>$five: warning: a word about the whole file</li>" || fail "a whole-file word is not beside page 5: $(section 05)"
"$pagec" --check --draft "$issue" "$work/clean.txt" || fail "the clean issue"
"$index" "$work/clean.txt" "$work/clean.html" || fail "no index of the clean issue"
grep -q 'class="draft"' "$work/clean.html" && fail "a draft without failed checks says it has some"
echo "PASS: the proof index lists a draft's failed checks beside their pages"
