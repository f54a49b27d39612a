#!/usr/bin/env bash
# usage: seam_test.sh SOURCE_DIR. The core builds without a display, sound or browser: each platform
# alone includes its libraries, in the folders seam.txt gives them, in every C++ file of the tree, tracked
# or not.
set -u
here=$(cd "$(dirname "$0")" && pwd)
table=$here/seam.txt
# shellcheck source=tests/structure/sources.sh
. "$here/sources.sh"
cd "$1" || exit 1

libraries=() headers=() places=()
while IFS='|' read -r library patterns folders; do
    libraries+=("$library")
    headers+=("$patterns")
    places+=("$folders")
done < <(table_rows "$table")

mapfile -t files < <(source_files)
if [ ${#files[@]} = 0 ]; then
    echo "no C++ file under $1"
    exit 1
fi
status=0
while IFS=$'\t' read -r file line _ path; do
    for i in "${!libraries[@]}"; do
        read -ra patterns <<<"${headers[$i]}"
        for pattern in "${patterns[@]}"; do
            # shellcheck disable=SC2053 # the pattern is a glob
            [[ $path == $pattern ]] || continue
            read -ra folders <<<"${places[$i]}"
            inside=
            for folder in "${folders[@]}"; do
                [[ $file == "$folder"/* ]] && inside=1
            done
            if [ -z "$inside" ]; then
                echo "$file:$line: includes $path (${libraries[$i]}), which only ${places[$i]} may include"
                status=1
            fi
        done
    done
done < <(include_lines "${files[@]}")
exit $status
