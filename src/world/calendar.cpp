/*
 * Steps the calendar by one month and checks dates field by field.
 */
#include "world/calendar.h"

#include <climits>

CalendarMonth monthAfter(CalendarMonth m) {
    if (m.month < 12) return CalendarMonth{m.month + 1, m.year};
    // Tested after the month, so the last year still runs through to December.
    if (m.year == INT_MAX) return m;
    return CalendarMonth{1, m.year + 1};
}

bool dayInRange(int day) { return day >= 0 && day <= 30; }
bool monthInRange(int month) { return month >= 1 && month <= 12; }
bool yearInRange(int year) { return year >= 0; }
