#!/usr/bin/env bash
# The zip for Windows holds the program as built, its licence and notices, the notices and the libxmp
# source the LGPL asks for, and the issue as HTML, in one folder named after the version.
# usage: windows_zip_test.sh ZIP VORNALIS_EXE
set -u
zip=$(realpath -m "$1") exe=$2
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$zip" ] || fail "no $zip"
top=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
expected=(vornalis.exe LICENSE.txt THIRD-PARTY.md LICENSE-DejaVu.txt issue.html
    licenses/BUILT-FROM.txt licenses/LGPL-2.1.txt licenses/SDL2-copyright.txt licenses/libxmp-copyright.txt
    licenses/mingw-w64-copyright.txt licenses/gcc-runtime-copyright.txt)
(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
[ "$(ls "$work")" = "$top" ] || fail "the zip does not hold one folder $top: $(ls "$work")"
for file in "${expected[@]}"; do
    [ -s "$work/$top/$file" ] || fail "the zip has no $file"
done
cmp -s "$work/$top/vornalis.exe" "$exe" || fail "the zip's vornalis.exe is not $exe"
# libxmp's Debian source package, whole: the .dsc's checksums name every file it needs.
dsc=$(echo "$work/$top"/source/libxmp_*.dsc)
[ -f "$dsc" ] || fail "the zip has no libxmp source package"
sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$dsc" | awk 'NF == 3 { print $1 "  " $3 }' >"$work/sums"
[ -s "$work/sums" ] || fail "no checksums in $(basename "$dsc")"
(cd "$(dirname "$dsc")" && sha256sum -c --quiet "$work/sums") || fail "libxmp's source package is incomplete"
grep -qi "GNU LESSER GENERAL PUBLIC LICENSE" "$work/$top/licenses/LGPL-2.1.txt" || fail "LGPL-2.1.txt is not the LGPL"
echo "PASS: $(basename "$zip"): $(find "$work/$top" -type f | wc -l) files"
