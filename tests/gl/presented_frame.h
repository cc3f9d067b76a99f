// The frame as the game's window presents it: composed by the renderer, then
// swapped to the front by the window (which the tests open with GLUT).
#pragma once
#include <GL/freeglut.h>

#include "render/frame.h"

inline void drawFrame() {
    composeFrame();
    glutSwapBuffers();
}
