#!/usr/bin/env bash
# usage: layers_test.sh SOURCE_DIR. Includes point down: every C++ file of the tree, tracked or not,
# includes only what its folder's row of layers.txt allows, no chain of includes comes back to where it
# started, and no two units of the layers need each other.
set -u
here=$(cd "$(dirname "$0")" && pwd)
table=$here/layers.txt
# shellcheck source=tests/structure/sources.sh
. "$here/sources.sh"
cd "$1" || exit 1

declare -A layer=() allowed=() projectFolders=()
while IFS='|' read -r folder level names; do
    layer[$folder]=$level
    allowed[$folder]=$names
    projectFolders[${folder%%/*}]=1
done < <(table_rows "$table")
# Longest first, so a file finds the innermost folder that holds it.
mapfile -t folders < <(printf '%s\n' "${!layer[@]}" | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2-)

# Sets owner to the folder of the table a path belongs to, or to nothing.
find_owner() {
    owner=
    local folder
    for folder in "${folders[@]}"; do
        [[ $1 == "$folder"/* ]] || continue
        [ -n "${layer[$folder]}" ] && [[ ${1#"$folder"/} == */* ]] && return
        owner=$folder
        return
    done
}

# Sets REPLY to the path with its . and .. steps taken.
normalise() {
    local parts part out=()
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
            '' | .) ;;
            ..) if [ ${#out[@]} -gt 0 ] && [ "${out[-1]}" != .. ]; then unset 'out[-1]'; else out+=(..); fi ;;
            *) out+=("$part") ;;
        esac
    done
    local IFS=/
    REPLY="${out[*]}"
}

# The node of the include graph a file stands for: in the layers its unit, elsewhere the file itself.
node_of() {
    if [ -n "${layer[$2]}" ]; then REPLY=${1%.*}; else REPLY=$1; fi
}

# What a folder's files may include, in words.
rule_of() {
    REPLY="$1 includes its own headers"
    [ -n "${layer[$1]}" ] && [ "${layer[$1]}" -gt 0 ] && REPLY+=" and the layers below ${layer[$1]}"
    [ -n "${allowed[$1]}" ] && REPLY+=" and ${allowed[$1]}"
}

status=0
fail() {
    echo "$1"
    status=1
}

mapfile -t files < <(source_files)
if [ ${#files[@]} = 0 ]; then
    echo "no C++ file under $1"
    exit 1
fi
for file in "${files[@]}"; do
    find_owner "$file"
    [ -n "$owner" ] || fail "$file: in no folder of ${table##*/}"
done

edges=$(mktemp)
loops=$(mktemp)
trap 'rm -f "$edges" "$loops"' EXIT
while IFS=$'\t' read -r file line delimiter path; do
    find_owner "$file"
    from=$owner
    [ -n "$from" ] || continue
    folder=${file%/*}
    if [ "$delimiter" = '"' ] && [ -f "$folder/$path" ]; then normalise "$folder/$path"; else normalise "$path"; fi
    target=$REPLY
    find_owner "$target"
    to=$owner
    if [ -f "$target" ] && [ -n "$to" ]; then
        node_of "$file" "$from"
        source=$REPLY
        node_of "$target" "$to"
        [ "$source" = "$REPLY" ] || echo "$source $REPLY" >>"$edges"
    fi
    [ "${allowed[$from]}" = '*' ] && continue
    if [ -z "$to" ]; then
        if [ -n "${projectFolders[${target%%/*}]:-}" ]; then
            fail "$file:$line: includes $target, which is in no folder of ${table##*/}"
        elif [ "$delimiter" = '"' ] && [ ! -f "$target" ]; then
            fail "$file:$line: includes \"$path\", which is no file beside it or under the root: name a project header by its path from the root, a system one in <>"
        fi
        continue  # a system header
    fi
    [ "$to" = "$from" ] && continue
    [ -n "${layer[$from]}" ] && [ -n "${layer[$to]}" ] && [ "${layer[$to]}" -lt "${layer[$from]}" ] && continue
    [[ " ${allowed[$from]} " == *" $to "* || " ${allowed[$from]} " == *" $target "* ]] && continue
    rule_of "$from"
    fail "$file:$line: includes $target ($to), which $from may not include: $REPLY"
done < <(include_lines "${files[@]}")

# tsort names the members of each loop it finds after a line that says it found one.
members=()
report_loop() {
    [ ${#members[@]} = 0 ] && return
    fail "a loop of includes: $(printf '%s\n' "${members[@]}" | LC_ALL=C sort | paste -sd ' ')"
    members=()
}
if ! tsort "$edges" >/dev/null 2>"$loops"; then
    while IFS= read -r text; do
        case $text in
            *'input contains a loop'*) report_loop ;;
            *) members+=("${text#tsort: }") ;;
        esac
    done <"$loops"
    report_loop
fi
exit $status
