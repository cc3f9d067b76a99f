#!/usr/bin/env bash
# Draws the screenshot tool's shots with the web render device in headless
# Chromium and compares each with the Linux build's picture of the same shot
# (the screenshot tool under Xvfb): prints the share of pixels within one and
# within two levels on every channel and the mean difference per channel, and
# leaves both pictures and their difference as PNGs in the output folder.
#   scripts/web-frame.sh [SHOT.png ...]   (default: every shot)
# Needs Debian's emscripten, node-acorn, nodejs, chromium and xvfb.
# VILAROTA_BUILD_DIR: the Linux build (default build/); the page is built in
# build-web-frame/ and the pictures go to build-web-frame/shots/.
# VILAROTA_WEB_FRAME_BOUND=0.75 fails the run when a shot has fewer than that
# share of its pixels within two levels (unset: the numbers are only printed).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VILAROTA_BUILD_DIR:-$ROOT/build}"
WEB="${VILAROTA_WEB_FRAME_DIR:-$ROOT/build-web-frame}"
SHOTS="$WEB/shots"
mkdir -p "$WEB/obj" "$SHOTS"

# The Linux side: the screenshot tool and the glyph tables it is drawn with.
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVILAROTA_TESTS=OFF -DVILAROTA_BENCH=OFF \
    > "$BUILD.configure.log" 2>&1 || { cat "$BUILD.configure.log"; exit 1; }
fi
cmake --build "$BUILD" -j2 --target screenshots vilarota_glyphs > "$WEB/linux-build.log" 2>&1 \
  || { tail -30 "$WEB/linux-build.log"; exit 1; }

# The page: the files the Linux build compiles into the core and the drawing
# (but the PNG writer, which the page does not need), the glyph tables, the
# web device and the page's own file.
sources=$(python3 - "$BUILD/compile_commands.json" <<'PY'
import json, sys
for e in json.load(open(sys.argv[1])):
    command = e.get("command") or " ".join(e.get("arguments", []))
    if any(f" -o CMakeFiles/{t}.dir/" in command for t in ("vilarota_core", "vilarota_render")) \
            and not e["file"].endswith("/render/screenshot.cpp"):
        # the page has no file manager to spawn: its own opener instead of Linux's
        print(e["file"].replace("/platform/folder_opener.cpp", "/platform/folder_opener_web.cpp"))
PY
)
sources="$sources $BUILD/generated/glyph_fonts_data.cpp $ROOT/src/render/glyph_fonts.cpp
  $ROOT/src/render/device_webgl.cpp $ROOT/src/render/webgl_program.cpp $ROOT/tools/web_frame/web_frame.cpp"
# emscripten's optimiser loads acorn from Debian's node modules.
NODE_PATH="$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$')")/.."
export NODE_PATH="$(cd "$NODE_PATH" && pwd)"
FLAGS="-std=c++17 -O2 -Wall -Wextra -ffp-contract=off -fno-fast-math -I$ROOT/src -I$ROOT/tools"
# One source to its object, again when it or any header is newer.
compile() {
  local object="$WEB/obj/$(echo "$1" | sed "s|^$ROOT/||; s|^$BUILD/||; s|/|_|g").o"
  if [ ! -f "$object" ] || [ "$1" -nt "$object" ] \
      || [ -n "$(find "$ROOT/src" "$ROOT/tools" -name '*.h' -newer "$object" | head -1)" ]; then
    em++ $FLAGS -c "$1" -o "$object" || return 1
  fi
  echo "$object"
}
export -f compile
export ROOT BUILD WEB FLAGS
objects=$(printf '%s\n' $sources | xargs -P2 -I{} bash -c 'compile {}')
em++ -O2 $objects -o "$WEB/web_frame.html" --shell-file "$ROOT/tools/web_frame/shell.html" \
  --preload-file "$ROOT/ArquivosJogo@/ArquivosJogo" -sUSE_WEBGL2=0 -sMIN_WEBGL_VERSION=1 -sALLOW_MEMORY_GROWTH=1 \
  -sMINIFY_HTML=0 -sEXIT_RUNTIME=0

# The Linux pictures of the same shots, from the same build.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$BUILD/tools/screenshots/screenshots" --into "$SHOTS" "$@" \
  | sed 's/^/linux: /'

python3 "$ROOT/scripts/web_frame_compare.py" "$WEB" "$SHOTS" "$@"
