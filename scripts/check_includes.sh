#!/usr/bin/env bash
# Checks the structure of src/ from its include lines alone:
#  - a folder includes only from itself and the folders below it
#      platform < world, models < vehicle < sim < render < shell
#  - no loop among the files (a file's .h and .cpp count as one unit).
#  - GL, GLU, GLUT, GLX and GLES2 headers only in the render device's GL and
#    WebGL back ends and the window's GLUT back end (the files listed in
#    GL_BACK_ENDS).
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

GL_BACK_ENDS="render/device_gl1.cpp render/gl_buffers.cpp render/gl_buffers_win.cpp
  render/device_webgl.cpp render/webgl_program.cpp
  shell/window_glut.cpp shell/window_glut_x11.cpp shell/window_web.cpp"

status=0
for file in $(grep -lE '^#include <(GL|GLES2)/' */*.h */*.cpp); do
    if ! [[ " $(echo $GL_BACK_ENDS) " == *" $file "* ]]; then
        echo "check_includes: $file includes a GL header: only the render device's and the window's back ends may"
        status=1
    fi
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
[ "$status" = 0 ] && echo "check_includes: every include goes down or across its own folder, no files include each other in a loop, and GL is included by its back ends alone"
exit "$status"
