#!/usr/bin/env bash
# The processor-cost table: each program's share of a core (the program and its X server) at rest, holding
# Down on page 5 and switching pages, at four display sizes, with the two plain SDL baselines in the same
# runs. usage: bench/cost_table.sh BUILD ROUNDS SECONDS PROGRAM [PROGRAM...]
set -eu
build=$1 rounds=$2 seconds=$3
shift 3
here=$(dirname "$0")
for size in 800x600 1280x720 1920x1080 2560x1440; do
    for state in idle scroll switch; do
        "$here/cpu_cost.sh" -x -r "$rounds" -s "$seconds" "$size" "$state" "$@" \
            "$build/bench/naive_present opengl" "$build/bench/naive_present software"
    done
done
