/*
 * Computes where the sun stands for a place, date and clock time. The date gives declination and
 * equation of time, the clock time is corrected to an hour angle, and both are turned into east,
 * north and zenith components.
 */
#include "common/sun/sun_direction.h"

#include "common/files/calendar.h"
#include "common/geometry/small_geometry.h"

#include <cmath>

namespace {

// The series runs over a 366-day circle, as its coefficients were fitted.
double year_angle(int day_of_year) { return 360.0 * day_of_year / 366.0; }

constexpr double kZoneMeridian = 135.0;

}  // namespace

double sun_declination_deg(int day_of_year) {
  const double t = year_angle(day_of_year);
  return 0.362 - 23.3 * deg_cos(t + 8.8) - 0.377 * deg_cos(2 * t - 11.9) - 0.185 * deg_cos(3 * t + 35.5);
}

double sun_equation_of_time_min(int day_of_year) {
  const double t = year_angle(day_of_year);
  return -0.0167 + 7.37 * deg_cos(t + 85.8) - 9.93 * deg_cos(2 * t - 72.3) - 0.321 * deg_cos(3 * t - 66.3);
}

void sun_direction(double latitude, double longitude, int month, int day, int hour, int minute,
                   double direction[3]) {
  const int n = month_day_to_day(month, day);
  const double declination = sun_declination_deg(n);
  // Zero at solar noon, 15 degrees per hour. Longitude 139.5 adds 4.5 / 15 = 0.3 hours.
  const double hour_angle =
      (hour + minute / 60.0 + (longitude - kZoneMeridian) / 15.0 + sun_equation_of_time_min(n) / 60.0 - 12.0) * 15.0;
  const double cd = deg_cos(declination);
  const double sd = deg_sin(declination);
  const double ch = deg_cos(hour_angle);
  // Morning hour angles are negative, so the minus sign makes x point east.
  direction[0] = -cd * deg_sin(hour_angle);
  direction[1] = sd * deg_cos(latitude) - cd * ch * deg_sin(latitude);
  // Latitude 35, declination 0 at solar noon gives y about -0.57 and z about 0.82.
  direction[2] = sd * deg_sin(latitude) + cd * ch * deg_cos(latitude);
}
