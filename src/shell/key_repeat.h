// Turns the window system's key auto-repeat into one physical press per hold.
// X11 repeats a held key as a release immediately followed by a press; these
// callbacks sit between GLUT and the keyboard handlers, hold each release
// back until the next tick, and treat a press that cancels it as a repeat.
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

// Forgets every held key (for tests).
void resetKeyRepeat();
