#!/usr/bin/env bash
# The browser build's tests: the core library and the core tests compiled
# with Debian's emscripten at -O2 into build-web/ and run once under node,
# on emscripten's in-memory file system (MEMFS) with the source files they
# read embedded. The tests whose subject the browser does not have are left
# out by name below, each with its reason (whole files in tests/web). Then
# the game's page in headless Chromium (scripts/test-web-page.sh).
# scripts/test.sh runs this after the Windows stage.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VILAROTA_WEB_BUILD:-$ROOT/build-web}"
"$ROOT/scripts/setup.sh" web
# emscripten's optimiser loads acorn, which Debian installs among node's own
# modules; node 20 must leave fetch to the program, which loads its wasm
# from the disk.
NODE_PATH="$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$')")/.."
export NODE_PATH="$(cd "$NODE_PATH" && pwd)"
NODE=(node --no-experimental-fetch)
mkdir -p "$BUILD"
fail() { echo "test-web: $*" >&2; exit 1; }

# GoogleTest, from the source Debian's libgtest-dev ships (no threads in the page).
DEPS="$BUILD/deps"
if [ ! -f "$DEPS/lib/libgtest.a" ]; then
  emcmake cmake -S /usr/src/googletest -B "$BUILD/googletest" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$DEPS" -Dgtest_disable_pthreads=ON -DBUILD_SHARED_LIBS=OFF \
    > "$BUILD/googletest.configure.log" 2>&1 || { cat "$BUILD/googletest.configure.log"; exit 1; }
  cmake --build "$BUILD/googletest" -j2 > "$BUILD/googletest.build.log" 2>&1 \
    || { tail -30 "$BUILD/googletest.build.log"; exit 1; }
  cmake --install "$BUILD/googletest" > /dev/null
fi

# The same optimisation as the Linux build (-O2 -DNDEBUG), without its
# debugging information: only the core tests are built.
emcmake cmake -S "$ROOT" -B "$BUILD/game" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_FIND_ROOT_PATH="$DEPS" -DVILAROTA_TESTS=ON -DVILAROTA_BENCH=OFF \
  > "$BUILD/game.configure.log" 2>&1 || { cat "$BUILD/game.configure.log"; exit 1; }
cmake --build "$BUILD/game" -j2 --target core_tests

# The core tests. Left out, each for its reason:
SKIPPED=(
  # FIFOs: the page's file system makes none
  'Autosaves.ALinkOrPipeInAnAutosavesPlaceIsNeverWrittenThrough'
  'DemoFiles.RecordingIntoAPipeOrOverAnOldDemo'
  'History.PipesAndFoldersAreRefusedWithoutWaitingAndNeverWritten'
  'Kinds/KeepingOld.KeepsARegularFileAndRefusesAnythingElse/AFifo'
  'Kinds/RegularFileKinds.OnlyRegularFilesAreOpenedAndRead/fifo_without_writer'
  'Kinds/StaleTemp.OnlyFilesAndLinksAreRemoved/fifo'
  'NewFile.TakenNamesArePassedOver'
  'Paths/NotARegularFile.CountsAsNoSaveAndSIsRefusedWithoutReplacingIt/Fifo'
  'Paths/NotARegularFile.CountsAsNoSaveAndSIsRefusedWithoutReplacingIt/LinkToAFifoElsewhere'
  'SavePaths.AStaleTemporaryFileIsRemovedAtStartUp'
  'StateChange.AFileHoldsTheBytesOnlyWhenEveryByteMatches'
  # FIFOs and /dev/zero
  'DibFiles.PipesDevicesAndHugeFilesAreRefusedWithoutWaiting'
  # /dev/zero: the page's one reads as an empty file
  'Kinds/RegularFileKinds.OnlyRegularFilesAreOpenedAndRead/dev_zero'
  'Paths/NotARegularFile.CountsAsNoSaveAndSIsRefusedWithoutReplacingIt/LinkToDevZero'
  # a mapping is a copy of the file in the page: a file cut later leaves it whole
  'Files/MappedFileCutTest.*'
  'MappedFile.TwoMappingsOpenAtOnceKeepTheirOwnGuards'
  # a loop of links is said as ENOENT, not ELOOP
  'FileReplace.UnreadableOnlyWhenAFileThereCannotBeOpened'
  # a child process that ends or is killed (fork, death tests): the page is
  # one process
  'SaveFile.KillingTheGameWhileItSavesLeavesTheOldOrTheNewSave'
  'GameLoop.ASignalDuringACatchUpStopsItAfterTheTickInHandWithoutAFrame'
  'MappedFileDeathTest.OtherBusErrorsStillEndTheProgram'
  'SavePaths.AnUnreadableSaveIsReportedAndNeverReplaced'
  'SavePaths.RunningOutOfMemoryWhileLoadingIsARefusal'
  'Fatal/ObjReaderFatal.EndsProgramWithMessage/*'
  # compare with the C library's sscanf and rand, which are musl's here (the
  # game's own scanner and generator read and draw as on Linux)
  'NumberScan.TrickyWordsScanAsTheCLibraryAndFscanf'
  'ObjScanDifferential.TrickyNumbersMatchLibrary'
  'ObjScanDifferential.RandomTextMatchesLibrary'
  'GameRand.GivesTheCLibrarysSequenceForEverySeed'
)
FILTER="-$(IFS=:; echo "${SKIPPED[*]}")"
(cd "$BUILD/game/tests/web" && "${NODE[@]}" core_tests.js --gtest_brief=1 --gtest_filter="$FILTER") \
  > "$BUILD/core_tests.log" 2>&1 || { cat "$BUILD/core_tests.log"; fail "the core tests failed under node"; }
grep "PASSED" "$BUILD/core_tests.log" | sed 's/^/test-web: core tests under node: /'
echo "test-web: the browser build passed under node"
# The game's page in headless Chromium, driven over its DevTools pipe.
"$ROOT/scripts/test-web-page.sh"
