#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows and writes
# dist/vilarota-windows-x86_64.zip: vilarota.exe (linked statically: no DLLs
# to carry), ArquivosJogo, a short LEIA-ME.txt/README.txt and
# THIRD-PARTY-NOTICES.txt; and the installer dist/vilarota-instalador.exe
# (makensis, data/windows/vilarota.nsi) with the same files.
# Both are the same bytes for one commit: every date in them is the commit's
# (SOURCE_DATE_EPOCH, unless given), the executable has no time stamp, and
# the zip's entries are sorted.
# freeglut, zlib and libpng are built for Windows from Debian's own source
# packages (fetched by windows-sources.sh into build-windows/, never kept in
# the repository); OpenGL, GLU and the sound (winmm) are Windows' own.
# VILAROTA_WINDOWS_TESTS=ON also builds the core tests (test-windows.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VILAROTA_WINDOWS_BUILD:-$ROOT/build-windows}"
DEPS="$BUILD/deps"
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct 2> /dev/null || echo 0)}"
mkdir -p "$BUILD"
echo "$SOURCE_DATE_EPOCH" > "$BUILD/source-date-epoch"  # for test-windows.sh
"$ROOT/scripts/setup.sh" windows
"$ROOT/scripts/windows-sources.sh" "$BUILD/src" freeglut zlib libpng1.6

CC=x86_64-w64-mingw32-gcc-posix
AR=x86_64-w64-mingw32-ar
mkdir -p "$DEPS/include" "$DEPS/lib"

