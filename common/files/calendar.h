#pragma once
// Day-of-year numbers of a 365-day year (the sun date) and arithmetic on
// local calendar times over the full Gregorian calendar.

#include "platform/clock.h"

// 0-based day of a 365-day year; the month is wrapped into 1..12 by twelves,
// the result clamped to 0..364.
int month_day_to_day(int month, int day);

// The inverse; the day is wrapped into 0..364 by 365s. Returns 1.
int day_to_month_day(int day_of_year, int* month, int* day);

// Moves the time by seconds (may be negative), keeping whole milliseconds;
// the day of the week follows. A result outside the years 1601..30827 or a
// non-finite amount leaves the time unchanged.
void systime_add_seconds(platform::LocalTime* time, double seconds);

// Milliseconds from one calendar time to another, negative when `to` is
// earlier.
double systime_diff_ms(const platform::LocalTime* from, const platform::LocalTime* to);
