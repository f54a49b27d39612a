#!/usr/bin/env bash
# The core builds without a display or sound: only platform/sdl/ includes SDL or libxmp (and the plain SDL program the
# benchmarks compare with).
set -u
cd "$1" || exit 1
found=$(git ls-files '*.cpp' '*.h' | xargs grep -lE '#include *[<"](SDL|xmp)' | grep -vE '^(platform/sdl|bench/baselines)/')
[ -z "$found" ] && exit 0
echo "SDL or libxmp included outside platform/sdl/:"
echo "$found"
exit 1
