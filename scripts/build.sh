#!/usr/bin/env bash
# Configures and builds the game (and its tests) in build/ with the given CMake options.
# VILAROTA_BUILD_TARGET names one target to build instead of everything.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VILAROTA_BUILD_DIR:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$BUILD.configure.log" 2>&1 \
  || { cat "$BUILD.configure.log"; exit 1; }
cmake --build "$BUILD" -j"$(nproc)" ${VILAROTA_BUILD_TARGET:+--target "$VILAROTA_BUILD_TARGET"}
