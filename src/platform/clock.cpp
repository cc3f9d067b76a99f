#include "platform/clock.h"
#include <cstdlib>

namespace {
std::time_t realCalendar() { return std::time(nullptr); }
int noElapsed() { return 0; }
std::time_t (*calendarSource)() = realCalendar;
int (*elapsedSource)() = noElapsed;
}  // namespace

std::time_t calendarSeconds() { return calendarSource(); }

void setCalendarSource(std::time_t (*source)()) {
    calendarSource = source ? source : realCalendar;
}

void seedFromClock() { std::srand(static_cast<unsigned>(calendarSeconds())); }

int elapsedMs() { return elapsedSource(); }

void setElapsedSource(int (*source)()) { elapsedSource = source ? source : noElapsed; }
