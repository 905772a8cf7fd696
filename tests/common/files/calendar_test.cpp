/*
 * Checks month/day numbering in a 365-day year and time arithmetic on LocalTime with tables of
 * hand-worked cases. The day-of-year tests compare both conversions with fixed values, then run
 * one through the other. The time tests add seconds to a start time and measure the distance back
 * with systime_diff_ms, so the two functions check each other.
 */
#include "common/files/calendar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::LocalTime;

// Leaves day_of_week at its default, so a test that compares whole structs must set the weekday
// itself.
LocalTime at(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
  LocalTime t;
  t.year = static_cast<std::uint16_t>(y);
  t.month = static_cast<std::uint16_t>(mo);
  t.day = static_cast<std::uint16_t>(d);
  t.hour = static_cast<std::uint16_t>(h);
  t.minute = static_cast<std::uint16_t>(mi);
  t.second = static_cast<std::uint16_t>(s);
  t.milliseconds = static_cast<std::uint16_t>(ms);
  return t;
}

// Months wrap by twelve: 0 reads as December, so 0/1 gives 334, and -11 and 25 both read as
// January. Days out of range end at the year's limits: 1/0 gives 0 rather than -1, and 12/40 gives
// 364 rather than 373. February has 28 days, so 2/29 and 3/1 share 59.
TEST(DayOfYear, MonthAndDayToDay) {
  const struct {
    int month, day, expected;
  } cases[] = {
      {1, 1, 0},   {12, 31, 364}, {13, 1, 0},  {0, 1, 334}, {-11, 1, 0}, {25, 1, 0},
      {3, 1, 59},  {2, 29, 59},   {1, 0, 0},   {12, 40, 364},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
    EXPECT_EQ(month_day_to_day(c.month, c.day), c.expected);
  }
}

TEST(DayOfYear, DayToMonthAndDay) {
  const struct {
    int day_of_year, month, day;
  } cases[] = {{0, 1, 1}, {364, 12, 31}, {365, 1, 1}, {-1, 12, 31}, {58, 2, 28}, {59, 3, 1}, {730, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day_of_year);
    int month = 0, day = 0;
    EXPECT_EQ(day_to_month_day(c.day_of_year, &month, &day), 1);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
  }
  // A full round trip catches a wrong month length that the few rows above could miss.
  for (int n = 0; n < 365; ++n) {
    int month = 0, day = 0;
    day_to_month_day(n, &month, &day);
    ASSERT_EQ(month_day_to_day(month, day), n);
  }
}

TEST(CalendarTime, AddingSecondsCarriesThroughTheCalendar) {
  const struct {
    LocalTime from;
    double seconds;
    LocalTime expected;
    int weekday;
  } cases[] = {
      {at(2026, 12, 31, 23, 30), 3600, at(2027, 1, 1, 0, 30), 5},
      {at(2024, 2, 28, 23, 0), 7200, at(2024, 2, 29, 1, 0), 4},
      {at(2023, 2, 28, 23, 0), 7200, at(2023, 3, 1, 1, 0), 3},
      {at(2000, 3, 1, 0, 0), -86400, at(2000, 2, 29, 0, 0), 2},
      {at(1900, 3, 1, 0, 0), -86400, at(1900, 2, 28, 0, 0), 3},
      {at(2027, 1, 1, 0, 0), -0.001, at(2026, 12, 31, 23, 59, 59, 999), 4},
      {at(2026, 5, 10, 8, 0, 0, 250), 1.0009, at(2026, 5, 10, 8, 0, 1, 250), 0},
      {at(2026, 1, 31, 12, 0), 86400.0 * 365, at(2027, 1, 31, 12, 0), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    LocalTime t = c.from;
    systime_add_seconds(&t, c.seconds);
    LocalTime expected = c.expected;
    // The start times carry no real weekday, so the sum must work it out from the date, with
    // Sunday as 0: 2027-01-01 is a Friday, 5.
    expected.day_of_week = static_cast<std::uint16_t>(c.weekday);
    EXPECT_EQ(t, expected);
    // Fractions of a millisecond are cut, not rounded: 1.0009 s is 1000.9 ms and moves the time by
    // 1000.
    EXPECT_DOUBLE_EQ(systime_diff_ms(&c.from, &t), std::trunc(c.seconds * 1000));
  }
}

TEST(CalendarTime, ZeroOrUnusableAmountsChangeNothing) {
  for (const double s : {0.0, std::nan(""), 1e300, -1e13}) {
    LocalTime t = at(2026, 6, 1, 12, 0);
    // 2026-06-01 is a Monday, so 6 is deliberately wrong: a call that rebuilt the struct from its
    // date would change it to 1 and be noticed.
    t.day_of_week = 6;
    const LocalTime before = t;
    systime_add_seconds(&t, s);
    EXPECT_EQ(t, before) << s;
  }
}

TEST(CalendarTime, DifferenceCountsMonthsAndYears) {
  const struct {
    LocalTime from, to;
    double ms;
  } cases[] = {
      {at(2026, 1, 31, 23, 0), at(2026, 2, 1, 1, 0), 7'200'000.0},
      {at(2026, 12, 31, 23, 59, 59, 500), at(2027, 1, 1, 0, 0, 0, 500), 1000.0},
      {at(2024, 1, 1, 0, 0), at(2025, 1, 1, 0, 0), 366 * 86'400'000.0},
      {at(2026, 3, 1, 0, 0), at(2026, 2, 28, 0, 0), -86'400'000.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(systime_diff_ms(&c.from, &c.to), c.ms);
}

}  // namespace
