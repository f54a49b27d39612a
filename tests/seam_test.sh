#!/usr/bin/env bash
# The core builds without a display or sound: only platform/sdl/ includes SDL or libxmp.
set -u
cd "$1" || exit 1
found=$(git ls-files '*.cpp' '*.h' | xargs grep -lE '#include *[<"](SDL|xmp)' | grep -v '^platform/sdl/')
[ -z "$found" ] && exit 0
echo "SDL or libxmp included outside platform/sdl/:"
echo "$found"
exit 1
