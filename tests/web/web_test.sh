#!/usr/bin/env bash
# The web edition in headless Chromium (browser_test.mjs), brought up to date with its sources first.
# usage: web_test.sh SOURCE_DIR BUILD_DIR WEB_BUILD_DIR TUNE_RENDER DESKTOP_SCREEN
set -u
source=$1 build=$2 web=$3 render=$4 screen=$5

skip() {
    if [ "${CI:-}" = true ]; then echo "FAIL: $1; CI installs it and never skips"; exit 1; fi
    echo "SKIPPED: $1 (tools/install-deps web installs it)"
    exit 77
}
command -v emcc >/dev/null 2>&1 || skip "Emscripten is not installed"
chromium=$(command -v chromium) || skip "Chromium is not installed"
[ -f "$web/build.ninja" ] || { echo "FAIL: the web edition is not built in $web: make web (or make test) builds it"; exit 1; }
built=$(NODE_PATH=/usr/share/nodejs cmake --build "$web" 2>&1) || { echo "$built"; echo "FAIL: the web edition does not build"; exit 1; }
exec node "$source/tests/web/browser_test.mjs" "$web" "$chromium" "$build/vornalis-preview" "$render" "$screen"
