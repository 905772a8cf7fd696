#pragma once
// The point lists of the polygon solids' poldat texts: "|"-separated
// fields of ";"-closed numbers. Texts come from model files and the
// clipboard, so every list is bounded and every number finite (what is not
// finite reads as 0); what a bound leaves out is reported on stderr.

#include <cstddef>
#include <string_view>
#include <vector>

#include "common/geometry/scene_point.h"

namespace point_lists {

// The text cut at every "|".
std::vector<std::string_view> split_fields(std::string_view text);

// Up to `most` values of a ";"-list. With stop_at_empty the list ends at
// its first empty value; otherwise empty values read as 0.
struct Numbers {
  std::vector<double> values;
  std::size_t left_out = 0;  // values beyond `most`
};
Numbers read_numbers(std::string_view field, std::size_t most, bool stop_at_empty);

// The values taken `width` at a time (2: x, y with z 0; 3: x, y, z), up to
// `most` points; a short last group is filled with zeros.
std::vector<ScenePoint> read_points(std::string_view field, int width, std::size_t most, bool stop_at_empty,
                                    const char* what);

// Writes one stderr line: what was read and how much of it was left out.
void report_left_out(const char* what, std::size_t left_out, std::size_t kept);

}  // namespace point_lists
