// The key codes the game hears and its demos store (`kd`, `sd` lines): the
// keys of characters as their characters, every other key as a number of
// its own below. A window back end turns its system's keys into these.
#pragma once

// The special keys' numbers are the ones the first demos were recorded with
// (GLUT's), and never change: a demo stores them. The characters the game
// names are here too.
enum KeyCode {
    keyF1 = 1, keyF2 = 2, keyF3 = 3, keyF4 = 4, keyF5 = 5, keyF6 = 6,
    keyF7 = 7, keyF8 = 8, keyF9 = 9, keyF10 = 10, keyF11 = 11, keyF12 = 12,
    keyPageUp = 104, keyPageDown = 105, keyHome = 106, keyEnd = 107, keyInsert = 108,
    keyNumLock = 109, keyBegin = 110, keyDelete = 111,
    keyShiftLeft = 112, keyShiftRight = 113, keyCtrlLeft = 114, keyCtrlRight = 115,
    keyAltLeft = 116, keyAltRight = 117, keySuperLeft = 118, keySuperRight = 119,
    // Characters, heard by the character callbacks (keyDown), not the special ones.
    keyTab = 9, keyEnter = 13, keyEscape = 27
};
enum ArrowKey { arrowLeft = 100, arrowUp = 101, arrowRight = 102, arrowDown = 103 };
