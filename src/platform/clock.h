// Time sources with a seam for tests: the calendar time in whole seconds that
// seeds the random generator before each draw, and the elapsed time in
// milliseconds that drives the fixed-step loop.
#pragma once
#include <ctime>

// Calendar time in whole seconds (time(nullptr) unless a test replaced it).
std::time_t calendarSeconds();
void setCalendarSource(std::time_t (*source)());  // nullptr restores the real clock

// Seeds the game's generator (platform/game_rand.h) with calendarSeconds().
void seedFromClock();

// Milliseconds since the loop's clock started (GLUT's elapsed time in the game).
int elapsedMs();
void setElapsedSource(int (*source)());
