#!/usr/bin/env bash
# The Windows build's tests, under Wine (Debian's wine64) inside Xvfb, as a
# Portuguese-speaking player meets them: a Wine user named joão, the zip
# unzipped into a folder named with accents. The executable's resources;
# the core tests cross-built for Windows; the zip's game placing a residence
# with real key events, saving it under %APPDATA%\Vilarota and loading it
# back, F11 changing the window's size and back; the picture F12 saves in a
# replay compared with the Linux build's of the same frame, with buffer
# objects and without; the game on OpenGL 1.1;
# the end of the session autosaving; the menu opening the play folder in
# Explorer; a session recorded with --record verified with --verify and its
# final state written under a name with accents; the Linux demos, each of which must verify
# or be named as a Linux demo; and the installer: silent install, the game
# started from where the shortcut points, silent uninstall keeping the saves.
# scripts/test.sh runs this last.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VILAROTA_WINDOWS_BUILD:-$ROOT/build-windows}"

# The Linux build whose screenshot the Windows build's is compared with
# (scripts/test.sh has built it already).
LINUX_BUILD="${VILAROTA_LINUX_BUILD:-$ROOT/build}"

if [ "${1:-}" != --in-xvfb ]; then
  "$ROOT/scripts/setup.sh" windows-test
  "$ROOT/scripts/setup.sh" play
  VILAROTA_BUILD_DIR="$LINUX_BUILD" VILAROTA_BUILD_TARGET=vilarota "$ROOT/scripts/build.sh"
  VILAROTA_WINDOWS_TESTS=ON "$ROOT/scripts/package-windows.sh"
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" --in-xvfb
fi

WORK="$(mktemp -d)"
export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine names the Windows user, and the profile folder, after USER.
export USER=joão LOGNAME=joão
cleanup() {
  wineserver -k 2> /dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "test-windows: $*" >&2; exit 1; }

wineboot -i > "$WORK/wineboot.log" 2>&1
gcc -O1 -Wall -Wextra -o "$WORK/wine_keys" "$ROOT/tests/windows/wine_keys.c" -lX11 -lXtst
gcc -O1 -Wall -Wextra -o "$WORK/picture_diff" "$ROOT/tests/windows/picture_diff.c" -lpng

# The executable as Explorer sees it: a program of the Windows subsystem, the
# commit's time stamp, and its icon, version information and manifest.
EXE="$BUILD/zip/Vilarota/vilarota.exe"
x86_64-w64-mingw32-objdump -p "$EXE" > "$WORK/objdump.txt"
grep -q "^Subsystem.*(Windows GUI)" "$WORK/objdump.txt" || fail "vilarota.exe is not a program of the Windows subsystem"
# The link leaves no time stamp and strip writes the commit's date
# (the SOURCE_DATE_EPOCH package-windows.sh used), never the build's.
stamp="$(date -d "@$(cat "$BUILD/source-date-epoch")" '+%a %b %e %H:%M:%S %Y')"
grep -q "^Time/Date[[:space:]]*$stamp\$" "$WORK/objdump.txt" \
  || fail "vilarota.exe's time stamp is not the commit's ($stamp): $(grep ^Time/Date "$WORK/objdump.txt")"
# The resource types and how many of each: 3 icon images, 14 (0x0e) icon
# group, 16 (0x10) version, 24 (0x18) manifest.
sed -n '/The .rsrc Resource Directory/,/Resources start/p' "$WORK/objdump.txt" |
  awk '/^[0-9a-f]+   Entry: ID:/ { type = $4 } /^[0-9a-f]+     Entry: ID:/ { ++count[type] }
       END { for (t in count) print t, count[t] }' > "$WORK/resources.txt"
for want in "0x000003 4" "0x00000e 1" "0x000010 1" "0x000018 1"; do
  grep -qx "${want% *}, ${want#* }" "$WORK/resources.txt" \
    || fail "vilarota.exe lacks resources (type and count $want): $(tr '\n' ' ' < "$WORK/resources.txt")"
