#!/usr/bin/env bash
# Includes point down: app/ over ui/ over pages/ over music/ and ticker/ over gfx/ over the platform's
# interfaces, and no chain of includes comes back to where it started.
set -u
cd "$1" || exit 1
status=0
layer() {
    case $1 in
        app) echo 5 ;; ui) echo 4 ;; pages) echo 3 ;; music | ticker) echo 2 ;; gfx) echo 1 ;; platform) echo 0 ;;
        *) echo -1 ;;
    esac
}
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
    from=${file%%/*}
    while IFS= read -r included; do
        [ -n "$included" ] || continue
        if [ -f "$included" ]; then
            target=$included
        elif [ -f "$(dirname "$file")/$included" ]; then
            target=$(dirname "$file")/$included
        else
            continue  # generated, or a system header
        fi
        echo "$file $target" >>"$edges"
        to=${target%%/*}
        if [ "$(layer "$from")" -ge 0 ] && [ "$to" != "$from" ] && [ "$(layer "$to")" -ge "$(layer "$from")" ]; then
            echo "$file includes $target, which is not below it"
            status=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files '*.cpp' '*.h')
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
    echo "a loop of includes:"
    grep -v 'input contains a loop' "$edges.loop" | sed 's/^tsort: /  /'
    status=1
fi
rm -f "$edges.loop"
exit $status
