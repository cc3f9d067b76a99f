/*
 * Writes each input to the demo before its handler runs, so the recorded order is the order the
 * handlers saw. Keys are recorded as received, upper or lower case. The zeros fill position
 * parameters that the key handlers ignore.
 */
#include "shell/input.h"

#include "shell/demo.h"
#include "shell/game_loop.h"
#include "shell/keyboard.h"

void inputKeyDown(unsigned char key) {
    recordInput(DemoEvent::keyDown, key);
    keyDown(key, 0, 0);
}

void inputKeyUp(unsigned char key) {
    recordInput(DemoEvent::keyUp, key);
    keyUp(key, 0, 0);
}

void inputSpecialDown(int key) {
    recordInput(DemoEvent::specialDown, key);
    specialDown(key, 0, 0);
}

void inputSpecialUp(int key) {
    recordInput(DemoEvent::specialUp, key);
    specialUp(key, 0, 0);
}

void inputMouseDrag(int x, int y) {
    recordInput(DemoEvent::mouseDrag, x, y);
    mouseDrag(x, y);
}

void inputReshape(int width, int height) {
    recordInput(DemoEvent::reshape, width, height);
    reshapeState(width, height);
}
