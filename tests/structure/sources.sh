# shellcheck shell=bash
# What both structure checks read: the tree's C++ files from the file system, tracked or not, so a source
# tarball is checked as a clone is, and every include line in any spelling.

# The C++ files under the current folder, without the leading ./; left out are .git and the build trees:
# build/ and build-*/ (as the source package leaves them out) and any other folder CMake has built in.
source_files() {
    local skip=(-name .git -o -name build -o -name 'build-*') tree
    while IFS= read -r tree; do
        [ "$tree" = . ] || skip+=(-o -path "$tree")
    done < <(find . -name .git -prune -o -name CMakeCache.txt -printf '%h\n')
    find . -type d \( "${skip[@]}" \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print |
        sed 's|^\./||' | LC_ALL=C sort
}

# Every include line of the files given, as FILE TAB LINE TAB DELIMITER TAB PATH, where DELIMITER is " or <:
# #include, # include, #  include, indented or not, quotes or angle brackets.
include_lines() {
    [ $# -gt 0 ] || return 0
    grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^<>"]+[>"]' -- "$@" |
        sed -E 's/^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^<>"]+).*/\1\t\2\t\3\t\4/'
}

# The rows of a table: comments and blank lines left out, each of its |-separated columns trimmed.
table_rows() {
    sed -E -e '/^[[:space:]]*(#|$)/d' -e 's/[[:space:]]*\|[[:space:]]*/|/g' -e 's/^[[:space:]]+|[[:space:]]+$//g' "$1"
}