done
version="$(wine "$EXE" --version | tr -d '\r' | sed -n 's/^Vilarota \([0-9.]*\) .*/\1/p')"
[ "$(strings -el -n 3 "$EXE" | grep -cx "$version")" -gt 0 ] || fail "the version information does not say $version as --version does"
[ "$(strings "$EXE" | grep -c "PerMonitorV2")" -gt 0 ] || fail "the manifest does not ask for per-monitor DPI awareness"
echo "test-windows: vilarota.exe is a Windows-subsystem program with its icon, version $version and manifest, dated $stamp"

# The core tests. Left out, each for its reason:
SKIPPED=(
  # no X display to miss on Windows: the window opens on the desktop
  'StartWithoutDisplay.*'
  # fork and kill
  'SaveFile.KillingTheGameWhileItSavesLeavesTheOldOrTheNewSave'
  # SIGTERM: Windows asks the game to end through the console's handler
  'GameLoop.ASignalDuringACatchUpStopsItAfterTheTickInHandWithoutAFrame'
  # FIFOs and symbolic links
  'Autosaves.ALinkOrPipeInAnAutosavesPlaceIsNeverWrittenThrough'
  'Autosaves.WhenNoNameCanBeWrittenTheFailureSaysWhy'
  # FIFOs
  'History.PipesAndFoldersAreRefusedWithoutWaitingAndNeverWritten'
  'StateChange.AFileHoldsTheBytesOnlyWhenEveryByteMatches'
  'DibFiles.PipesDevicesAndHugeFilesAreRefusedWithoutWaiting'
  'DemoFiles.RecordingIntoAPipeOrOverAnOldDemo'
  # symbolic links
  'History.ALinkInItsPlaceIsRefusedAndNeverWrittenThrough'
  'DemoFiles.TheSavedOutStateIsWrittenOnlyForAReplayThatReachedTheEnd'
  # the Linux demos in tests/demos, which replay exactly only on Linux
  'DemoGuards.ADemoThroughCrlfLineEndsReplaysAsItsOriginal'
  'DemoGuards.AVersionOneSceneryReadingAfterAPlainOneIsRefused'
  # Windows has no inodes: a file put in the refused file's place is taken for it
  'History.OnlyTheRefusedFileItselfIsMoved'
  # glibc's first numbers: the Windows game draws from its C library's own
  # generator, with which the demos recorded there replay
  'Seeds/GameRandKnown.*'
  # the game's generator is the C library's rand itself there: the two share
  # one state, so drawing from both in turns cannot give equal sequences
  'GameRand.GivesTheCLibrarysSequenceForEverySeed'
  # compare with glibc's sscanf, which wraps an overflowing %d where MinGW's
  # clamps it; the game's own scanner reads as on Linux on both
  'ObjScanDifferential.TrickyNumbersMatchLibrary'
  'ObjScanDifferential.RandomTextMatchesLibrary'
)
FILTER="-$(IFS=:; echo "${SKIPPED[*]}")"
(cd "$BUILD/game/tests/windows" && wine ./core_tests.exe --gtest_brief=1 --gtest_filter="$FILTER") \
  > "$WORK/core_tests.log" 2>&1 || { cat "$WORK/core_tests.log"; fail "the core tests failed under Wine"; }
grep "PASSED" "$WORK/core_tests.log" | sed 's/^/test-windows: core tests under Wine: /'

