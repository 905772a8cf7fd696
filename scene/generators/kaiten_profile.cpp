/*
 * Turns poldat text into profile points and back, and decides whether the points can be swept.
 * Reading reports no error and keeps the complete pairs found so far, so the result needs the
 * usable test before its ends are accessed.
 */
#include "scene/generators/kaiten_profile.h"

#include <cmath>
#include <cstring>

#include "common/text/number_text.h"
#include "common/text/tokenizer.h"

namespace kaiten_profile {

std::vector<ScenePoint> read(const char* text) {
  std::vector<ScenePoint> points;
  if (text == nullptr) return points;
  const std::string head(text, std::strcspn(text, "|"));
  if (head.empty()) return points;
  const TokSeps seps(";");
  int pos = 0;
  while (pos >= 0 && static_cast<int>(points.size()) < kMaxPoints) {
    int len = 0;
    const double x = tok_next_double(head.c_str(), &pos, &len, seps);
    if (len == 0 || pos < 0 || !std::isfinite(x)) break;
    const double z = tok_next_double(head.c_str(), &pos, &len, seps);
    // Unlike after x, a negative pos is accepted here: the pair is complete, and the loop
    // condition ends the reading.
    if (len == 0 || !std::isfinite(z)) break;
    points.push_back({x, 0, z});
  }
  return points;
}

std::string format(const std::vector<ScenePoint>& points) {
  std::string text;
  char number[64];
  for (const ScenePoint& p : points) {
    text += num_to_text_snapped(p.x, number);
    text += ';';
    text += num_to_text_snapped(p.z, number);
    text += ';';
  }
  return text;
}

bool usable(const std::vector<ScenePoint>& points) {
  const std::size_t n = points.size();
  if (n <= 2) return false;
  const bool ends_differ = points.back().x != points.front().x || points.back().z != points.front().z;
  // Three points with equal ends only run out and back, enclosing nothing.
  return ends_differ || n > 3;
}

}  // namespace kaiten_profile
