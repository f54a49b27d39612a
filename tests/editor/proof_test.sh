#!/usr/bin/env bash
# The proof sheets' index lists each warning of the issue compiler beside the page, or the scroll text, it is
# about.
# usage: proof_test.sh PAGEC PROOF_INDEX ISSUE_DIR
set -u
pagec=$1 index=$2 issue=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$issue" "$work/issue"
pages="$work/issue/pages"
three=$(find "$pages" -maxdepth 1 -name '03-*' -printf '%f\n') twelve=$(find "$pages" -maxdepth 1 -name '12-*' -printf '%f\n')
sed -i '2i <red>' "$pages/$three"
sed -i '2i <H0>' "$pages/$twelve"
echo 'after the end' >>"$pages/$twelve"
"$pagec" --check "$work/issue" "$work/diagnostics.txt" || fail "warnings failed the check: $(cat "$work/diagnostics.txt")"
echo "$work/issue/ticker.txt:4: a word about the ticker" >>"$work/diagnostics.txt"
"$index" "$work/diagnostics.txt" "$work/index.html" || fail "no index"

section() { sed -n "/<section id=\"page-$1\">/,/<\/section>/p" "$work/index.html"; }
warnings() { section "$1" | grep -c '<li>'; }
grep -q '<p>4 warnings from the issue compiler.</p>' "$work/index.html" || fail "no count of 4 warnings"
section 03 | grep -qF "<li>$three:2: warning: '&lt;red&gt;' has letters in the wrong case" || fail "page 3's warning is not beside it: $(section 03)"
section 03 | grep -qF '<h2>3 &middot; Monthly Overview.</h2>' || fail "page 3 is not named"
section 12 | grep -qF "<li>$twelve:2: warning: '&lt;H0&gt;' shows as text" || fail "page 12's rule warning is missing: $(section 12)"
[ "$(warnings 12)" = 2 ] || fail "page 12 has $(warnings 12) warnings listed, not 2"
for page in 01 02 04 05 06 07 08 09 10 11; do
    [ "$(warnings $page)" = 0 ] || fail "page $page lists warnings it does not have"
    section $page | grep -q 'No warnings.' || fail "page $page does not say it is clean"
    section $page | grep -q "<img src=\"page-$page-full.png\"" || fail "page $page has no whole-page picture"
    section $page | grep -q "<img src=\"page-$page.png\"" || fail "page $page has no screen picture"
done
echo "$work/issue/tunes.txt:2: a word about the tunes" >>"$work/diagnostics.txt"
"$index" "$work/diagnostics.txt" "$work/index.html" || fail "no index"
sed -n '/<section id="ticker">/,/<\/section>/p' "$work/index.html" | grep -qF "<li>ticker.txt:4: a word about the ticker</li>" ||
    fail "the ticker's warning is not beside its picture: $(sed -n '/<section id="ticker">/,/<\/section>/p' "$work/index.html")"
grep -qF '<img src="ticker.png"' "$work/index.html" || fail "the ticker has no picture"
sed -n '/Elsewhere in the issue/,/<\/ul>/p' "$work/index.html" | grep -qF "<li>$work/issue/tunes.txt:2: a word about the tunes</li>" ||
    fail "a warning about another file is not listed on its own"
echo "PASS: the proof index lists every warning beside its page"
