#!/usr/bin/env bash
# The game's page in Debian's headless Chromium (tests/web/page_test.mjs,
# driving it over the DevTools pipe): packs dist/web/, makes the Linux
# build's F12 picture of tests/demos/screenshot.demo as the Wine stage makes
# it, and runs the page's cases against both. scripts/test-web.sh runs this
# last. Arguments go to the driver (--plant NAME puts a fault into the page).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
LINUX_BUILD="${VILAROTA_LINUX_BUILD:-$ROOT/build}"
PAGE="$ROOT/dist/web"
"$ROOT/scripts/setup.sh" web
"$ROOT/scripts/setup.sh" play
fail() { echo "test-web-page: $*" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

VILAROTA_BUILD_DIR="$LINUX_BUILD" bash "$ROOT/scripts/package-web.sh" > "$WORK/package-web.log" 2>&1 \
  || { tail -30 "$WORK/package-web.log"; fail "scripts/package-web.sh failed"; }
[ -f "$PAGE/index.html" ] || fail "scripts/package-web.sh wrote no $PAGE/index.html"

# The Linux picture: the built game replays the demo under Xvfb, and its F12
# saves the frame in the folder it plays in.
VILAROTA_BUILD_DIR="$LINUX_BUILD" VILAROTA_BUILD_TARGET=vilarota "$ROOT/scripts/build.sh" > "$WORK/build.log" 2>&1 \
  || { tail -30 "$WORK/build.log"; fail "the Linux build failed"; }
ln -s "$ROOT/ArquivosJogo" "$WORK/ArquivosJogo"
(cd "$WORK" && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
  "$LINUX_BUILD/vilarota" --play "$ROOT/tests/demos/screenshot.demo") > "$WORK/linux-shot.log" 2>&1 \
  || { cat "$WORK/linux-shot.log"; fail "the Linux build did not replay screenshot.demo"; }
LINUX_SHOT="$(ls "$WORK"/vilarota-*.png)" || fail "the Linux build's replay saved no picture"

node "$ROOT/tests/web/page_test.mjs" --page "$PAGE" --linux-shot "$LINUX_SHOT" "$@"
