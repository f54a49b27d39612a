#!/usr/bin/env bash
# The source tarball is the commit: exactly its tracked files, from a checkout under a folder named build
# too, with an untracked file and an uncommitted edit beside them left out (and said to be), and the same
# bytes when made again.
# usage: source_tarball_test.sh SOURCE_DIR
set -u
source_dir=$(realpath "$1")
fail() { echo "FAIL: $*"; exit 1; }
command -v git >/dev/null 2>&1 || { echo "SKIPPED: git is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone=$work/build/checkout
git clone -q --no-local "$source_dir" "$clone" 2>"$work/clone.log" || fail "git clone: $(cat "$work/clone.log")"
echo "password" >"$clone/secrets.txt"
echo "an edit" >>"$clone/README.md"
tarball=$("$source_dir/packaging/source-tarball" "$clone" "$work/out" 2>"$work/said") || fail "source-tarball: $(cat "$work/said")"
grep -q "left out" "$work/said" || fail "the uncommitted edit went unsaid: $(cat "$work/said")"
top=$(basename "$tarball" -source.tar.gz)
in_tarball=$(tar -tzf "$tarball" | grep -v '/$' | sed "s|^$top/||" | sort)
committed=$(git -C "$clone" ls-files | sort)
[ "$in_tarball" = "$committed" ] ||
    fail "the tarball's files are not the commit's: $(diff <(echo "$committed") <(echo "$in_tarball") | grep '^[<>]' | head -n 5 | tr '\n' ' ')"
tar -xzOf "$tarball" "$top/README.md" | cmp -s - <(git -C "$clone" show HEAD:README.md) || fail "README.md is not the commit's"
cp "$tarball" "$work/first.tar.gz"
"$source_dir/packaging/source-tarball" "$clone" "$work/out" >/dev/null 2>&1
cmp -s "$tarball" "$work/first.tar.gz" || fail "made again, the tarball differs"
echo "PASS: $top holds the commit's $(echo "$committed" | wc -l) files and nothing else"
