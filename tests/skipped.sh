#!/usr/bin/env bash
# Lists the tests that a ctest run (its --output-junit FILE) skipped, each with the reason it gave: its
# "SKIPPED: ..." line, or the message GoogleTest printed after "Skipped".
# usage: tests/skipped.sh JUNIT_FILE
set -eu
[ -f "$1" ] || exit 0
awk '
    function text(s) {
        gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
        gsub(/&amp;/, "\\&", s)
        return s
    }
    /<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); skipped = /status="notrun"/; why = ""; next_is_why = 0 }
    skipped && why == "" && next_is_why { why = $0; next_is_why = 0 }
    skipped && why == "" && /SKIPPED: / { why = $0; sub(/.*SKIPPED: /, "", why) }
    skipped && why == "" && /: Skipped$/ { next_is_why = 1 }
    /<\/testcase>/ && skipped { printf "skipped: %s: %s\n", text(name), why == "" ? "(no reason given)" : text(why); count++ }
    END { if (count) printf "%d test%s skipped\n", count, count == 1 ? "" : "s" }
' "$1"
