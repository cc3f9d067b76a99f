// Turns the window system's key auto-repeat into one physical press per hold.
// These callbacks sit between GLUT and the keyboard handlers: a press of a
// key already held is a repeat, and repeats act at most once per tick. X11
// repeats a held key as a release immediately followed by a press unless the
// server sends the presses alone; until it is known to, each release is held
// back until the next tick or the next press of another key, and a press of
// the same key before then is a repeat too.
#pragma once

// GLUT callbacks: they forward to keyDown, keyUp, specialDown and specialUp.
void repeatAwareKeyDown(unsigned char key, int x, int y);
void repeatAwareKeyUp(unsigned char key, int x, int y);
void repeatAwareSpecialDown(int key, int x, int y);
void repeatAwareSpecialUp(int key, int x, int y);

// Called by the window's timer before the game's: releases that no press
// followed are real and reach the keyboard handlers now, and every key may
// act again on its next repeat.
void settleKeyReleases();

// Set once the window system sends repeats as presses alone: every release is
// then real and takes effect at once.
void setReleasesAreReal(bool real);

// Forgets every held key (for tests).
void resetKeyRepeat();
