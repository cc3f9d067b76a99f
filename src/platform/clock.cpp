/*
 * Reads both times through shared function pointers that the setters swap, so callers never depend
 * on the source.
 */
#include "platform/clock.h"
#include "platform/game_rand.h"

namespace {
std::time_t realCalendar() { return std::time(nullptr); }
// Without a source, elapsed time stands still at 0.
int noElapsed() { return 0; }
std::time_t (*calendarSource)() = realCalendar;
int (*elapsedSource)() = noElapsed;
}  // namespace

std::time_t calendarSeconds() { return calendarSource(); }

void setCalendarSource(std::time_t (*source)()) {
    calendarSource = source ? source : realCalendar;
}

// Calls within the same calendar second give the same seed.
void seedFromClock() { seedGameRand(static_cast<unsigned>(calendarSeconds())); }

int elapsedMs() { return elapsedSource(); }

void setElapsedSource(int (*source)()) { elapsedSource = source ? source : noElapsed; }
