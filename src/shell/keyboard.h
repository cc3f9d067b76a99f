// Keyboard and mouse-drag callbacks: held-key flags, one-shot arming, view and
// display toggles, and the immediate actions (placing, saving, side steps).
#pragma once

// GLUT's codes for the arrow keys.
enum ArrowKey { arrowLeft = 100, arrowUp = 101, arrowRight = 102, arrowDown = 103 };

void keyDown(unsigned char key, int x, int y);
void keyUp(unsigned char key, int x, int y);
void specialDown(int key, int x, int y);
void specialUp(int key, int x, int y);
void mouseDrag(int x, int y);
