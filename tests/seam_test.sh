#!/usr/bin/env bash
# The core builds without a display, sound or browser: each platform alone includes its libraries, SDL in
# platform/sdl/ (and the plain SDL program the benchmarks compare with), Emscripten's headers in
# platform/web/, and libxmp in those two and the module renderer they share in platform/common/.
set -u
cd "$1" || exit 1
found=$(git ls-files '*.cpp' '*.h' | xargs grep -HE '#include *[<"](SDL|xmp|emscripten)' |
    grep -vE '^((platform/sdl|bench/baselines)/[^:]*:#include *[<"](SDL|xmp)|platform/web/[^:]*:#include *[<"](xmp|emscripten)|platform/common/[^:]*:#include *[<"]xmp)')
[ -z "$found" ] && exit 0
echo "A platform's library included outside it:"
echo "$found"
exit 1
