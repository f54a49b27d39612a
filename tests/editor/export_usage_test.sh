#!/usr/bin/env bash
# vornalis-export's command line: --help prints the usage and makes nothing; an option it does not know is a
# usage error, not a folder.
# usage: export_usage_test.sh EXPORT
set -u
export=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
"$export" --help >out 2>err || fail "--help failed"
grep -q '^usage: vornalis-export OUTDIR' out || fail "--help printed no usage: $(cat out)"
[ -s err ] && fail "--help wrote to stderr: $(cat err)"
"$export" -h >out || fail "-h failed"
"$export" --frob >out 2>err
[ $? = 2 ] || fail "an unknown option is not a usage error"
grep -q '^usage:' err || fail "no usage for an unknown option"
"$export" >/dev/null 2>&1
[ $? = 2 ] || fail "no folder is not a usage error"
[ -z "$(ls -A)" ] || [ "$(ls -A)" = "$(printf 'err\nout')" ] || fail "it made: $(ls -A)"
"$export" ./-dash || fail "a folder given as ./-dash"
[ -f ./-dash/issue.html ] || fail "nothing in ./-dash"
echo "PASS: vornalis-export --help and its usage errors"