# The zip as a player gets it, unzipped onto the desktop of a synced folder.
GAME="$WORK/game/OneDrive/Área de Trabalho"
mkdir -p "$GAME"
(cd "$GAME" && unzip -q "$ROOT/dist/vilarota-windows-x86_64.zip")
cd "$GAME/Vilarota"
PROFILE="$WINEPREFIX/drive_c/users/joão"
[ -d "$PROFILE" ] || fail "Wine made no profile for the user joão: $(ls "$WINEPREFIX/drive_c/users")"
APPDATA_DIR="$PROFILE/AppData/Roaming"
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
  "$WORK/wine_keys" "${steps[@]}" > "$log.keys" || { kill "$game" 2> /dev/null; fail "could not play the game ($log)"; }
  wait "$game" || { cat "$log"; fail "the game ended with an error"; }
}

# Whether a save holds the one residence and its price (3.000.000).
holds_residence() { [ "$(sed -n 5p "$1")" = 97000000.000000 ] && [ "$(sed -n 7p "$1")" = 1 ]; }

# A residence placed (q) and saved (s), a screenshot (F12), fullscreen and
# back (F11) with the window's size read at each step; closing the window
# ends the game.
play "$WORK/play.log" tap:q sleep:300 tap:s sleep:500 tap:F12 size tap:F11 sleep:700 size tap:F11 sleep:700 size close --
[ -f "$SAVE" ] || fail "no save in %APPDATA%\\Vilarota ($SAVE): $(find "$WINEPREFIX/drive_c/users" -name 'Vilarota*')"
holds_residence "$SAVE" || fail "the save does not hold the residence and its price: $(head -7 "$SAVE" | tr '\n' ' ')"
grep -q $'\r' "$SAVE" && fail "the save has CRLF line ends"
grep -qF 'Jogo salvo em C:\users\joão\AppData\Roaming\Vilarota\Jogo_Salvo.pxo' "$WORK/play.log" \
  || fail "the save's line does not name its folder in full: $(grep -a 'Jogo salvo' "$WORK/play.log")"
ls "$APPDATA_DIR"/Vilarota/vilarota-*.png > /dev/null 2>&1 || fail "F12 wrote no screenshot"
read -r -a sizes <<< "$(grep -x '[0-9]*x[0-9]*' "$WORK/play.log.keys" | tr '\n' ' ')"
[ "${#sizes[@]}" = 3 ] && [ "${sizes[1]}" = 1024x768 ] && [ "${sizes[0]}" = "${sizes[2]}" ] && [ "${sizes[0]}" != 1024x768 ] \
  || fail "F11 did not fill the screen and come back: ${sizes[*]}"
echo "test-windows: in a folder and under a user named with accents, a residence placed with real keys is saved in %APPDATA%\\Vilarota; F12 wrote a screenshot; F11 went ${sizes[0]} -> ${sizes[1]} -> ${sizes[2]}"
LIVE_SHOT="$WORK/live.png"
cp "$(ls "$APPDATA_DIR"/Vilarota/vilarota-*.png | head -1)" "$LIVE_SHOT"

# The picture as the player sees it: tests/demos/screenshot.demo, recorded
# on Linux with F12 pressed over a city in the making (sky, clouds, the
# textured ground, a site's wire frame, the HUD, the message line), is
# replayed by the Linux build and by this one; each saves the picture of
# that frame. Both draw through Mesa's llvmpipe in this Xvfb, so what differs
# is the Windows side alone: Wine's glu32, MinGW's sin and cos, its rand.
SHOT_DEMO="$ROOT/tests/demos/screenshot.demo"
mkdir "$WORK/linux-shot"
ln -s "$ROOT/ArquivosJogo" "$WORK/linux-shot/ArquivosJogo"
(cd "$WORK/linux-shot" && SDL_AUDIODRIVER=dummy "$LINUX_BUILD/vilarota" --play "$SHOT_DEMO") > "$WORK/linux-shot.log" 2>&1 \
  || { cat "$WORK/linux-shot.log"; fail "the Linux build did not replay screenshot.demo"; }
