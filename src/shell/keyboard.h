// Keyboard and mouse-drag callbacks: held-key flags, one-shot arming, view and
// display toggles, and the immediate actions (placing, saving, side steps).
#pragma once

// GLUT's codes for the arrow keys.
enum ArrowKey { arrowLeft = 100, arrowUp = 101, arrowRight = 102, arrowDown = 103 };
// GLUT's code for F12, the screenshot key.
constexpr int keyF12 = 12;

void keyDown(unsigned char key, int x, int y);
void keyUp(unsigned char key, int x, int y);
void specialDown(int key, int x, int y);
void specialUp(int key, int x, int y);
void mouseDrag(int x, int y);

// F12 asks for the next frame drawn to be saved as a picture, in play and in
// a replay of a recording alike (the key is recorded like any other); taking
// the request clears it.
bool takeScreenshotRequest();
