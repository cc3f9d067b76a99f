#!/usr/bin/env bash
# Installs the Debian packages a command needs. Packages already present are
# skipped, so running it again is cheap.
#   setup.sh play  - what building and running the game needs (the play command)
#   setup.sh test  - that, and what the tests, fuzzers and benchmarks need
#   setup.sh windows - what cross-building the Windows zip needs
#   setup.sh windows-test - that, and Wine and Xvfb to test it
#   setup.sh web   - what building the browser build and running its tests needs
# Without an argument it installs everything, as `test` does.
set -euo pipefail

# The compiler, CMake, and the headers of every library the game links or loads.
PLAY_PACKAGES=(
  g++ cmake make pkg-config
  freeglut3-dev libgl-dev libglu1-mesa-dev libx11-dev
  libsdl2-mixer-dev libasound2-dev libpng-dev
)
# Only the tests, fuzzers and benchmarks use these.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libxtst-dev
  imagemagick
  clang libclang-rt-14-dev
  libstb-dev
  desktop-file-utils appstream man-db groff-base
)
# The Windows build: MinGW-w64, the tools to fetch and unpack Debian's
# source packages, zip, nsis (the installer); then Wine to run what it built.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  cmake make dpkg-dev bzip2 xz-utils zip libgtest-dev nsis
)
WINDOWS_TEST_PACKAGES=(wine wine64 xvfb xauth libx11-dev libxtst-dev gcc unzip procps)
# The browser build: Debian's emscripten (its optimiser needs node's acorn,
# from node-acorn), node to run the core tests, GoogleTest's source (built
# with emscripten for them), Chromium, headless, for the page, and Xvfb for
# the Linux build's picture the page's is compared with.
WEB_PACKAGES=(emscripten node-acorn nodejs cmake make libgtest-dev chromium xvfb xauth)

case "${1:-test}" in
  play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  test) PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}") ;;
  windows) PACKAGES=("${WINDOWS_PACKAGES[@]}") ;;
  windows-test) PACKAGES=("${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}") ;;
  web) PACKAGES=("${WEB_PACKAGES[@]}") ;;
  *) echo "usage: setup.sh [play|test|windows|windows-test|web]" >&2; exit 2 ;;
esac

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
