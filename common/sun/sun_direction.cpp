#include "common/sun/sun_direction.h"

#include "common/files/calendar.h"

#include <cmath>
#include <numbers>

namespace {

double cos_deg(double a) { return std::cos(a * std::numbers::pi / 180.0); }
double sin_deg(double a) { return std::sin(a * std::numbers::pi / 180.0); }

// The series runs over a 366-day circle, as its coefficients were fitted.
double year_angle(int day_of_year) { return 360.0 * day_of_year / 366.0; }

constexpr double kZoneMeridian = 135.0;

}  // namespace

double sun_declination_deg(int day_of_year) {
  const double t = year_angle(day_of_year);
  return 0.362 - 23.3 * cos_deg(t + 8.8) - 0.377 * cos_deg(2 * t - 11.9) - 0.185 * cos_deg(3 * t + 35.5);
}

double sun_equation_of_time_min(int day_of_year) {
  const double t = year_angle(day_of_year);
  return -0.0167 + 7.37 * cos_deg(t + 85.8) - 9.93 * cos_deg(2 * t - 72.3) - 0.321 * cos_deg(3 * t - 66.3);
}

void sun_direction(double latitude, double longitude, int month, int day, int hour, int minute,
                   double direction[3]) {
  const int n = month_day_to_day(month, day);
  const double declination = sun_declination_deg(n);
  const double hour_angle =
      (hour + minute / 60.0 + (longitude - kZoneMeridian) / 15.0 + sun_equation_of_time_min(n) / 60.0 - 12.0) * 15.0;
  const double cd = cos_deg(declination);
  const double sd = sin_deg(declination);
  const double ch = cos_deg(hour_angle);
  direction[0] = -cd * sin_deg(hour_angle);
  direction[1] = sd * cos_deg(latitude) - cd * ch * sin_deg(latitude);
  direction[2] = sd * sin_deg(latitude) + cd * ch * cos_deg(latitude);
}
