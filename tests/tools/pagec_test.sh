#!/usr/bin/env bash
# The issue compiler as the build runs it: warnings are printed and the build goes on, errors stop it
# with file:line and nothing is written.
# usage: pagec_test.sh PAGEC ISSUE_DIR
set -u
pagec=$1 issue=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$issue" "$work/issue"
page="$work/issue/pages/$(find "$work/issue/pages" -maxdepth 1 -name '03-*' -printf '%f\n')"

"$pagec" "$work/issue" "$work/out.cpp" "$work/name.txt" 2>"$work/err" || fail "the built-in issue does not compile: $(cat "$work/err")"
[ -s "$work/err" ] && fail "the built-in issue has warnings: $(cat "$work/err")"

sed -i '1i <red>' "$page"
"$pagec" "$work/issue" "$work/out.cpp" "$work/name.txt" 2>"$work/err" || fail "a warning stopped the build: $(cat "$work/err")"
grep -q "^$page:1: warning: '<red>' has letters in the wrong case" "$work/err" || fail "no warning with file:line: $(cat "$work/err")"

# --check: the same lines in a file, nothing on the terminal, no tables.
mkdir "$work/check"
"$pagec" --check "$work/issue" "$work/check/diagnostics.txt" 2>"$work/check-err" || fail "--check failed on a warning"
cmp -s "$work/err" "$work/check/diagnostics.txt" || fail "--check wrote other lines than the build prints: $(cat "$work/check/diagnostics.txt")"
[ -s "$work/check-err" ] && fail "--check printed: $(cat "$work/check-err")"
[ "$(ls "$work/check")" = diagnostics.txt ] || fail "--check wrote more than its report: $(ls "$work/check")"

rm -f "$work/out.cpp"
sed -i '2i this line holds a character that code page 437 lacks: €' "$page"
"$pagec" "$work/issue" "$work/out.cpp" "$work/name.txt" 2>"$work/err" && fail "an error did not stop the build"
grep -q "^$page:2: character U+20AC" "$work/err" || fail "no error with file:line: $(cat "$work/err")"
[ -e "$work/out.cpp" ] && fail "a failed run wrote its output"
"$pagec" --check "$work/issue" "$work/check/diagnostics.txt" && fail "--check passed an error"
grep -q "^$page:2: character U+20AC" "$work/check/diagnostics.txt" || fail "--check did not report the error"

# The dependency file names every source read, the pages folder too (a file added there may be a second
# source of a page), with a space in a name escaped as make has it.
rm -f "$work/out.cpp"
sed -i '2d' "$page"
mv "$page" "$work/issue/pages/03-the overview.txt"
"$pagec" --depfile "$work/out.d" "$work/issue" "$work/out.cpp" "$work/name.txt" 2>"$work/err" || fail "the issue with a depfile: $(cat "$work/err")"
[ "$(head -n 1 "$work/out.d")" = "$work/out.cpp: \\" ] || fail "the dependency file's rule: $(head -n 1 "$work/out.d")"
expected=$(for f in rules ledger tunes issue page-names ticker; do echo "$work/issue/$f.txt"; done
    echo "$work/issue/pages"
    for file in "$work/issue/pages"/*.txt; do echo "${file// /\\ }"; done)
listed=$(tail -n +2 "$work/out.d" | sed 's/^  //; s/ \\$//')
[ "$listed" = "$expected" ] || fail "the dependency file lists: $listed"
echo "PASS: pagec warns and goes on, errs and stops, --check reports the same, and it names what it read"