LINUX_SHOT="$(ls "$WORK"/linux-shot/vilarota-*.png)" || fail "the Linux build's replay saved no picture"
rm -f "$APPDATA_DIR"/Vilarota/vilarota-*.png
# A Linux demo replays exactly only on Linux: its own line says so.
timeout 120 wine ./vilarota.exe --play "$(winepath -w "$SHOT_DEMO")" > "$WORK/wine-shot.log" 2>&1 \
  || grep -q "was recorded on Linux" "$WORK/wine-shot.log" || { cat "$WORK/wine-shot.log"; fail "the Windows build did not replay screenshot.demo"; }
WINE_SHOT="$(ls "$APPDATA_DIR"/Vilarota/vilarota-*.png)" || fail "the Windows build's replay saved no picture"
# Measured: not one of the 480,000 pixels differs. The bound of 32 leaves
# room for a few pixels along an edge that another GLU or C library rounds
# to the other side, and no more: a frame black, flipped or one pixel to
# the side differs in 200,000 pixels or more, the start hint's line in
# 9,937, the F of the HUD's "Modo: F" in 54.
compared="$("$WORK/picture_diff" "$LINUX_SHOT" "$WINE_SHOT" 32)" \
  || fail "the F12 picture is not the Linux build's: $compared"
echo "test-windows: the F12 picture of screenshot.demo's frame against the Linux build's: $compared"
# ... and a picture of another frame is told apart.
other="$("$WORK/picture_diff" "$LINUX_SHOT" "$LIVE_SHOT" 32)" \
  && fail "the comparison takes another frame for screenshot.demo's: $other"
# On OpenGL 1.1 (no buffer objects: the shapes drawn from memory) the
# frame is the same picture too.
rm -f "$APPDATA_DIR"/Vilarota/vilarota-*.png
MESA_GL_VERSION_OVERRIDE=1.1 timeout 120 wine ./vilarota.exe --play "$(winepath -w "$SHOT_DEMO")" > "$WORK/wine-shot-gl11.log" 2>&1 \
  || grep -q "was recorded on Linux" "$WORK/wine-shot-gl11.log" || { cat "$WORK/wine-shot-gl11.log"; fail "the Windows build did not replay screenshot.demo on OpenGL 1.1"; }
GL11_SHOT="$(ls "$APPDATA_DIR"/Vilarota/vilarota-*.png)" || fail "the Windows build's replay on OpenGL 1.1 saved no picture"
compared="$("$WORK/picture_diff" "$LINUX_SHOT" "$GL11_SHOT" 32)" \
  || fail "on OpenGL 1.1 the F12 picture is not the Linux build's: $compared"
echo "test-windows: the same on OpenGL 1.1: $compared"
rm -f "$APPDATA_DIR"/Vilarota/vilarota-*.png

# Started again, the game loads that save: saved at once, it still holds the residence.
rm "$SAVE"* 2> /dev/null || true
play "$WORK/play.log" tap:q sleep:300 tap:s sleep:500 close --
play "$WORK/reload.log" tap:s sleep:500 close --
holds_residence "$SAVE" || fail "the save was not loaded back: $(head -7 "$SAVE" | tr '\n' ' ')"
echo "test-windows: the save in the accented folder loads back"

# OpenGL 1.1, as Windows' own without a graphics driver: no buffer objects,
# the shapes drawn from memory; the game plays and takes its screenshot.
rm -f "$APPDATA_DIR"/Vilarota/vilarota-*.png
MESA_GL_VERSION_OVERRIDE=1.1 play "$WORK/gl11.log" tap:q tap:a sleep:300 tap:F12 sleep:500 close --
ls "$APPDATA_DIR"/Vilarota/vilarota-*.png > /dev/null 2>&1 || fail "on OpenGL 1.1 F12 wrote no screenshot"
echo "test-windows: on OpenGL 1.1 the game plays and draws"

# Ctrl-C reaches the game only through a console it attached to: Wine
# gives none to a program of the Windows subsystem started from a Unix
# shell (SIGINT is ignored there), so that path is left to real Windows.

