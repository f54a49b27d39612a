#!/usr/bin/env bash
# The core builds without a display, sound or browser: each platform alone includes its libraries, SDL and
# libxmp in platform/sdl/, libxmp and Emscripten's headers in platform/web/ (tests and benchmarks of the
# desktop program and the modules may read SDL and libxmp too).
set -u
cd "$1" || exit 1
found=$(git ls-files '*.cpp' '*.h' | xargs grep -HE '#include *[<"](SDL|xmp|emscripten)' |
    grep -vE '^((platform/sdl|tests|bench)/[^:]*:#include *[<"](SDL|xmp)|platform/web/[^:]*:#include *[<"](xmp|emscripten))')
[ -z "$found" ] && exit 0
echo "A platform's library included outside it:"
echo "$found"
exit 1
