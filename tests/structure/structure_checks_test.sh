#!/usr/bin/env bash
# The structure checks pass a small clean tree, in git and outside it, and catch each violation planted in
# a copy of it, one at a time: the right check fails with the file, the line and the reason, the other passes.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The clean tree: files in every folder of the tables, each including only what its folder may. Each line
# is a file and what it includes.
while read -r file includes; do
    mkdir -p "$work/clean/${file%/*}"
    {
        echo "// $file"
        read -ra names <<<"$includes"
        for name in "${names[@]}"; do echo "#include $name"; done
    } >"$work/clean/$file"
done <<'EOF'
app/driver.h
app/driver.cpp                       "app/driver.h" "ui/pointer.h" "pages/scroll.h" "music/tunes.h" "ticker/ticker.h" "gfx/screen.h" "platform/system.h" <cstdint>
ui/pointer.h
ui/pointer.cpp                       "ui/pointer.h" "pages/scroll.h" "gfx/layout.h"
pages/markup.h
pages/scroll.h
pages/scroll.cpp                     "pages/scroll.h" "pages/page_view.h" "gfx/layout.h"
pages/page_view.h                    "gfx/layout.h"
pages/page_view.cpp                  "page_view.h" "pages/markup.h" "gfx/font.h"
music/tunes.h
music/tunes.cpp                      "music/tunes.h" "platform/xm_player.h"
ticker/codes.h
ticker/ticker.h
ticker/ticker.cpp                    "ticker/ticker.h" "ticker/codes.h" "gfx/font.h"
gfx/layout.h
gfx/font.h
gfx/screen.h
gfx/screen.cpp                       "gfx/screen.h" "platform/framebuffer_window.h"
platform/system.h
platform/xm_player.h
platform/framebuffer_window.h
platform/common/scaler.h
platform/common/module_render.cpp    "platform/xm_player.h" <xmp.h>
platform/sdl/sdl_present.h           "platform/common/scaler.h"
platform/sdl/sdl_window.cpp          "platform/sdl/sdl_present.h" "platform/framebuffer_window.h" <SDL.h> <SDL_syswm.h>
platform/sdl/xmp_player.cpp          "platform/xm_player.h" <xmp.h>
platform/web/web_page.h
platform/web/web_window.cpp          "platform/web/web_page.h" "platform/common/scaler.h" <emscripten/html5.h> <xmp.h>
platform/headless/headless.h
platform/headless/headless.cpp       "platform/headless/headless.h" "platform/system.h" "platform/common/scaler.h"
common/cp437.h
common/png_file.cpp                  "common/cp437.h" <png.h>
tools/pagec/issue.h
tools/pagec/pages.h                  "issue.h" "common/cp437.h" "gfx/layout.h" "pages/markup.h" "ticker/codes.h"
tools/pagec/pages.cpp                "pages.h"
tools/paint/canvas.cpp               "tools/pagec/pages.h" "gfx/screen.h"
editor/export/html.h
editor/export/issue_export.cpp       "editor/export/html.h" "app/driver.h" "pages/scroll.h" "platform/headless/headless.h" "common/cp437.h"
tests/support/program_state.h
tests/pages/scroll_test.cpp          "support/program_state.h" "pages/scroll.h" "tools/pagec/pages.h" "platform/sdl/sdl_present.h"
bench/baselines/naive_present.cpp    <SDL.h>
bench/frame_bench.cpp                "app/driver.h" <benchmark/benchmark.h>
fuzz/pagec.cpp                       "pages.h"
EOF
git -C "$work/clean" init -q
git -C "$work/clean" add -A
git -C "$work/clean" -c user.name=fixture -c user.email=fixture@localhost -c commit.gpgsign=false commit -qm fixture

