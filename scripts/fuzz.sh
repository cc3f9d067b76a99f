#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed number of
# inputs (default 20000; pass another number for a longer run).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-20000}"
BUILD="$ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DVILAROTA_FUZZ=ON -DVILAROTA_TESTS=OFF \
  -DVILAROTA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$BUILD.configure.log" 2>&1 \
  || { cat "$BUILD.configure.log"; exit 1; }
cmake --build "$BUILD" -j"$(nproc)" --target dib_fuzz obj_fuzz obj_file_fuzz save_fuzz demo_fuzz

# The fuzzers write their scratch files in here (tmpfs when there is one); it
# goes even when a fuzzer dies without cleaning up after itself.
shm=/dev/shm; [ -w "$shm" ] || shm="${TMPDIR:-/tmp}"
VILAROTA_FUZZ_TMP="$(mktemp -d "$shm/vilarota-fuzz.XXXXXX")"
export VILAROTA_FUZZ_TMP
trap 'rm -rf "$VILAROTA_FUZZ_TMP"' EXIT

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for target in dib obj obj_file save demo; do
  corpus="$BUILD/corpus-$target"
  mkdir -p "$corpus"
  cp -n "$ROOT/fuzz/seeds/$target/"* "$corpus/"
  echo "Fuzzing the $target reader for $RUNS inputs"
  log="$BUILD/fuzz-$target.log"
  # The readers' own messages (one per refused input) are closed off with
  # -close_fd_mask=3, so the log keeps only the fuzzer's lines and reports.
  if ! (cd "$BUILD" && "./fuzz/${target}_fuzz" -runs="$RUNS" -max_len=65536 -timeout=10 \
          -rss_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 "$corpus" > "$log" 2>&1); then
    grep -E "ERROR|SUMMARY|Test unit written" "$log" || tail -20 "$log"
    echo "Fuzzer $target found a problem (log: $log)"
    exit 1
  fi
  grep -E "stat::number_of_executed_units" "$log"
done
