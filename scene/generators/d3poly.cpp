// The d3poly: a closed 3D polyline whose every point is extruded straight
// up by h, with optional flat caps. All its sides answer to one number.

#include <algorithm>
#include <vector>

#include "common/geometry/small_geometry.h"
#include "scene/generators/generator_numbers.h"
#include "scene/generators/point_lists.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

// Builds a prism-like shell from the record's point list: one upright quad per edge, then a top
// and a bottom polygon where the dome values are 0. The list is read with a limit on its length,
// freed of a repeated closing point and refused below three points. Sides share one colour lookup
// and one face number, and the caps look up their own.
constexpr std::size_t kD3polyMostPoints = 4000;

bool same_point(const ScenePoint& a, const ScenePoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Smooth sides take the horizontal direction away from the item's axis.
ScenePoint radial(const ScenePoint& p) {
  ScenePoint out{0, 0, 0};
  // Dropping z makes the direction horizontal, so the lower and upper point of an edge can share
  // it.
  vec3_unit(&out, ScenePoint{p.x, p.y, 0}, nullptr);
  return out;
}

}  // namespace

int XLeaves::MakeD3poly() {
  COBJECTA& r = record();
  if (r.poldat == nullptr) return 0;
  std::vector<ScenePoint> p = point_lists::read_points(r.poldat, 3, kD3polyMostPoints, false, "d3poly points");
  if (p.size() < 3) return 0;
  // The side loop closes the ring itself, and a repeated first point would add a side of no width.
  // The list A, B, A shrinks to two points and is refused by the second test.
  if (same_point(p.back(), p.front())) p.pop_back();
  if (p.size() < 3) return 0;
  const double h = generator_numbers::finite_or_zero(r.sizes[2]);
  const bool smooth = r.normals_mode == 2;
  const std::size_t n = p.size();
  MaterialColor colour;
  GetFaceColour(r, 5000, &colour, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    const ScenePoint& a = p[i];
    const ScenePoint& b = p[(i + 1) % n];
    const ScenePoint quad[4] = {a, b, {b.x, b.y, b.z + h}, {a.x, a.y, a.z + h}};
    const ScenePoint normals[4] = {radial(a), radial(b), radial(b), radial(a)};
    // AddFace gets a pointer to a fresh copy, so nothing done through it can reach the next side.
    MaterialColor side = colour;
    AddFace(quad, 4, &side, smooth ? normals : nullptr, nullptr, 5000);
  }
  if (r.dometop == 0) {
    std::vector<ScenePoint> top(p);
    for (ScenePoint& q : top) q.z += h;
    GetFaceColour(r, 2000, &colour, nullptr);
    AddSplitFace(top.data(), static_cast<int>(n), &colour, nullptr, nullptr, 2000, 0, nullptr);
  }
  if (r.domebtm == 0) {
    // Reversed against the top, so that the two caps face opposite ways.
    std::vector<ScenePoint> bottom(p.rbegin(), p.rend());
    GetFaceColour(r, 1000, &colour, nullptr);
    AddSplitFace(bottom.data(), static_cast<int>(n), &colour, nullptr, nullptr, 1000, 0, nullptr);
  }
  AddStrokeTexts();
  return 1;
}
