#!/usr/bin/env bash
# Installs what is missing, checks the includes' structure and that the
# developers' map names only what is in the tree, builds everything
# and runs every test: the tests without a display, the GL tests inside an
# Xvfb server started here, then the whole suite again under the address and
# undefined-behaviour sanitizers, a short run of each fuzzer, the Windows
# build under Wine (scripts/test-windows.sh), and last the browser build's
# core tests under node and the game's page in headless Chromium
# (scripts/test-web.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/setup.sh" test
# The folders' order and no loops of includes, from the include lines alone.
bash "$ROOT/scripts/check_includes.sh"
# Every path and name DEVELOPERS.md gives in backticks is in the tree.
bash "$ROOT/scripts/check_docs.sh"

run_suite() {  # build dir, extra CMake options...
  local build="$1"; shift
  VILAROTA_BUILD_DIR="$build" "$ROOT/scripts/build.sh" "$@"
  # -noreset: by default Xvfb resets itself whenever its last client leaves,
  # and a test starting in that moment cannot open the display.
  (cd "$build" && xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
      ctest --output-on-failure --no-tests=error -j"$(nproc)" --timeout 600)
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# The run command configures build/ without tests; switch them back on here.
run_suite "$ROOT/build" -DVILAROTA_TESTS=ON -DVILAROTA_BENCH=ON
run_suite "$ROOT/build-asan" -DVILAROTA_SANITIZE=ON -DVILAROTA_TESTS=ON -DVILAROTA_BENCH=OFF
"$ROOT/scripts/fuzz.sh" 5000
# The Windows build, cross-compiled and tested under Wine: a stage of its own.
"$ROOT/scripts/test-windows.sh"
# The browser build's core library and tests under node: a stage of its own.
"$ROOT/scripts/test-web.sh"
echo "Vilarota: all tests passed"