# check TREE NAME SCRIPT EXPECTED: SCRIPT (layers or seam; none for neither) fails on TREE and prints the line
# EXPECTED, the other check passes.
check() {
    local tree=$1 name=$2 failing=$3 expected=$4 script out status
    for script in layers seam; do
        out=$("$here/${script}_test.sh" "$tree" 2>&1)
        status=$?
        if [ "$script" = "$failing" ]; then
            if [ $status = 0 ] || ! grep -qxF -- "$expected" <<<"$out"; then
                echo "FAIL: $name: expected $script to fail with: $expected"
                echo "got (status $status): $out"
                failures=$((failures + 1))
                return
            fi
        elif [ $status != 0 ]; then
            echo "FAIL: $name: $script failed: $out"
            failures=$((failures + 1))
            return
        fi
    done
    echo "ok: $name"
}

cp -a "$work/clean" "$work/plain"
rm -rf "$work/plain/.git"
check "$work/clean" "the clean tree passes" none ""
check "$work/plain" "the clean tree outside git passes" none ""
mkdir "$work/empty"
passed=
for script in layers seam; do
    "$here/${script}_test.sh" "$work/empty" >/dev/null 2>&1 && passed+=" $script"
done
if [ -n "$passed" ]; then
    echo "FAIL: a tree without C++ files passed:$passed"
    failures=$((failures + 1))
else
    echo "ok: a tree without C++ files fails both"
fi

# Each case appends one line (printf %b) to a file of a copy of the clean tree, in git or outside it (plain),
# and names the check that must fail and the line it must print, where @ stands for the file and the line.
while IFS='|' read -r name tree failing file planted expected; do
    rm -rf "$work/case"
    cp -a "$work/$tree" "$work/case"
    mkdir -p "$work/case/${file%/*}"
    line=1
    [ -f "$work/case/$file" ] && line=$(($(wc -l <"$work/case/$file") + 1))
    printf '%b\n' "$planted" >>"$work/case/$file"
    check "$work/case" "$name" "$failing" "${expected//@/$file:$line}"
