// How the game ends: the window closed, or a SIGINT, SIGTERM or SIGHUP (the
// terminal it was started from closed, the session ended). A signal only
// asks; the next timer call ends the game in the ordinary way, so what must
// happen at the end (a demo's final digest) happens whichever way it ends.
// On Windows Ctrl-C, Ctrl-Break, the console's closing and the end of the
// session ask as the signals do (game_end_win.cpp).
#pragma once

// The longest the game may take to end after it is asked; a second signal
// within it is the same request sent again (`timeout`, a session's end and
// a kill of the process group deliver it twice). It is twice the longest end
// the game promises (a city at the save's caps, 5 s), so that a machine
// slowed by other work still finishes its autosave.
constexpr int endGraceSeconds = 10;

// Catches SIGINT, SIGTERM and SIGHUP; a second one within endGraceSeconds of
// the first (whole seconds of the clock: up to a second more) is ignored, and
// a later one ends the process at once.
void catchEndSignals();
bool endRequested();
// The clock that times a second signal after the first, in milliseconds
// (tests give their own; nullptr: the monotonic clock).
void setEndSignalClock(long long (*millisecondsNow)());

// What the game does when it ends; called at most once.
void setEndAction(void (*action)());
void runEndAction();

// Runs the end action (if it has not run) and ends the process with `status`
// at once: the console flushed, and nothing else. Exit handlers would first
// have the GL driver draw every frame it still holds (in a city at the caps,
// minutes) and free the city's records one container at a time; the system
// takes the memory, the window and the sound device back by itself.
[[noreturn]] void endGameNow(int status);
