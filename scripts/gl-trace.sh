#!/usr/bin/env bash
# Prints one digest per demo of tests/demos: the GL calls the game makes while
# replaying it under --timedemo, traced with apitrace (Debian's `apitrace`
# package) in an Xvfb server. Two builds that draw call for call alike print
# the same digests; the lines of the window system (glX*, with addresses that
# change from run to run) and the program's name are left out.
#   scripts/gl-trace.sh BUILD_DIR [KEEP_DIR]
# KEEP_DIR keeps each demo's call list as text, for a diff of two builds.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:?usage: gl-trace.sh BUILD_DIR [KEEP_DIR]}" && pwd)"
KEEP="${2:-}"
command -v apitrace > /dev/null || { echo "gl-trace: apitrace is missing (apt-get install apitrace)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$ROOT/ArquivosJogo" "$work/"
for demo in "$ROOT"/tests/demos/*.demo; do
    name="$(basename "$demo" .demo)"
    (cd "$work" && xvfb-run -a -s "-screen 0 1024x768x24" \
        apitrace trace -o "$work/$name.trace" "$BUILD/vilarota" --timedemo "$demo" > /dev/null 2>&1)
    apitrace dump --color=never --call-nos=no "$work/$name.trace" | grep -v '^glX\|^// process.name' > "$work/$name.txt"
    echo "$name $(sha256sum < "$work/$name.txt" | cut -d' ' -f1)"
    if [ -n "$KEEP" ]; then mkdir -p "$KEEP" && mv "$work/$name.txt" "$KEEP/"; fi
    rm -f "$work/$name.trace" "$work/$name.txt"
done
