// Keyboard and mouse-drag callbacks: held-key flags, one-shot arming, view and
// display toggles, and the immediate actions (placing, saving, side steps).
#pragma once
#include "shell/key_codes.h"

void keyDown(unsigned char key, int x, int y);
void keyUp(unsigned char key, int x, int y);
void specialDown(int key, int x, int y);
void specialUp(int key, int x, int y);
void mouseDrag(int x, int y);

// F12 asks for the next frame drawn to be saved as a picture, in play and in
// a replay of a recording alike (the key is recorded like any other); taking
// the request clears it.
bool takeScreenshotRequest();
