#!/usr/bin/env bash
# The core builds without a display, sound or browser: each platform alone includes its libraries, SDL and
# libxmp in platform/sdl/ (and the plain SDL program the benchmarks compare with), libxmp and Emscripten's
# headers in platform/web/.
set -u
cd "$1" || exit 1
found=$(git ls-files '*.cpp' '*.h' | xargs grep -HE '#include *[<"](SDL|xmp|emscripten)' |
    grep -vE '^((platform/sdl|bench/baselines)/[^:]*:#include *[<"](SDL|xmp)|platform/web/[^:]*:#include *[<"](xmp|emscripten))')
[ -z "$found" ] && exit 0
echo "A platform's library included outside it:"
echo "$found"
exit 1
