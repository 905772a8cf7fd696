#pragma once
// Direction towards the sun from a short cosine series for the solar
// declination and the equation of time; the time of day is the standard
// time of the zone whose meridian is 135 degrees east.

// Declination in degrees and equation of time in minutes for a 0-based
// day of a 365-day year.
double sun_declination_deg(int day_of_year);
double sun_equation_of_time_min(int day_of_year);

// Unit vector towards the sun: x east, y north, z zenith (negative z: the
// sun is below the horizon). Latitude and longitude (east) in degrees;
// month 1..12 (wrapped by twelves), day of month.
void sun_direction(double latitude, double longitude, int month, int day, int hour, int minute,
                   double direction[3]);
