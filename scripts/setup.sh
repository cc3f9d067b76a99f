#!/usr/bin/env bash
# Installs every Debian package the game, its tests, fuzzers and benchmarks need.
# Packages already present are skipped, so running it again is cheap.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config
  freeglut3-dev libgl-dev libglu1-mesa-dev libx11-dev
  libsdl2-mixer-dev libasound2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libxtst-dev
  imagemagick
  clang libclang-rt-14-dev
  libstb-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
