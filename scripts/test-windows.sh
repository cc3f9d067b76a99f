#!/usr/bin/env bash
# The Windows build's tests, under Wine (Debian's wine64) inside Xvfb: the
# core tests cross-built for Windows; the zip's game placing a residence with
# real key events and saving it under %APPDATA%\Vilarota; Ctrl-C and the
# end of the session autosaving it; a session recorded
# with --record verified with --verify; and the Linux demos, each of which
# must verify or be named as a Linux demo. scripts/test.sh runs this last.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VILAROTA_WINDOWS_BUILD:-$ROOT/build-windows}"

if [ "${1:-}" != --in-xvfb ]; then
  "$ROOT/scripts/setup.sh" windows-test
  VILAROTA_WINDOWS_TESTS=ON "$ROOT/scripts/package-windows.sh"
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" --in-xvfb
fi

WORK="$(mktemp -d)"
export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2> /dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "test-windows: $*" >&2; exit 1; }

wineboot -i > "$WORK/wineboot.log" 2>&1
gcc -O1 -Wall -Wextra -o "$WORK/wine_keys" "$ROOT/tests/windows/wine_keys.c" -lX11 -lXtst

# The core tests. Left out, each for its reason:
SKIPPED=(
  # no X display to miss on Windows: the window opens on the desktop
  'StartWithoutDisplay.*'
  # fork and kill
  'SaveFile.KillingTheGameWhileItSavesLeavesTheOldOrTheNewSave'
  # FIFOs and symbolic links
  'Autosaves.ALinkOrPipeInAnAutosavesPlaceIsNeverWrittenThrough'
  'Autosaves.WhenNoNameCanBeWrittenTheFailureSaysWhy'
  # FIFOs
  'History.PipesAndFoldersAreRefusedWithoutWaitingAndNeverWritten'
  'DibFiles.PipesDevicesAndHugeFilesAreRefusedWithoutWaiting'
  'DemoFiles.RecordingIntoAPipeOrOverAnOldDemo'
  # symbolic links
  'History.ALinkInItsPlaceIsRefusedAndNeverWrittenThrough'
  'DemoFiles.TheSavedOutStateIsWrittenOnlyForAReplayThatReachedTheEnd'
  # Windows has no inodes: a file put in the refused file's place is taken for it
  'History.OnlyTheRefusedFileItselfIsMoved'
  # compare with glibc's sscanf, which wraps an overflowing %d where MinGW's
  # clamps it; the game's own scanner reads as on Linux on both
  'ObjScanDifferential.TrickyNumbersMatchLibrary'
  'ObjScanDifferential.RandomTextMatchesLibrary'
)
FILTER="-$(IFS=:; echo "${SKIPPED[*]}")"
(cd "$BUILD/game/tests/windows" && wine ./core_tests.exe --gtest_brief=1 --gtest_filter="$FILTER") \
  > "$WORK/core_tests.log" 2>&1 || { cat "$WORK/core_tests.log"; fail "the core tests failed under Wine"; }
grep "PASSED" "$WORK/core_tests.log" | sed 's/^/test-windows: core tests under Wine: /'

# The zip as a player gets it.
mkdir "$WORK/game"
(cd "$WORK/game" && unzip -q "$ROOT/dist/vilarota-windows-x86_64.zip")
cd "$WORK/game/Vilarota"
APPDATA_DIR="$(winepath -u "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')")"
SAVE="$APPDATA_DIR/Vilarota/Jogo_Salvo.pxo"

# Runs the game with the given arguments while wine_keys plays the steps
# (the last one closes the window), and waits for the game to end.
play() {  # log, steps..., --, game arguments...
  local log="$1"; shift
  local steps=()
  while [ "$1" != -- ]; do steps+=("$1"); shift; done
  shift
  timeout 120 wine ./vilarota.exe "$@" > "$log" 2>&1 &
  local game=$!
  "$WORK/wine_keys" "${steps[@]}" || { kill "$game" 2> /dev/null; fail "could not play the game ($log)"; }
  wait "$game" || { cat "$log"; fail "the game ended with an error"; }
}

# Whether a save holds the one residence and its price (3.000.000).
holds_residence() { [ "$(sed -n 5p "$1")" = 97000000.000000 ] && [ "$(sed -n 7p "$1")" = 1 ]; }

# A residence placed (q) and saved (s), a screenshot (F12), fullscreen and
# back (F11); closing the window ends the game.
play "$WORK/play.log" tap:q sleep:300 tap:s sleep:500 tap:F12 tap:F11 sleep:500 tap:F11 sleep:300 close --
[ -f "$SAVE" ] || fail "no save in %APPDATA%\\Vilarota ($SAVE)"
holds_residence "$SAVE" || fail "the save does not hold the residence and its price: $(head -7 "$SAVE" | tr '\n' ' ')"
grep -q $'\r' "$SAVE" && fail "the save has CRLF line ends"
ls "$APPDATA_DIR"/Vilarota/vilarota-*.png > /dev/null 2>&1 || fail "F12 wrote no screenshot"
echo "test-windows: a residence placed with real keys is saved in %APPDATA%\\Vilarota; F12 wrote a screenshot"

