/*
 * Converts between dates and day numbers in two separate systems. The sun-date pair works on a
 * fixed 365-day year without leap days. The time functions turn a record into milliseconds since
 * 1970, do the arithmetic there, and split the sum back into fields. Floor division is used
 * throughout that second part, so moments before 1970 work like later ones.
 */
#include "common/files/calendar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::array<int, 12> kMonthLength = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;

// Maps a value into low..low + span - 1: for months, 13 becomes 1 and 0 becomes 12. The correction
// is needed because % keeps the sign of a negative operand.
int wrap(int value, int low, int span) {
  int r = (value - low) % span;
  if (r < 0) r += span;
  return r + low;
}

// Rounds towards minus infinity where plain division rounds towards zero: -1 over a day's
// milliseconds gives -1, the day before.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 to the given Gregorian date (proleptic).
std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Years are counted from March, so a leap day falls at the end of the year and the month offsets
  // need no leap case.
  y -= m <= 2;
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 Gregorian years have 146097 days, and 719468 moves the origin from 1 March of year 0 to
  // 1970-01-01.
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

CivilDate civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floor_div(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, so they get one added back.
  return {yoe + era * 400 + (m <= 2), m, d};
}

// Milliseconds since 1970-01-01 00:00 of the record's local fields; an
// out-of-range month or day carries like the other fields.
std::int64_t to_ms(const platform::LocalTime& t) {
  const std::int64_t month0 = static_cast<std::int64_t>(t.month) - 1;
  // Month 0 gives month0 = -1, which becomes December of the year before.
  const std::int64_t year = t.year + floor_div(month0, 12);
  const std::int64_t month = month0 - floor_div(month0, 12) * 12 + 1;
  const std::int64_t days = days_from_civil(year, month, 1) + static_cast<std::int64_t>(t.day) - 1;
  return days * kMsPerDay + ((t.hour * 60LL + t.minute) * 60LL + t.second) * 1000LL + t.milliseconds;
}

}  // namespace

int month_day_to_day(int month, int day) {
  month = wrap(month, 1, 12);
  int days = day - 1;
  for (int m = 1; m < month; ++m) days += kMonthLength[m - 1];
  // Only the ends of the year are clamped. 31 February gives 61, the number of 3 March, while 40
  // December stops at 364.
  return std::clamp(days, 0, 364);
}

int day_to_month_day(int day_of_year, int* month, int* day) {
  int left = wrap(day_of_year, 0, 365);
  int m = 1;
  // Day 59 loses 31 and then 28, leaving 0 in month 3: 1 March. The wrap to at most 364 ends the
  // loop by December.
  while (left >= kMonthLength[m - 1]) {
    left -= kMonthLength[m - 1];
    ++m;
  }
  if (month) *month = m;
  if (day) *day = left + 1;
  return 1;
}

void systime_add_seconds(platform::LocalTime* time, double seconds) {
  if (!time || seconds == 0 || !std::isfinite(seconds)) return;
  const double step = std::trunc(seconds * 1000.0);
  // About 30,000 years of milliseconds: anything larger leaves the range.
  if (std::fabs(step) > 1e15) return;
  const std::int64_t ms = to_ms(*time) + static_cast<std::int64_t>(step);
  const std::int64_t days = floor_div(ms, kMsPerDay);
  const std::int64_t in_day = ms - days * kMsPerDay;
  const CivilDate date = civil_from_days(days);
  // The range is checked before the first field is written, so a refused result leaves the record
  // whole.
  if (date.year < kFirstYear || date.year > kLastYear) return;
  time->year = static_cast<std::uint16_t>(date.year);
  time->month = static_cast<std::uint16_t>(date.month);
  time->day = static_cast<std::uint16_t>(date.day);
  // Sunday is 0. For days = -1 the sum is 3, a Wednesday; wrap brings negative sums back into
  // 0..6.
  time->day_of_week = static_cast<std::uint16_t>(wrap(static_cast<int>(days % 7) + 4, 0, 7));  // 1970-01-01 was a Thursday
  time->hour = static_cast<std::uint16_t>(in_day / 3'600'000);
  time->minute = static_cast<std::uint16_t>(in_day / 60'000 % 60);
  time->second = static_cast<std::uint16_t>(in_day / 1000 % 60);
  time->milliseconds = static_cast<std::uint16_t>(in_day % 1000);
}

double systime_diff_ms(const platform::LocalTime* from, const platform::LocalTime* to) {
  if (!from || !to) return 0;
  return static_cast<double>(to_ms(*to) - to_ms(*from));
}
