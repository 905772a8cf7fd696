#pragma once
// The place table of the light window: row 0 stands for no place, rows 1
// to 18 are Japanese cities with their latitude and longitude.

#include <span>
#include <string_view>

struct LightPlace {
  std::string_view name;  // UTF-8, as the drop-down shows it
  double latitude = 0, longitude = 0;
};

std::span<const LightPlace> light_places();
// The first row from 1 on whose latitude and longitude both equal the
// pair exactly; 0 when none does.
int light_place_row(double latitude, double longitude);
