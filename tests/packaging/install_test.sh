#!/usr/bin/env bash
# What `cmake --install` puts under a prefix, staged in DESTDIR: exactly the files a desktop program ships,
# nothing outside the prefix, a desktop entry, metainfo and man page their validators pass, icons of the
# sizes their folders name, and the build's version in every file that names one.
# And make uninstall takes every file away again, with the program's own folders.
# usage: install_test.sh BUILD_DIR VERSION SOURCE_DIR
set -u
build=$1 version=$2 source=$3

fail() { echo "FAIL: $*"; exit 1; }
for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        [ "${CI:-}" = true ] && fail "$tool is not installed; CI installs it and never skips"
        echo "SKIPPED: $tool is not installed (tools/install-deps test installs it)"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=/opt/vornalis
DESTDIR=$work/stage cmake --install "$build" --prefix "$prefix" >"$work/log" 2>&1 || fail "the install failed: $(tail -n 5 "$work/log")"
[ "$(cd "$work/stage" && find . -mindepth 1 -maxdepth 1)" = ./opt ] || fail "files outside the prefix: $(ls "$work/stage")"
root=$work/stage$prefix

expected=(
    games/vornalis
    share/applications/vornalis.desktop
    share/metainfo/org.vornalis.vornalis.metainfo.xml
    share/man/man6/vornalis.6.gz
    share/vornalis/issue.html
    share/doc/vornalis/LICENSE share/doc/vornalis/THIRD-PARTY.md share/doc/vornalis/LICENSE-DejaVu.txt
    share/doc/vornalis/issue.html share/doc/vornalis/copyright share/doc/vornalis/changelog.gz
)
for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/vornalis.png"); done
installed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$want" ] || fail "installed files differ from the list:$(diff <(echo "$want") <(echo "$installed") | grep '^[<>]' | tr '\n' ' ')"
[ -x "$root/games/vornalis" ] || fail "the program is not executable"
bad_modes=$(cd "$root" && find . -type f ! -path ./games/vornalis ! -perm 0644; find . -type d ! -perm 0755)
# The documentation links the issue where the program's data is.
[ "$(readlink "$root/share/doc/vornalis/issue.html")" = ../../vornalis/issue.html ] ||
    fail "share/doc/vornalis/issue.html is not a link to ../../vornalis/issue.html"
[ -z "$bad_modes" ] || fail "files not 0644 or folders not 0755: $bad_modes"

desktop=$root/share/applications/vornalis.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
for line in Exec=vornalis Icon=vornalis StartupWMClass=vornalis; do
    grep -qx "$line" "$desktop" || fail "the desktop entry has no $line"
done

metainfo=$root/share/metainfo/org.vornalis.vornalis.metainfo.xml
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q '^[EW]:' <<<"$out" && fail "appstreamcli validate: $out"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1)
[ "$newest" = "<release version=\"$version\"" ] || fail "the newest AppStream release is $newest, not $version"

man=$root/share/man/man6/vornalis.6.gz
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >"$work/man.txt") || fail "man: $out"
[ -z "$out" ] || fail "man warns: $out"
# The man page names where this install put the documentation, which only the install knows.
for text in "vornalis $version" "EXIT STATUS" "255" "ENVIRONMENT" "SDL_VIDEODRIVER" "SEE ALSO" "--window" \
    "$prefix/share/vornalis/issue.html" "$prefix/share/doc/vornalis/THIRD-PARTY.md"; do
    grep -qF -- "$text" "$work/man.txt" || fail "the man page does not say '$text'"
done
[ "$(zcat "$root/share/doc/vornalis/changelog.gz" | head -n 1)" = "vornalis ($version) unstable; urgency=medium" ] ||
    fail "the changelog does not open with $version"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 16 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x$size/apps/vornalis.png
    got=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }')
    [ "$got" = "${size}x$size" ] || fail "the ${size}x$size icon is $got"
done
grep -q '<html' "$root/share/vornalis/issue.html" || fail "issue.html is not the HTML edition"
make -s -C "$source" uninstall BUILD="$(realpath "$build")" DESTDIR="$work/stage" >"$work/log" 2>&1 ||
    fail "make uninstall failed: $(tail -n 5 "$work/log")"
left=$(cd "$root" && find . -mindepth 1 \( ! -type d -o -name vornalis \))
[ -z "$left" ] || fail "make uninstall left: $left"
echo "PASS: installed under $prefix: ${#expected[@]} files, and uninstalled"
