#!/usr/bin/env bash
# Checks that what DEVELOPERS.md (or the file given) names in backticks is in
# the tree, so the map never points at a file or a function that moved:
#  - a span with a space or a <placeholder> is a command, code or a pattern:
#    not checked;
#  - a span whose first part is a folder at the root or in src/ (`bench/`,
#    `shell/game_end.cpp`, `tests/demos/*.demo`) is a path: a file or folder
#    (globs allowed) from the root or from src/;
#  - a file name alone (`game_end_win.cpp`, `*_win.cpp`), ending in a source
#    or script extension, is a file anywhere in the tree;
#  - anything else is a name (`saveGame`, `ModelHandle::load`, `--verify`):
#    each of its words (letters, digits, _) is a whole word in src/, tests/,
#    scripts/, tools/, data/, bench/, fuzz/ or the CMake files.
# Prints one line per span that names nothing and exits 1 on any.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DOC="${1:-$ROOT/DEVELOPERS.md}"
cd "$ROOT"

words=$(mktemp)
trap 'rm -f "$words"' EXIT
# This script's own words do not count.
grep -rhoI --exclude=check_docs.sh '[A-Za-z0-9_]\+' src tests scripts tools data bench fuzz cmake CMakeLists.txt |
    sort -u > "$words"
declare -A known
while read -r word; do known[$word]=1; done < "$words"

# The tree's folders: those git tracks files in (what a build writes, such as
# dist/, is not the tree), or every folder outside git.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    folders=" $(git ls-files | sed -n 's|^\(src/\)\{0,1\}\([^/]*\)/.*|\2|p' | sort -u | tr '\n' ' ') "
else
    folders=" $(find . src -mindepth 1 -maxdepth 1 -type d -printf '%f ') "
fi
extensions='cpp|h|c|sh|cmake|txt|md|demo|nsi|in'

isPath() { local first=${1%%/*}; [[ "$1" == */* && -n "$first" && "$folders" == *" $first "* ]]; }
isFileName() { [[ "$1" != */* && "$1" =~ ^[A-Za-z0-9_*][A-Za-z0-9_.*-]*\.($extensions)$ ]]; }

pathExists() {  # a file or folder, globs allowed, from the root or from src/
    local base
    for base in . src; do
        compgen -G "$base/$1" > /dev/null && return 0
    done
    return 1
}

fileInTree() {
    [ -n "$(find . \( -name .git -o -type d -name 'build*' \) -prune -o -name "$1" -print -quit)" ]
}

wordsKnown() {
    local rest="$1"
    while [[ "$rest" =~ [A-Za-z0-9_]+ ]]; do
        [ -n "${known[${BASH_REMATCH[0]}]:-}" ] || return 1
        rest=${rest#*"${BASH_REMATCH[0]}"}
    done
}

missing() {  # the reason a span names nothing, or nothing when it is there
    local span="$1"
    if [[ "$span" == *" "* || "$span" == *"<"* ]]; then
        return
    elif isPath "$span"; then
        pathExists "$span" || echo "no such file or folder"
    elif isFileName "$span"; then
        fileInTree "$span" || echo "no file of that name in the tree"
    else
        wordsKnown "$span" || echo "no such name in the code, tests, scripts or data"
    fi
}

status=0
declare -A seen
while IFS=: read -r line text; do
    while read -r quoted; do
        span=${quoted:1:${#quoted}-2}
        [ -z "$span" ] || [ -n "${seen[$span]:-}" ] && continue
        seen[$span]=1
        why=$(missing "$span")
        if [ -n "$why" ]; then
            echo "check_docs: $(basename "$DOC"):$line: \`$span\`: $why"
            status=1
        fi
    done < <(grep -o '`[^`]*`' <<< "$text")
done < <(grep -n '`' "$DOC")
[ "$status" = 0 ] && echo "check_docs: every path and name in backticks in $(basename "$DOC") is in the tree"
exit "$status"
