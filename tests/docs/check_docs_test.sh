#!/usr/bin/env bash
# scripts/check_docs.sh on a map of its own: each planted wrong path, file
# name and name is said in one line and the check fails; commands and
# patterns are not checked; the paths and names in the tree pass.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Made here, so no file of the tree holds the planted names.
stamp="$$x$RANDOM"
cat > "$dir/MAP.md" <<MAP
| Rule | File | Function(s) |
|---|---|---|
| there | \`shell/keyboard.cpp\`, \`tests/demos/*.demo\`, \`bench/\`, \`game_end_win.cpp\` | \`keyDown\`, \`ModelHandle::load\`, \`--verify\` |
| moved | \`world/planted$stamp.cpp\`, \`planted${stamp}_win.cpp\` | \`planted$stamp\`, \`ModelHandle::planted$stamp\` |
| not checked | \`run planted$stamp --now\`, \`<planted$stamp>.csv\` | |
MAP
status=0
out=$(bash "$ROOT/scripts/check_docs.sh" "$dir/MAP.md") || status=$?
expected="check_docs: MAP.md:4: \`world/planted$stamp.cpp\`: no such file or folder
check_docs: MAP.md:4: \`planted${stamp}_win.cpp\`: no file of that name in the tree
check_docs: MAP.md:4: \`planted$stamp\`: no such name in the code, tests, scripts or data
check_docs: MAP.md:4: \`ModelHandle::planted$stamp\`: no such name in the code, tests, scripts or data"
if [ "$status" != 1 ] || [ "$out" != "$expected" ]; then
    echo "check_docs_test: expected status 1 and"
    echo "$expected"
    echo "check_docs_test: got status $status and"
    echo "$out"
    exit 1
fi
head -n 3 "$dir/MAP.md" > "$dir/CLEAN.md"
if ! out=$(bash "$ROOT/scripts/check_docs.sh" "$dir/CLEAN.md"); then
    echo "check_docs_test: a map of names in the tree failed:"
    echo "$out"
    exit 1
fi
echo "check_docs_test: the planted names are said, one line each, and the check fails; without them it passes"
