#!/usr/bin/env bash
# The game as a web page: dist/web/ with index.html, vilarota.js,
# vilarota.wasm and vilarota.data (the assets at /ArquivosJogo and the
# demos of tests/demos at /demos), built with Debian's emscripten at -O2 in
# the browser build's folder (build-web/game, shared with scripts/test-web.sh:
# the core is compiled once for both). Any static file server hosts it:
#   python3 -m http.server -d dist/web   (then http://127.0.0.1:8000/)
# The text's glyph tables come from the Linux build (VILAROTA_BUILD_DIR,
# default build/), whose glyph_dump is built first when missing.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
LINUX="${VILAROTA_BUILD_DIR:-$ROOT/build}"
BUILD="${VILAROTA_WEB_BUILD:-$ROOT/build-web}"
DIST="${VILAROTA_WEB_DIST:-$ROOT/dist/web}"
"$ROOT/scripts/setup.sh" web
fail() { echo "package-web: $*" >&2; exit 1; }

# The glyph tables, from the Linux build's libglut.
GLYPHS="$LINUX/generated/glyph_fonts_data.cpp"
if [ ! -f "$LINUX/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$LINUX" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVILAROTA_TESTS=OFF -DVILAROTA_BENCH=OFF \
    > "$LINUX.configure.log" 2>&1 || { cat "$LINUX.configure.log"; exit 1; }
fi
cmake --build "$LINUX" -j2 --target vilarota_glyphs > /dev/null || fail "the Linux build's glyph tables failed"
[ -f "$GLYPHS" ] || fail "no glyph tables at $GLYPHS"

# emscripten's optimiser loads acorn, which Debian installs among node's own modules.
NODE_PATH="$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$')")/.."
export NODE_PATH="$(cd "$NODE_PATH" && pwd)"

# The same configuration as scripts/test-web.sh (-O2 -DNDEBUG), so neither
# rebuilds the other's objects; the tests stay as that script last set them.
mkdir -p "$BUILD"
TESTS=()
[ -f "$BUILD/game/CMakeCache.txt" ] || TESTS=(-DVILAROTA_TESTS=OFF)
emcmake cmake -S "$ROOT" -B "$BUILD/game" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_FIND_ROOT_PATH="$BUILD/deps" -DVILAROTA_BENCH=OFF "${TESTS[@]}" \
  -DVILAROTA_GLYPH_TABLES="$GLYPHS" > "$BUILD/game.configure.log" 2>&1 || { cat "$BUILD/game.configure.log"; exit 1; }
cmake --build "$BUILD/game" -j2 --target vilarota

mkdir -p "$DIST"
cp "$BUILD/game/vilarota.html" "$DIST/index.html"
cp "$BUILD/game/vilarota.js" "$BUILD/game/vilarota.wasm" "$BUILD/game/vilarota.data" "$DIST/"
echo "package-web: the page is in $DIST (python3 -m http.server -d $DIST, then http://127.0.0.1:8000/)"
