// The game's window: GLUT set-up, the seven callbacks, and the start-up
// sequence that ends in the GLUT main loop.
#pragma once

void reshape(int width, int height);
int runGame(int argc, char** argv);
