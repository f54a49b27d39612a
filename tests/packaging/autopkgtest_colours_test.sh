#!/usr/bin/env bash
# The autopkgtest, which has no build tree to read the background from, knows the interface by the colours
# of a few panel points: they must be the painted background's there.
# usage: autopkgtest_colours_test.sh INTERFACE_TEST X11_PROBE BACKGROUND_BMP
set -u
test_script=$1 x11=$2 background=$3
read -ra listed < <(sed -n '/^interface=(/,/)$/p' "$test_script" | tr -d '()' | sed 's/^interface=//' | tr '\n' ' ')
if [ ${#listed[@]} -lt 3 ] || [ $((${#listed[@]} % 3)) != 0 ]; then
    echo "FAIL: no X Y COLOUR list in $test_script"
    exit 1
fi
failures=0
for ((i = 0; i < ${#listed[@]}; i += 3)); do
    painted=$("$x11" bmp "$background" "${listed[i]}" "${listed[i + 1]}")
    if [ "$painted" != "${listed[i + 2]}" ]; then
        echo "FAIL: $test_script has ${listed[i + 2]} at ${listed[i]},${listed[i + 1]}; the background has $painted"
        failures=$((failures + 1))
    fi
done
[ $failures = 0 ] || exit 1
echo "PASS: $((${#listed[@]} / 3)) points of the interface, as painted"