# Ctrl-C (Wine turns SIGINT into the console's Ctrl-C event) ends the game
# with an autosave of what was not saved.
rm -f "$APPDATA_DIR"/Vilarota/*
timeout 120 wine ./vilarota.exe > "$WORK/ctrl-c.log" 2>&1 &
game=$!
"$WORK/wine_keys" tap:q sleep:300 || fail "could not play the game"
# To the game's own process: timeout would pass it on to its whole group as
# well, and a second Ctrl-C ends the game at once.
kill -INT "$(pgrep -P "$game")"
wait "$game" || { cat "$WORK/ctrl-c.log"; fail "the game ended with an error on Ctrl-C"; }
holds_residence "$APPDATA_DIR/Vilarota/Jogo_Salvo.autosave.pxo" || fail "Ctrl-C left no autosave of the residence"
echo "test-windows: Ctrl-C autosaved the residence"

# The end of the Windows session (wineboot -e sends WM_QUERYENDSESSION and
# WM_ENDSESSION, then ends what is left) autosaves as well.
rm -f "$APPDATA_DIR"/Vilarota/*
timeout 120 wine ./vilarota.exe > "$WORK/session-end.log" 2>&1 &
game=$!
"$WORK/wine_keys" tap:q sleep:300 || fail "could not play the game"
wineboot -e
wait "$game" || { cat "$WORK/session-end.log"; fail "the game was ended with the session"; }
holds_residence "$APPDATA_DIR/Vilarota/Jogo_Salvo.autosave.pxo" || fail "the session's end left no autosave of the residence"
echo "test-windows: the end of the session autosaved the residence"

# The menu's "Continuar o jogo nao salvo": a session leaves an unsaved
# residence; the next one waits five seconds without a key (days pass), then
# continues it from the menu and saves it.
rm -f "$APPDATA_DIR"/Vilarota/*
play "$WORK/unsaved.log" tap:q sleep:300 close --
play "$WORK/continued.log" sleep:5000 tap:Escape tap:Down tap:Down tap:Return sleep:500 tap:s sleep:500 close --
holds_residence "$SAVE" || fail "the menu did not bring back the unsaved residence: $(head -7 "$SAVE" | tr '\n' ' ')"
echo "test-windows: the menu continued the unsaved game of the session before"

# One game per play folder: a second one ends with status 1 and leaves the
# folder as it was; the first plays on.
timeout 120 wine ./vilarota.exe > "$WORK/first.log" 2>&1 &
game=$!
"$WORK/wine_keys" tap:q sleep:300 || fail "could not play the game"
before="$(cd "$APPDATA_DIR/Vilarota" && ls -l --time-style=full-iso . && cat Jogo_Salvo.pxo | md5sum)"
status=0
timeout 60 wine ./vilarota.exe > "$WORK/second.log" 2>&1 || status=$?
[ "$status" = 1 ] || { cat "$WORK/second.log"; fail "a second game in the folder ended with status $status, not 1"; }
after="$(cd "$APPDATA_DIR/Vilarota" && ls -l --time-style=full-iso . && cat Jogo_Salvo.pxo | md5sum)"
[ "$before" = "$after" ] || fail "the second game changed the play folder"
"$WORK/wine_keys" close || fail "could not close the first game"
wait "$game" || { cat "$WORK/first.log"; fail "the first game ended with an error"; }
holds_residence "$APPDATA_DIR/Vilarota/Jogo_Salvo.autosave.pxo" || fail "the first game's residence was not autosaved"
echo "test-windows: a second game in the folder ended without touching it; the first kept its residence"

# A session recorded under Wine verifies under Wine.
play "$WORK/record.log" tap:q hold:Up:700 tap:Left tap:w hold:r:500 sleep:300 close -- --record session.demo
head -1 session.demo | grep -qx "vilarota-demo 2 windows" || fail "the demo does not name Windows"
wine ./vilarota.exe --verify session.demo > "$WORK/verify.log" 2>&1 || { cat "$WORK/verify.log"; fail "the recorded session does not verify"; }
grep "verified" "$WORK/verify.log" | sed 's/^/test-windows: /'

# The Linux demos: the same state, or a line naming Linux.
for demo in "$ROOT"/tests/demos/*.demo; do
  said="$(wine ./vilarota.exe --verify "$(winepath -w "$demo")" 2>&1 | tr -d '\r' | grep Vilarota: || true)"
  case "$said" in
    *"verified"*|*"was recorded on Linux"*) echo "test-windows: $(basename "$demo"): ${said#*: demo * }" ;;
    *) fail "$(basename "$demo"): $said" ;;
  esac
done
echo "test-windows: the Windows build passed under Wine"
