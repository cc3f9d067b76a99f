#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in its window.
# The game keeps its save file in its working directory, so it runs from a
# folder outside the build tree that a rebuild or a clean does not wipe.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh" play
# Only the game itself: the asset generator and the other developer tools
# are for developers and would double the first start.
VILAROTA_BUILD_TARGET=vilarota "$ROOT/scripts/build.sh" -DVILAROTA_TESTS=OFF -DVILAROTA_BENCH=OFF

PLAY_DIR="${VILAROTA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/vilarota}"
mkdir -p "$PLAY_DIR"
rm -rf "$PLAY_DIR/ArquivosJogo"
cp -r "$ROOT/ArquivosJogo" "$PLAY_DIR/ArquivosJogo"

cd "$PLAY_DIR"
echo "Vilarota: playing in $PLAY_DIR (your save is Jogo_Salvo.pxo there)"
exec "${VILAROTA_BUILD_DIR:-$ROOT/build}/vilarota" "$@"
