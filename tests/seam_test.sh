#!/usr/bin/env bash
# The core builds without a display: only the SDL platform includes SDL, only the player backend libxmp.
set -u
cd "$1" || exit 1
status=0
sdl=$(grep -rlE '#include *[<"]SDL' --include='*.cpp' --include='*.h' . | grep -v '^\./platform/sdl/' | grep -v '^\./build')
xmp=$(grep -rlE '#include *[<"]xmp' --include='*.cpp' --include='*.h' . | grep -v '^\./music/xmp/' | grep -v '^\./build')
if [ -n "$sdl" ]; then echo "SDL included outside platform/sdl/:"; echo "$sdl"; status=1; fi
if [ -n "$xmp" ]; then echo "libxmp included outside music/xmp/:"; echo "$xmp"; status=1; fi
exit $status