# The end of the Windows session (wineboot -e sends WM_QUERYENDSESSION and
# WM_ENDSESSION, then ends what is left) autosaves as well.
rm -f "$APPDATA_DIR"/Vilarota/*
timeout 120 wine ./vilarota.exe > "$WORK/session-end.log" 2>&1 &
game=$!
"$WORK/wine_keys" tap:q sleep:300 > /dev/null || fail "could not play the game"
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

# The menu's "Mostrar a pasta do jogo" (Esc, then m): Explorer opens the
# play folder, named with the accent of its user. Its window is closed
# again, so that wine_keys finds only the game's after this.
timeout 120 wine ./vilarota.exe > "$WORK/folder.log" 2>&1 &
game=$!
"$WORK/wine_keys" tap:Escape tap:m sleep:2000 close > /dev/null || fail "could not play the game"
wait "$game" || { cat "$WORK/folder.log"; fail "the game ended with an error"; }
explorer="$(pgrep -fx 'C:\\windows\\system32\\explorer.exe C:\\users\\joão\\AppData\\Roaming\\Vilarota')" \
  || { ps -eo args | grep -i explorer; fail "the menu did not open the play folder in Explorer"; }
kill $explorer
grep -q "could not open" "$WORK/folder.log" && fail "the game said it could not open the folder: $(grep -a 'could not open' "$WORK/folder.log")"
echo "test-windows: the menu opened C:\\users\\joão\\AppData\\Roaming\\Vilarota in Explorer"

# One game per play folder: a second one ends with status 1 and leaves the
# folder as it was; the first plays on.
timeout 120 wine ./vilarota.exe > "$WORK/first.log" 2>&1 &
game=$!
"$WORK/wine_keys" tap:q sleep:300 > /dev/null || fail "could not play the game"
before="$(cd "$APPDATA_DIR/Vilarota" && ls -l --time-style=full-iso . && cat Jogo_Salvo.pxo | md5sum)"
status=0
timeout 60 wine ./vilarota.exe > "$WORK/second.log" 2>&1 || status=$?
[ "$status" = 1 ] || { cat "$WORK/second.log"; fail "a second game in the folder ended with status $status, not 1"; }
after="$(cd "$APPDATA_DIR/Vilarota" && ls -l --time-style=full-iso . && cat Jogo_Salvo.pxo | md5sum)"
[ "$before" = "$after" ] || fail "the second game changed the play folder"
"$WORK/wine_keys" close > /dev/null || fail "could not close the first game"
wait "$game" || { cat "$WORK/first.log"; fail "the first game ended with an error"; }
holds_residence "$APPDATA_DIR/Vilarota/Jogo_Salvo.autosave.pxo" || fail "the first game's residence was not autosaved"
echo "test-windows: a second game in the folder ended without touching it; the first kept its residence"

# A session recorded under Wine verifies under Wine.
play "$WORK/record.log" tap:q hold:Up:700 tap:Left tap:w hold:r:500 sleep:300 close -- --record session.demo
head -1 session.demo | grep -qx "vilarota-demo 2 windows" || fail "the demo does not name Windows"
wine ./vilarota.exe --verify session.demo > "$WORK/verify.log" 2>&1 || { cat "$WORK/verify.log"; fail "the recorded session does not verify"; }
grep "verified" "$WORK/verify.log" | sed 's/^/test-windows: /'
# Its final state written under a name with accents, twice: made, then replaced.
for _ in 1 2; do
  wine ./vilarota.exe --verify session.demo --save-out "saída ção.pxo" > "$WORK/save-out.log" 2>&1 \
    || { cat "$WORK/save-out.log"; fail "--save-out with an accented name failed"; }
  [ "$(sed -n 7p "saída ção.pxo")" = 1 ] || fail "--save-out did not write the replayed residence into 'saída ção.pxo'"
done
left="$(ls | grep 'saída ção' | grep -vx -e 'saída ção.pxo' -e 'saída ção.historico.csv' || true)"
[ -z "$left" ] || fail "--save-out left files beside 'saída ção.pxo' and its history: $left"
echo "test-windows: --save-out wrote and replaced 'saída ção.pxo'"

# The Linux demos: the same state, or a line naming Linux.
for demo in "$ROOT"/tests/demos/*.demo; do
  said="$(wine ./vilarota.exe --verify "$(winepath -w "$demo")" 2>&1 | tr -d '\r' | grep Vilarota: || true)"
  case "$said" in
    *"verified"*|*"was recorded on Linux"*) echo "test-windows: $(basename "$demo"): ${said#*: demo * }" ;;
    *) fail "$(basename "$demo"): $said" ;;
  esac
done
# The installer, silent (/S): the game goes into
# %LOCALAPPDATA%\Programs\Vilarota with a Start menu shortcut and an entry
# in Add/Remove Programs; the game started from there plays in the same
# %APPDATA%\Vilarota; the silent uninstall removes the program and keeps
# the saves.
cd "$WORK"
PROGRAM="$PROFILE/AppData/Local/Programs/Vilarota"
SHORTCUT="$APPDATA_DIR/Microsoft/Windows/Start Menu/Programs/Vilarota.lnk"
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vilarota'
started=$(date +%s%N)
wine "$ROOT/dist/vilarota-instalador.exe" /S || fail "the installer failed"
installed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
for f in vilarota.exe desinstalar.exe THIRD-PARTY-NOTICES.txt ArquivosJogo/mus.wav; do
  [ -f "$PROGRAM/$f" ] || fail "the installer put no $f in $PROGRAM"
done
[ -f "$SHORTCUT" ] || fail "the installer made no Start menu shortcut"
# (grep -c reads to the end: grep -q would stop strings mid-way, and pipefail fail the check.)
[ "$({ strings -el "$SHORTCUT"; strings "$SHORTCUT"; } | grep -ci 'Programs\\Vilarota\\vilarota.exe')" -gt 0 ] \
  || fail "the shortcut does not lead to the installed game"
[ "$(wine reg query "$KEY" /v UninstallString 2> /dev/null | grep -c 'desinstalar.exe')" -gt 0 ] \
  || fail "the uninstaller is not registered in Add/Remove Programs"
echo "test-windows: the installer installed silently in ${installed_ms} ms into %LOCALAPPDATA%\\Programs\\Vilarota, with its shortcut and uninstaller"
rm -f "$APPDATA_DIR"/Vilarota/*
cd "$WORK"
timeout 120 wine "$PROGRAM/vilarota.exe" > "$WORK/installed.log" 2>&1 &
game=$!
"$WORK/wine_keys" tap:q sleep:300 tap:s sleep:500 close > /dev/null || fail "could not play the installed game"
wait "$game" || { cat "$WORK/installed.log"; fail "the installed game ended with an error"; }
holds_residence "$SAVE" || fail "the installed game did not save in %APPDATA%\\Vilarota"
# The uninstaller copies itself away and returns at once: wait for the folder to go.
wine "$PROGRAM/desinstalar.exe" /S || fail "the uninstaller failed"
for _ in $(seq 100); do [ -e "$PROGRAM" ] || break; sleep 0.2; done
[ -e "$PROGRAM" ] && fail "the uninstaller left $(ls "$PROGRAM")"
[ -e "$SHORTCUT" ] && fail "the uninstaller left the shortcut"
wine reg query "$KEY" > /dev/null 2>&1 && fail "the uninstaller left its Add/Remove Programs entry"
holds_residence "$SAVE" || fail "the uninstaller did not keep the save"
echo "test-windows: the installed game saved in %APPDATA%\\Vilarota; the uninstaller removed the program and kept the save"
echo "test-windows: the Windows build passed under Wine"