done < <(sed -E -e '/^(#|$)/d' -e 's/[[:space:]]*\|[[:space:]]*/|/g' <<'EOF'
# what it plants                          | tree  | check  | file                              | the line planted                  | what the check prints
the core includes tools/                  | clean | layers | app/driver.cpp                    | #include "tools/pagec/pages.h"    | @: includes tools/pagec/pages.h (tools), which app may not include: app includes its own headers and the layers below 5
the core includes editor/                 | clean | layers | pages/scroll.cpp                  | #include "editor/export/html.h"   | @: includes editor/export/html.h (editor), which pages may not include: pages includes its own headers and the layers below 3
the core includes tests/                  | clean | layers | gfx/screen.cpp                    | #include "tests/support/program_state.h" | @: includes tests/support/program_state.h (tests), which gfx may not include: gfx includes its own headers and the layers below 1
the core includes common/                 | clean | layers | music/tunes.cpp                   | #include "common/cp437.h"         | @: includes common/cp437.h (common), which music may not include: music includes its own headers and the layers below 2
the core includes platform/sdl/*.h        | clean | layers | ui/pointer.cpp                    | #include "platform/sdl/sdl_present.h" | @: includes platform/sdl/sdl_present.h (platform/sdl), which ui may not include: ui includes its own headers and the layers below 4
the core includes platform/web/*.h        | clean | layers | app/driver.cpp                    | #include "platform/web/web_page.h" | @: includes platform/web/web_page.h (platform/web), which app may not include: app includes its own headers and the layers below 5
the core includes platform/common/*.h     | clean | layers | gfx/screen.cpp                    | #include "platform/common/scaler.h" | @: includes platform/common/scaler.h (platform/common), which gfx may not include: gfx includes its own headers and the layers below 1
a layer includes one above it             | clean | layers | gfx/screen.cpp                    | #include "ui/pointer.h"           | @: includes ui/pointer.h (ui), which gfx may not include: gfx includes its own headers and the layers below 1
a layer includes a sibling                | clean | layers | music/tunes.cpp                   | #include "ticker/ticker.h"        | @: includes ticker/ticker.h (ticker), which music may not include: music includes its own headers and the layers below 2
an indented include                       | clean | layers | gfx/screen.cpp                    | \t#include "ui/pointer.h"         | @: includes ui/pointer.h (ui), which gfx may not include: gfx includes its own headers and the layers below 1
a # include                               | clean | layers | gfx/screen.cpp                    | # include "ui/pointer.h"          | @: includes ui/pointer.h (ui), which gfx may not include: gfx includes its own headers and the layers below 1
an angle-bracket include                  | clean | layers | gfx/screen.cpp                    | #include <ui/pointer.h>           | @: includes ui/pointer.h (ui), which gfx may not include: gfx includes its own headers and the layers below 1
a path that climbs out of its folder      | clean | layers | pages/page_view.cpp               | #include "../app/driver.h"        | @: includes app/driver.h (app), which pages may not include: pages includes its own headers and the layers below 3
an untracked new file                     | clean | layers | gfx/planted.h                     | #include "app/driver.h"           | @: includes app/driver.h (app), which gfx may not include: gfx includes its own headers and the layers below 1
a run outside git                         | plain | layers | gfx/screen.cpp                    | #include "ui/pointer.h"           | @: includes ui/pointer.h (ui), which gfx may not include: gfx includes its own headers and the layers below 1
a two-unit include loop                   | clean | layers | pages/page_view.cpp               | #include "pages/scroll.h"         | a loop of includes: pages/page_view pages/scroll
a loop of two headers outside the core    | clean | layers | tools/pagec/issue.h               | #include "pages.h"                | a loop of includes: tools/pagec/issue.h tools/pagec/pages.h
a platform interface includes a platform  | clean | layers | platform/system.h                 | #include "platform/sdl/sdl_present.h" | @: includes platform/sdl/sdl_present.h (platform/sdl), which platform may not include: platform includes its own headers
a platform includes the core              | clean | layers | platform/sdl/sdl_window.cpp       | #include "gfx/screen.h"           | @: includes gfx/screen.h (gfx), which platform/sdl may not include: platform/sdl includes its own headers and platform platform/common
the web platform includes the SDL one     | clean | layers | platform/web/web_window.cpp       | #include "platform/sdl/sdl_present.h" | @: includes platform/sdl/sdl_present.h (platform/sdl), which platform/web may not include: platform/web includes its own headers and platform platform/common
the shared platform code includes one     | clean | layers | platform/common/module_render.cpp | #include "platform/headless/headless.h" | @: includes platform/headless/headless.h (platform/headless), which platform/common may not include: platform/common includes its own headers and platform
common/ includes tools/                   | clean | layers | common/png_file.cpp               | #include "tools/pagec/pages.h"    | @: includes tools/pagec/pages.h (tools), which common may not include: common includes its own headers
common/ includes editor/                  | clean | layers | common/png_file.cpp               | #include "editor/export/html.h"   | @: includes editor/export/html.h (editor), which common may not include: common includes its own headers
a tool includes editor/                   | clean | layers | tools/paint/canvas.cpp            | #include "editor/export/html.h"   | @: includes editor/export/html.h (editor), which tools may not include: tools includes its own headers and common gfx/layout.h pages/markup.h ticker/codes.h gfx/font.h gfx/screen.h pages/content.h pages/scroll.h ticker/ticker.h
a tool includes a core header of code     | clean | layers | tools/paint/canvas.cpp            | #include "app/driver.h"           | @: includes app/driver.h (app), which tools may not include: tools includes its own headers and common gfx/layout.h pages/markup.h ticker/codes.h gfx/font.h gfx/screen.h pages/content.h pages/scroll.h ticker/ticker.h
a tool names another's header bare        | clean | layers | tools/paint/canvas.cpp            | #include "pages.h"                | @: includes "pages.h", which is no file beside it or under the root: name a project header by its path from the root, a system one in <>
an editor includes tools/                 | clean | layers | editor/export/issue_export.cpp    | #include "tools/pagec/pages.h"    | @: includes tools/pagec/pages.h (tools), which editor may not include: editor includes its own headers and app ui pages music ticker gfx platform platform/headless common
an editor includes the SDL platform       | clean | layers | editor/export/issue_export.cpp    | #include "platform/sdl/sdl_present.h" | @: includes platform/sdl/sdl_present.h (platform/sdl), which editor may not include: editor includes its own headers and app ui pages music ticker gfx platform platform/headless common
a file in no folder of the table          | clean | layers | assets/extra.cpp                  | #include "gfx/screen.h"           | assets/extra.cpp: in no folder of layers.txt
a new folder inside a layer               | clean | layers | gfx/extra/blit.h                  | #include "gfx/screen.h"           | gfx/extra/blit.h: in no folder of layers.txt
a layer includes a new folder inside one  | clean | layers | app/driver.cpp                    | #include <gfx/extra/blit.h>       | @: includes gfx/extra/blit.h, which is in no folder of layers.txt
SDL included in the core                  | clean | seam   | gfx/screen.cpp                    | #include <SDL.h>                  | @: includes SDL.h (SDL), which only platform/sdl bench/baselines may include
SDL by another name, indented            | clean | seam   | ui/pointer.cpp                    | \t#  include <SDL2/SDL_video.h>   | @: includes SDL2/SDL_video.h (SDL), which only platform/sdl bench/baselines may include
SDL in the shared platform code           | clean | seam   | platform/common/module_render.cpp | #include <SDL_audio.h>            | @: includes SDL_audio.h (SDL), which only platform/sdl bench/baselines may include
SDL in a test                             | clean | seam   | tests/pages/scroll_test.cpp       | #include <SDL.h>                  | @: includes SDL.h (SDL), which only platform/sdl bench/baselines may include
libxmp in the core                        | clean | seam   | music/tunes.cpp                   | #include <xmp.h>                  | @: includes xmp.h (libxmp), which only platform/sdl platform/web platform/common may include
libxmp in the headless platform           | clean | seam   | platform/headless/headless.cpp    | #include <xmp.h>                  | @: includes xmp.h (libxmp), which only platform/sdl platform/web platform/common may include
libxmp in an untracked file outside git   | plain | seam   | pages/planted.cpp                 | # include <xmp.h>                 | @: includes xmp.h (libxmp), which only platform/sdl platform/web platform/common may include
Emscripten in the SDL platform            | clean | seam   | platform/sdl/sdl_window.cpp       | #include <emscripten.h>           | @: includes emscripten.h (Emscripten), which only platform/web may include
Emscripten in the core                    | clean | seam   | app/driver.cpp                    | #include <emscripten/html5.h>     | @: includes emscripten/html5.h (Emscripten), which only platform/web may include
a commented-out include is no include     | clean | none   | gfx/screen.cpp                    | // #include "ui/pointer.h" <SDL.h> |
tests include anything                    | clean | none   | tests/pages/scroll_test.cpp       | #include "editor/export/html.h"   |
a build tree is not read                  | clean | none   | build/gfx/screen.cpp              | #include "ui/pointer.h"           |
a build tree of another name is not read  | clean | none   | build-web/gfx/screen.cpp          | #include <SDL.h>                  |
EOF
)

rm -rf "$work/case"
cp -a "$work/clean" "$work/case"
mkdir "$work/case/out"
touch "$work/case/out/CMakeCache.txt"
printf '#include "ui/pointer.h"\n#include <SDL.h>\n' >"$work/case/out/generated.cpp"
check "$work/case" "a folder CMake has built in is not read" none ""

[ $failures = 0 ] || exit 1
