// The game's calendar: thirty days a month, twelve months a year, and the
// dates a save may hold. The year stops at the largest an int holds: after
// December of that year the months stay at December, so no date overflows.
#pragma once

struct CalendarMonth {
    int month;
    int year;
};

// The month after `m` as the calendar turns at a month end.
CalendarMonth monthAfter(CalendarMonth m);
// Whether a loaded date is one the calendar can reach and go on from: day 0
// to 30, month 1 to 12, year 0 or later.
bool dayInRange(int day);
bool monthInRange(int month);
bool yearInRange(int year);
