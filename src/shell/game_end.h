// How the game ends: the window closed, or a SIGINT, SIGTERM or SIGHUP (the
// terminal it was started from closed, the session ended). A signal only
// asks; the next timer call ends the game in the ordinary way, so what must
// happen at the end (a demo's final digest) happens whichever way it ends.
// On Windows Ctrl-C, Ctrl-Break, the console's closing and the end of the
// session ask as the signals do (game_end_win.cpp).
#pragma once

// Catches SIGINT, SIGTERM and SIGHUP; a second one, a second or more after the
// first, ends the process at once.
void catchEndSignals();
bool endRequested();
// The clock that times a second signal after the first, in milliseconds
// (tests give their own; nullptr: the monotonic clock).
void setEndSignalClock(long long (*millisecondsNow)());

// What the game does when it ends; called at most once.
void setEndAction(void (*action)());
void runEndAction();
