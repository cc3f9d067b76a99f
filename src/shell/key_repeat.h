// Turns the window system's key auto-repeat into one physical press per hold.
// X11 repeats a held key as a release immediately followed by a press; these
// callbacks sit between GLUT and the keyboard handlers. A release of a key
// the server still holds down is a repeat's and is dropped; any other is held
// back until the next tick or the next press of another key, and a press of
// the same key before then is a repeat too.
#pragma once

// GLUT callbacks: they forward to keyDown, keyUp, specialDown and specialUp.
void repeatAwareKeyDown(unsigned char key, int x, int y);
void repeatAwareKeyUp(unsigned char key, int x, int y);
void repeatAwareSpecialDown(int key, int x, int y);
void repeatAwareSpecialUp(int key, int x, int y);

// Called before the ticks of each timer call: releases that no press
// followed are real and reach the keyboard handlers now, and every key may
// act again on its next repeat.
void settleKeyReleases();

// Where the keyboard's present state can be asked: whether a GLUT key (a
// character, or a special key when `special`) is held down now. Without one
// only the hold-back until the next tick tells repeats apart.
void setKeyDownQuery(bool (*isDown)(int key, bool special));

// Forgets every held key (for tests).
void resetKeyRepeat();
