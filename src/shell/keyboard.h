// Keyboard and mouse-drag callbacks: held-key flags, one-shot arming, view and
// display toggles, and the immediate actions (placing, saving, side steps).
#pragma once
#include "shell/key_codes.h"

void keyDown(unsigned char key, int x, int y);
void keyUp(unsigned char key, int x, int y);
void specialDown(int key, int x, int y);
void specialUp(int key, int x, int y);
void mouseDrag(int x, int y);
