// The codes of the keys the game acts on beyond letters and digits, as GLUT
// gives them to the key callbacks and as demos store them: a recorded demo
// must replay, so these numbers never change.
#pragma once

// Special keys (the special-key callbacks).
enum ArrowKey { arrowLeft = 100, arrowUp = 101, arrowRight = 102, arrowDown = 103 };
// F12, the screenshot key, also a special key.
constexpr int keyF12 = 12;
// The screens' keys: F1, F2 and the page keys are special keys; Tab, Enter
// and Esc are characters (the key callbacks).
enum ScreenKey { keyF1 = 1, keyF2 = 2, keyTab = 9, keyEnter = 13, keyEscape = 27, keyPageUp = 104, keyPageDown = 105 };
