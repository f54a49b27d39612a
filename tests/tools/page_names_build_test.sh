#!/usr/bin/env bash
# A page renamed to what the build cannot take stops the build naming it, and once it is renamed back the
# same build tree builds again, with no CMake run by hand. The build is of a copy of the sources that takes
# its tools from this build, as the Windows build does, and makes only the issue's tables.
# usage: page_names_build_test.sh SOURCE_DIR HOST_TOOLS.cmake
set -u
source=$1 tools=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/src"
for entry in "$source"/*; do
    case ${entry##*/} in build*) continue ;; esac
    cp -r "$entry" "$work/src/"
done
pages=$work/src/assets/issue/pages
for page in "$pages"/03-*; do page=${page##*/}; done
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_SYSTEM_NAME=Linux -DVORNALIS_HOST_TOOLS="$tools" \
    -DVORNALIS_PROGRAM=OFF -DVORNALIS_TESTS=OFF -DVORNALIS_BENCH=OFF >"$work/configure.log" 2>&1 ||
    fail "the copy does not configure: $(tail -n 5 "$work/configure.log")"
tables() { ninja -C "$work/build" generated/content_data.cpp >"$work/build.log" 2>&1; }
tables || fail "the copy does not build: $(tail -n 5 "$work/build.log")"

for name in '03-the "overview".txt' '03-back\slash.txt' "03-\$dollar.txt" '03-semi;colon.txt'; do
    mv "$pages/$page" "$pages/$name"
    tables && fail "$name built"
    grep -qF "$pages/$name: the build cannot take a file name with" "$work/build.log" ||
        fail "$name is not named: $(grep -v '^\[' "$work/build.log" | head -n 3)"
    mv "$pages/$name" "$pages/$page"
    tables || fail "after $name was renamed back: $(grep -v '^\[' "$work/build.log" | head -n 5)"
done

# A name with a space is taken, and an edit to that page, and only an edit, rebuilds the tables.
mv "$pages/$page" "$pages/03-the overview.txt"
tables || fail "a name with a space: $(grep -v '^\[' "$work/build.log" | head -n 3)"
tables || fail "the second build: $(grep -v '^\[' "$work/build.log" | head -n 3)"
if grep -q "Compiling the issue" "$work/build.log"; then fail "the tables are built again with nothing changed"; fi
sed -i '2s/$/ Edited./' "$pages/03-the overview.txt"
tables || fail "the build after an edit: $(grep -v '^\[' "$work/build.log" | head -n 3)"
grep -q "Compiling the issue" "$work/build.log" || fail "an edit to the page with a space in its name rebuilds nothing"
# A stray module name in the music folder reaches no list of CMake's either.
touch "$work/src/assets/music/tune\".xm"
tables || fail "a stray tune\".xm: $(grep -v '^\[' "$work/build.log" | head -n 3)"
echo "PASS: names the build cannot take are refused by name, and the tree builds once they are gone"
