// What the GLUT back end asks of the system beneath freeglut, one file per
// system: waiting for its events, a close request still in its queue, key
// repeats as presses, and the end of the system's session.
#pragma once

// Takes the system's connection from the current window, once one is open.
void holdSystemConnection();
// Sleeps until the system has an event for the windows or `maxMs` pass.
void waitForSystemEvents(int maxMs);
bool systemCloseWaiting();
bool systemPressOnlyRepeats();
// Calls `end` when the session ends, from inside the window's messages.
void watchSessionEnd(void (*end)());
