/*
 * Splits record text at bars into fields, fields at semicolons into numbers, and numbers into
 * points. Numbers over the limit are counted rather than stored, and read_points reports them on
 * stderr.
 */
#include "scene/generators/point_lists.h"

#include <cmath>
#include <cstdio>

#include "common/text/decimal_parse.h"

namespace point_lists {

// The views point into the caller's text, which must outlive them. Empty text still gives one
// empty field.
std::vector<std::string_view> split_fields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t bar = text.find('|');
    fields.push_back(text.substr(0, bar));
    if (bar == std::string_view::npos) return fields;
    text.remove_prefix(bar + 1);
  }
}

Numbers read_numbers(std::string_view field, std::size_t most, bool stop_at_empty) {
  Numbers out;
  while (!field.empty()) {
    const std::size_t end = field.find(';');
    std::string_view value = field.substr(0, end);
    // A closing semicolon leaves nothing to read, so "1;2;" gives two values, not three.
    field = end == std::string_view::npos ? std::string_view{} : field.substr(end + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' ||
                              value.back() == '\n'))
      value.remove_suffix(1);
    if (value.empty() && stop_at_empty) break;
    if (out.values.size() == most) {
      ++out.left_out;
      continue;
    }
    const double v = text_to_double(value);
    out.values.push_back(std::isfinite(v) ? v : 0.0);
  }
  return out;
}

std::vector<ScenePoint> read_points(std::string_view field, int width, std::size_t most, bool stop_at_empty,
                                    const char* what) {
  const std::size_t w = static_cast<std::size_t>(width);
  Numbers numbers = read_numbers(field, most * w, stop_at_empty);
  // Rounds up: five numbers at width 2 make three points, the last with y left at 0. Width must be
  // at least 1.
  std::vector<ScenePoint> points((numbers.values.size() + w - 1) / w, ScenePoint{0, 0, 0});
  for (std::size_t i = 0; i < numbers.values.size(); ++i) {
    ScenePoint& p = points[i / w];
    (i % w == 0 ? p.x : i % w == 1 ? p.y : p.z) = numbers.values[i];
  }
  // Leftover numbers are also rounded up to points, so a single extra number counts as one.
  if (numbers.left_out > 0) report_left_out(what, (numbers.left_out + w - 1) / w, points.size());
  return points;
}

void report_left_out(const char* what, std::size_t left_out, std::size_t kept) {
  std::fprintf(stderr, "%s: %zu beyond the first %zu left out\n", what, left_out, kept);
}

}  // namespace point_lists
