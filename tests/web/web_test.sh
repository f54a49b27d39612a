#!/usr/bin/env bash
# The web edition in headless Chromium or Firefox (browser_test.mjs), brought up to date with its sources
# first. usage: web_test.sh SOURCE_DIR BUILD_DIR WEB_BUILD_DIR chromium|firefox TUNE_RENDER DESKTOP_SCREEN
set -u
source=$1 build=$2 web=$3 engine=$4 render=$5 screen=$6

skip() {
    if [ "${CI:-}" = true ]; then echo "FAIL: $1; CI installs it and never skips"; exit 1; fi
    echo "SKIPPED: $1 (tools/install-deps web installs it)"
    exit 77
}
command -v emcc >/dev/null 2>&1 || skip "Emscripten is not installed"
case $engine in
chromium) browser=$(command -v chromium) || skip "Chromium is not installed" ;;
firefox)
    browser=$(command -v firefox-esr) || skip "Firefox ESR is not installed"
    # Debian's node-ws, where node has no WebSocket of its own.
    node -e 'globalThis.WebSocket || require("ws")' 2>/dev/null || skip "node-ws is not installed" ;;
*) echo "FAIL: no engine '$engine'"; exit 2 ;;
esac
[ -f "$web/build.ninja" ] || { echo "FAIL: the web edition is not built in $web: make web (or make test) builds it"; exit 1; }
# Both engines' tests bring it up to date; one build at a time.
built=$(flock "$web/build.ninja" env NODE_PATH=/usr/share/nodejs cmake --build "$web" 2>&1) ||
    { echo "$built"; echo "FAIL: the web edition does not build"; exit 1; }
exec node "$source/tests/web/browser_test.mjs" "$web" "$engine" "$browser" "$build/vornalis-preview" "$render" "$screen"
