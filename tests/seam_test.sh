#!/usr/bin/env bash
# The core builds without a display or sound: only the SDL platform and the player backend (for its audio
# device) include SDL, and only the player backend includes libxmp; tests and benchmarks of the modules may too.
set -u
cd "$1" || exit 1
status=0
sdl=$(grep -rlE '#include *[<"]SDL' --include='*.cpp' --include='*.h' . | grep -vE '^\./(platform/sdl|music/xmp)/' | grep -v '^\./build')
xmp=$(grep -rlE '#include *[<"]xmp' --include='*.cpp' --include='*.h' . | grep -vE '^\./(music/xmp|tests|bench)/' | grep -v '^\./build')
if [ -n "$sdl" ]; then echo "SDL included outside platform/sdl/ and music/xmp/:"; echo "$sdl"; status=1; fi
if [ -n "$xmp" ]; then echo "libxmp included outside music/xmp/:"; echo "$xmp"; status=1; fi
exit $status
