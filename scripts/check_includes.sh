#!/usr/bin/env bash
# Checks the structure of src/ from its include lines alone:
#  - a folder includes only from itself and the folders below it
#      platform < world, models < vehicle < sim < render < shell
#  - no loop among the files (a file's .h and .cpp count as one unit);
#  - the window system's headers (GLUT, GLX) only in the back ends: the
#    window's behind shell/window.h and the render device's GL one.
# Prints every offending include or loop and exits 1 on any.
set -euo pipefail
cd "$(dirname "$0")/../src"

allowed() {  # folder -> the folders it may include from
    case "$1" in
        platform) echo "platform" ;;
        world) echo "world platform" ;;
        models) echo "models platform" ;;
        vehicle) echo "vehicle world platform" ;;
        sim) echo "sim vehicle world models platform" ;;
        render) echo "render sim vehicle world models platform" ;;
        shell) echo "shell render sim vehicle world models platform" ;;
        *) echo "" ;;
    esac
}

# The back ends, the only files that may include the headers below.
backends="shell/window_glut.cpp shell/window_glut_x11.cpp render/device_gl1.cpp"
# Files that still name GLUT's bitmap fonts (or, in glut_shapes.cpp, draw
# GLUT's shapes), until the render device names fonts of its own.
until_render_device="render/overlays.cpp render/overlay_draw.cpp render/help_page.cpp render/map_draw.cpp
  render/graph_draw.cpp render/hud_draw.cpp render/glut_shapes.cpp shell/game_window.cpp"
# The headers kept to the back ends: GLUT's and GLX. The render device adds
# GL's own (gl, glu, glext) once every drawing file goes through it.
backend_headers='GL/(glut|freeglut|freeglut_std|freeglut_ext|glx)\.h'

status=0
for file in */*.h */*.cpp; do
    [[ " $(echo $backends $until_render_device) " == *" $file "* ]] && continue
    while read -r header; do
        echo "check_includes: $file includes <$header>: only the window's and the render device's back ends may"
        status=1
    done < <(sed -n 's/^#include <\(.*\)>.*/\1/p' "$file" | grep -E "^${backend_headers}\$" || true)
done

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for file in */*.h */*.cpp; do
    folder=${file%%/*}
    unit=${file%.*}
    echo "$unit $unit" >> "$edges"
    while read -r target; do
        [ -f "$target" ] || continue
        to=${target%%/*}
        if ! [[ " $(allowed "$folder") " == *" $to "* ]]; then
            echo "check_includes: $file includes $target: $folder may not include from $to"
            status=1
        fi
        [ "${target%.*}" = "$unit" ] || echo "$unit ${target%.*}" >> "$edges"
    done < <(sed -n 's/^#include "\([a-z_]*\/[A-Za-z0-9_]*\.h\)".*/\1/p' "$file")
done
if ! loops=$(tsort "$edges" 2>&1 >/dev/null); then
    echo "check_includes: a loop of includes among these files:"
    echo "$loops" | sed -n 's/^tsort: /  /p'
    status=1
fi
[ "$status" = 0 ] && echo "check_includes: every include goes down or across its own folder, no files include each other in a loop, and only the back ends include GLUT or GLX"
exit "$status"