# A static library from the C files of one folder, compiled in place.
static_library() {  # name, source folder, files...
  local name="$1" dir="$2"; shift 2
  local objects="$BUILD/obj-$name"
  mkdir -p "$objects"
  for f in "$@"; do
    "$CC" -O2 -I"$DEPS/include" -I"$dir" -c "$dir/$f" -o "$objects/${f%.c}.o" &
    # two compilers at a time at most
    [ "$(jobs -r | wc -l)" -ge 2 ] && wait -n
  done
  wait
  rm -f "$DEPS/lib/lib$name.a"
  "$AR" rcs "$DEPS/lib/lib$name.a" "$objects"/*.o
}

if [ ! -f "$DEPS/lib/libz.a" ]; then
  Z="$BUILD/src/zlib"
  static_library z "$Z" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp "$Z/zlib.h" "$Z/zconf.h" "$DEPS/include/"
fi
if [ ! -f "$DEPS/lib/libpng.a" ]; then
  P="$BUILD/src/libpng1.6"
  cp "$P/scripts/pnglibconf.h.prebuilt" "$P/pnglibconf.h"
  static_library png "$P" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c \
    pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
  cp "$P/png.h" "$P/pngconf.h" "$P/pnglibconf.h" "$DEPS/include/"
fi
if [ ! -f "$DEPS/lib/libfreeglut_static.a" ]; then
  cmake -S "$BUILD/src/freeglut" -B "$BUILD/freeglut" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/scripts/windows-toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$DEPS" \
    -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_DEMOS=OFF \
    -DFREEGLUT_GLES=OFF -DFREEGLUT_REPLACE_GLUT=OFF > "$BUILD/freeglut.configure.log" 2>&1 \
    || { cat "$BUILD/freeglut.configure.log"; exit 1; }
  cmake --build "$BUILD/freeglut" -j2 > "$BUILD/freeglut.build.log" 2>&1 || { tail -30 "$BUILD/freeglut.build.log"; exit 1; }
  cmake --install "$BUILD/freeglut" > /dev/null
  # The game includes <GL/glut.h>, which freeglut installs only as a GLUT
  # replacement (which would also rename its library).
  cp "$BUILD/src/freeglut/include/GL/glut.h" "$DEPS/include/GL/"
fi

TESTS="${VILAROTA_WINDOWS_TESTS:-OFF}"
# GoogleTest for the core tests, from the source Debian's libgtest-dev ships.
if [ "$TESTS" = ON ] && [ ! -f "$DEPS/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$BUILD/googletest" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/scripts/windows-toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$DEPS" \
    -DBUILD_SHARED_LIBS=OFF > "$BUILD/googletest.configure.log" 2>&1 \
    || { cat "$BUILD/googletest.configure.log"; exit 1; }
  cmake --build "$BUILD/googletest" -j2 > "$BUILD/googletest.build.log" 2>&1 || { tail -30 "$BUILD/googletest.build.log"; exit 1; }
  cmake --install "$BUILD/googletest" > /dev/null
fi
# The same optimisation as the Linux build (-O2), so the numbers are made the
# same way; the debugging information is stripped from the zip.
cmake -S "$ROOT" -B "$BUILD/game" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/scripts/windows-toolchain.cmake" -DVILAROTA_WINDOWS_DEPS="$DEPS" \
  -DVILAROTA_TESTS="$TESTS" -DVILAROTA_BENCH=OFF > "$BUILD/game.configure.log" 2>&1 \
  || { cat "$BUILD/game.configure.log"; exit 1; }
TARGETS=(vilarota)
[ "$TESTS" = ON ] && TARGETS+=(core_tests)
cmake --build "$BUILD/game" -j2 --target "${TARGETS[@]}"

# The zip: the game, its assets, the note on how to play and the notices of
# the libraries linked in (the Debian copyright files of the sources built
# above and of the MinGW-w64 runtime and GCC's libraries).
STAGE="$BUILD/zip/Vilarota"
rm -rf "$BUILD/zip"
mkdir -p "$STAGE" "$ROOT/dist"
cp "$BUILD/game/vilarota.exe" "$STAGE/"
x86_64-w64-mingw32-strip "$STAGE/vilarota.exe"
cp -r "$ROOT/ArquivosJogo" "$STAGE/"
cp "$ROOT/scripts/windows-readme.txt" "$STAGE/LEIA-ME.txt"
cp "$ROOT/scripts/windows-readme.txt" "$STAGE/README.txt"
"$ROOT/scripts/third-party-notices.sh" "$STAGE/THIRD-PARTY-NOTICES.txt" \
  "freeglut (the window and OpenGL context)=$BUILD/src/freeglut/debian/copyright" \
  "libpng (the F12 screenshots)=$BUILD/src/libpng1.6/debian/copyright" \
  "zlib (used by libpng)=$BUILD/src/zlib/debian/copyright" \
  "MinGW-w64 runtime and winpthreads=/usr/share/doc/mingw-w64-x86-64-dev/copyright" \
  "GCC runtime libraries (libgcc, libstdc++)=/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright"
find "$STAGE" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
ZIP="$ROOT/dist/vilarota-windows-x86_64.zip"
rm -f "$ZIP"
# Sorted names, no extra attributes (owners, extended times), DOS times in UTC.
(cd "$BUILD/zip" && find Vilarota | LC_ALL=C sort | TZ=UTC zip -q -X -9 "$ZIP" -@)
echo "package-windows: wrote $ZIP ($(du -k "$ZIP" | cut -f1) KB)"

# The installer, from the same files.
INSTALLER="$ROOT/dist/vilarota-instalador.exe"
rm -f "$INSTALLER"
makensis -V2 -INPUTCHARSET UTF8 -DSTAGE="$STAGE" -DICON="$ROOT/data/windows/vilarota.ico" \
  -DVERSION="$(sed -n 's/^set(VILAROTA_VERSION \([0-9.]*\))/\1/p' "$ROOT/cmake/windows.cmake")" \
  -DOUTFILE="$INSTALLER" "$ROOT/data/windows/vilarota.nsi" > "$BUILD/makensis.log" \
  || { cat "$BUILD/makensis.log"; exit 1; }
echo "package-windows: wrote $INSTALLER ($(du -k "$INSTALLER" | cut -f1) KB)"
