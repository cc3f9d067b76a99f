// The front door of every input: the keys after the auto-repeat filter, the
// mouse drag and the window's size each pass through here, are written to a
// demo being recorded, then reach the game's handlers.
#pragma once

void inputKeyDown(unsigned char key);
void inputKeyUp(unsigned char key);
void inputSpecialDown(int key);
void inputSpecialUp(int key);
void inputMouseDrag(int x, int y);
void inputReshape(int width, int height);
