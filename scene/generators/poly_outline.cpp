/*
 * Turns a poldat text into a cleaned counter-clockwise outline and writes such an outline back as
 * text. Fields are found by position: points, normals, texture coordinates, a count, then the
 * extra items. The points are read first because their number sizes the normals and texture
 * coordinates, and from then on index i means the same vertex in all three lists. Dropping repeats
 * and reversing must therefore treat the three alike, and the direction is judged only once the
 * repeats are gone.
 */
#include "scene/generators/poly_outline.h"

#include <algorithm>

#include "common/geometry/polygon_measure.h"
#include "common/text/decimal_parse.h"
#include "common/text/number_text.h"
#include "scene/generators/point_lists.h"
#include "scene/tree/generator_ops.h"

namespace {

using point_lists::read_numbers;
using point_lists::read_points;

// Field 2 counts only when text follows its closing "|" and the field with
// that "|" spans at least 18 characters.
bool normals_field_counts(const std::vector<std::string_view>& fields) {
  return fields.size() >= 3 && !fields[2].empty() && fields[1].size() + 1 >= 18;
}

void read_normals(std::string_view field, PolyOutline* o) {
  const point_lists::Numbers numbers = read_numbers(field, 3 * kPolyMostPoints, true);
  const std::size_t given = numbers.values.size() / 3;
  for (std::size_t i = 0; i < given && i < o->normals.size(); ++i)
    o->normals[i] = {numbers.values[3 * i], numbers.values[3 * i + 1], numbers.values[3 * i + 2]};
  // Only an exact match counts as given: 15 numbers for 6 points overwrite five normals but leave
  // the flag off, and the normal form then writes none.
  o->normals_given = given == o->normals.size();
}

void read_uv(std::string_view field, PolyOutline* o) {
  const point_lists::Numbers numbers = read_numbers(field, 2 * kPolyMostPoints, true);
  // Counts whole pairs in the text, which may differ from the number of points. With 5 points and
  // 7 values it is 3, while uv holds 10 numbers, the last three 0.
  o->uv_pairs_read = static_cast<int>(numbers.values.size() / 2);
  o->uv.assign(2 * o->points.size(), 0.0);
  std::copy_n(numbers.values.begin(), std::min(numbers.values.size(), o->uv.size()), o->uv.begin());
}

// Drops every point equal to its predecessor (and a last one equal to the
// first) within 1e-6, with its normal and texture coordinates.
void drop_repeats(PolyOutline* o) {
  std::size_t kept = 0;
  const bool with_uv = !o->uv.empty();
  for (std::size_t i = 0; i < o->points.size(); ++i) {
    // Compares with the last point kept, not the last one read, so a run of tiny steps cannot
    // drift away unnoticed. As kept never passes i, compacting in place overwrites no entry still
    // to be read.
    if (kept > 0 && point_equals(o->points[i], o->points[kept - 1])) continue;
    o->points[kept] = o->points[i];
    o->normals[kept] = o->normals[i];
    if (with_uv) std::copy_n(&o->uv[2 * i], 2, &o->uv[2 * kept]);
    ++kept;
  }
  if (kept > 1 && point_equals(o->points[kept - 1], o->points[0])) --kept;
  o->points.resize(kept);
  o->normals.resize(kept);
  if (with_uv) o->uv.resize(2 * kept);
}

void reverse_outline(PolyOutline* o) {
  std::reverse(o->points.begin(), o->points.end());
  std::reverse(o->normals.begin(), o->normals.end());
  const std::size_t n = o->uv.size() / 2;
  for (std::size_t i = 0; i < n / 2; ++i) {
    // Swaps whole u, v pairs; reversing the flat list would also exchange u with v.
    std::swap(o->uv[2 * i], o->uv[2 * (n - 1 - i)]);
    std::swap(o->uv[2 * i + 1], o->uv[2 * (n - 1 - i) + 1]);
  }
}

void read_extras(const std::vector<std::string_view>& fields, PolyOutline* o) {
  if (fields.size() < 4) return;
  const int declared = text_to_int(fields[3]);
  std::size_t skipped = 0;
  // The declared count is only an upper limit: the loop also ends with the fields, and a count of
  // 0 or less reads nothing.
  for (int k = 0; k < declared && static_cast<std::size_t>(4 + k) < fields.size(); ++k) {
    std::vector<ScenePoint> item = read_points(fields[4 + static_cast<std::size_t>(k)], 2, kPolyMostExtraPoints,
                                               true, "poly extra item points");
    if (item.empty()) continue;
    if (o->extras.size() == kPolyMostExtras) {
      ++skipped;
      continue;
    }
    o->extras.push_back(std::move(item));
  }
  if (skipped > 0) point_lists::report_left_out("poly extra items", skipped, o->extras.size());
}

void append_number(std::string& text, double value) {
  char buffer[64];
  text += num_to_text_snapped(value, buffer);
  text += ';';
}

}  // namespace

std::optional<PolyOutline> read_poly_outline(std::string_view poldat) {
  const std::vector<std::string_view> fields = point_lists::split_fields(poldat);
  if (fields[0].empty()) return std::nullopt;
  PolyOutline o;
  o.points = read_points(fields[0], 2, kPolyMostPoints, true, "poly outline points");
  if (o.points.size() < 3) return std::nullopt;
  // An exactly repeated closing point goes before the normals are sized, so a text with one normal
  // per distinct corner still matches.
  if (o.points.back().x == o.points.front().x && o.points.back().y == o.points.front().y) o.points.pop_back();
  if (o.points.size() < 3) return std::nullopt;
  o.normals.assign(o.points.size(), ScenePoint{0, 0, 1});
  if (normals_field_counts(fields)) read_normals(fields[1], &o);
  if (fields.size() >= 3 && !fields[2].empty()) read_uv(fields[2], &o);
  drop_repeats(&o);
  if (o.points.size() < 3) return std::nullopt;
  ScenePoint normal{0, 0, 0};
  poly_normal_area(o.points.data(), static_cast<int>(o.points.size()), &normal, nullptr);
  // A negative z means the points run clockwise seen from +z.
  if (normal.z < 0) reverse_outline(&o);
  read_extras(fields, &o);
  return o;
}

std::string poly_normal_form(const PolyOutline& o) {
  std::string text;
  for (const ScenePoint& p : o.points) {
    append_number(text, p.x);
    append_number(text, p.y);
  }
  text += '|';
  if (o.normals_given) {
    for (const ScenePoint& n : o.normals) {
      append_number(text, n.x);
      append_number(text, n.y);
      append_number(text, n.z);
    }
  }
  text += '|';
  // Bounded both ways: 3 pairs read for 5 points write 6 values without the zero padding, and 6
  // pairs read for 5 points write 10.
  for (int i = 0; i < 2 * o.uv_pairs_read && static_cast<std::size_t>(i) < o.uv.size(); ++i)
    append_number(text, o.uv[static_cast<std::size_t>(i)]);
  if (!o.extras.empty()) {
    text += '|';
    // Writes the number of items kept, not the one declared, so count and following fields agree
    // when read again.
    text += std::to_string(o.extras.size());
    for (const std::vector<ScenePoint>& item : o.extras) {
      text += '|';
      for (const ScenePoint& p : item) {
        append_number(text, p.x);
        append_number(text, p.y);
      }
    }
  }
  return text;
}
