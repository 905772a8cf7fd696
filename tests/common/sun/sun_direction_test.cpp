/*
 * Checks the unit vector pointing to the sun for a place, date and clock time. Its x axis points
 * east, y north and z up, so a negative z means the sun is below the horizon. The direction
 * depends on the declination and the equation of time, which are also checked on their own.
 */
#include "common/sun/sun_direction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Dir {
  double v[3];
};

Dir sun(double lat, double lon, int month, int day, int hour, int minute) {
  Dir d{};
  sun_direction(lat, lon, month, day, hour, minute, d.v);
  return d;
}

TEST(SunDirection, SeriesValuesAtKnownDays) {
  // Days count from 0 on 1 January, so 171 is 21 June in a year of 365 days.
  EXPECT_NEAR(sun_declination_deg(0), -23.18, 0.01);
  EXPECT_NEAR(sun_equation_of_time_min(0), -2.63, 0.01);
  EXPECT_NEAR(sun_declination_deg(171), 23.51, 0.01);
}

TEST(SunDirection, NewYearNoonInWesternJapanIsLowInTheSouth) {
  const Dir d = sun(35, 135, 1, 1, 12, 0);
  // At longitude 135 only the equation of time shifts noon: -2.63 minutes at 4 minutes per degree.
  EXPECT_NEAR(d.v[0], 0.01, 0.005);  // hour angle -0.66 degrees: a little east
  EXPECT_NEAR(d.v[1], -0.85, 0.005);
  EXPECT_NEAR(d.v[2], 0.53, 0.005);
  EXPECT_NEAR(std::hypot(d.v[0], d.v[1], d.v[2]), 1.0, 1e-12);
}

TEST(SunDirection, MorningEastEveningWestMidnightBelow) {
  const Dir morning = sun(35, 135, 6, 21, 8, 0);
  const Dir evening = sun(35, 135, 6, 21, 16, 0);
  const Dir midnight = sun(35, 135, 6, 21, 0, 0);
  EXPECT_GT(morning.v[0], 0.5);
  EXPECT_LT(evening.v[0], -0.5);
  EXPECT_GT(morning.v[2], 0.0);
  EXPECT_LT(midnight.v[2], -0.3);
  // One hour further east the sun stands where it stands an hour later here.
  const Dir east = sun(35, 150, 6, 21, 8, 0);
  const Dir later = sun(35, 135, 6, 21, 9, 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(east.v[i], later.v[i], 1e-12);
}

TEST(SunDirection, DatesOutsideTheYearAreWrappedOrClamped) {
  const struct {
    // Months wrap by twelve, so 13 becomes 1 and -11 becomes 1, but a day past the month's end
    // stops at its last day.
    int month, day, same_month, same_day;
  } cases[] = {{13, 1, 1, 1}, {0, 5, 12, 5}, {12, 40, 12, 31}, {-11, 2, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.month * 100 + c.day);
    const Dir a = sun(35, 135, c.month, c.day, 10, 30);
    const Dir b = sun(35, 135, c.same_month, c.same_day, 10, 30);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(a.v[i], b.v[i]);
  }
}

}  // namespace
