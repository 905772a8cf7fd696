#include "scene/generators/cylinder_section.h"

#include <algorithm>
#include <cmath>

#include "common/geometry/small_geometry.h"
#include "common/geometry/trig_memo.h"

namespace {

// A remainder under half a degree joins the division before it; one of
// exactly half a degree stays, whatever the rounding of the sums.
constexpr double kMergeRadians = 3.14159265358979323846 / 360 - 1e-12;
// More than a full turn at the finest division count never happens; the
// bound only keeps a broken angle from looping.
constexpr int kMostDivisions = 1442;

// A wall no thicker than its radius; one equal to it keeps a sliver inside
// so that no inner semi-axis becomes zero.
double cut_thickness(double thickness, double radius) {
  if (thickness >= radius) thickness = radius;
  if (std::fabs(thickness - radius) < 1e-8) thickness = radius - 0.0001;
  return thickness;
}

ScenePoint on_ellipse(double r, double q, double t, double z) {
  const CosSin cs = cos_sin(t);
  return {r * cs.cos, r * q * cs.sin, z};
}

}  // namespace

double xy_chord(const ScenePoint& a, const ScenePoint& b) { return vec2_length(b.x - a.x, b.y - a.y); }

CylinderSection make_cylinder_section(const CylinderSectionInput& input) {
  CylinderSection s;
  s.rb = input.bottom_radius;
  s.rt = input.top_radius;
  s.tb = cut_thickness(input.bottom_thickness, s.rb);
  s.tt = cut_thickness(input.top_thickness, s.rt);
  s.outer_slant = vec2_length(s.rt - s.rb, input.length);
  if (input.thickness_switch != 0) {
    s.rib = s.rb - s.tb;
    s.rit = s.rt - s.tt;
    s.qib = (s.rb * input.ratio - s.tb) / (s.rb - s.tb);
    s.qit = (s.rt * input.ratio - s.tt) / (s.rt - s.tt);
    s.inner_slant = vec2_length(s.rit - s.rib, input.length);
  } else {
    s.inner_slant = input.length;
  }
  // The rings' full size at once: a model of many cylinders would
  // otherwise grow each ring in several steps.
  const double span = (input.end_radians - input.start_radians) / input.step;
  const int divisions = span > 0 ? static_cast<int>(std::min(span, static_cast<double>(kMostDivisions - 1))) + 1 : 1;
  for (auto* ring : {&s.bo, &s.to, &s.bi, &s.ti}) ring->reserve(static_cast<std::size_t>(divisions) + 3);
  const double q = input.ratio;
  const auto append = [&](double t) {
    s.bo.push_back(on_ellipse(s.rb, q, t, input.bottom_z));
    s.to.push_back(on_ellipse(s.rt, q, t, input.top_z));
    s.bi.push_back(on_ellipse(s.rib, s.qib, t, input.bottom_z));
    s.ti.push_back(on_ellipse(s.rit, s.qit, t, input.top_z));
  };
  append(input.start_radians);
  for (int j = 0;; ++j) {
    double t1 = input.start_radians + input.step * (j + 1);
    const bool last = t1 + kMergeRadians > input.end_radians || j + 1 >= kMostDivisions;
    if (last) t1 = input.end_radians;
    append(t1);
    const std::size_t a = s.bo.size() - 2, b = a + 1;
    s.last_outer_chord = xy_chord(s.bo[a], s.bo[b]);
    s.last_inner_chord = xy_chord(s.bi[a], s.bi[b]);
    s.pob += s.last_outer_chord;
    s.pot += xy_chord(s.to[a], s.to[b]);
    s.pib += s.last_inner_chord;
    s.pit += xy_chord(s.ti[a], s.ti[b]);
    if (last) break;
  }
  s.k = static_cast<int>(s.bo.size());
  for (auto* ring : {&s.bo, &s.bi}) ring->push_back({0, 0, input.bottom_z});
  for (auto* ring : {&s.to, &s.ti}) ring->push_back({0, 0, input.top_z});
  for (auto* ring : {&s.bo, &s.to, &s.bi, &s.ti}) ring->push_back((*ring)[0]);
  return s;
}
