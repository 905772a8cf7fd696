// The fine test of two faces: the line where their planes meet, the chord
// each face cuts from it, and whether the chords overlap. Parallel planes,
// coplanar ones too, never interfere.
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/small_geometry.h"
#include "figure2d/plane/plane_crossings.h"
#include "scene/tree/xleaf.h"
#include "xview/core/xview.h"

namespace {

constexpr double kParallelPlanes = 1e-8;
constexpr double kOnOrigin = 1e-12;
constexpr double kLineStep = 1000.0;
constexpr double kLineLengthening = 1000000.0;
constexpr double kEdgeLengthening = 0.1;
constexpr double kSameX = 1e-7;
constexpr double kSamePoint = 1e-7;

// Matrix products leave noise of about 1e-13 on coordinates that are equal
// in the model; an axis-parallel edge or line then misses the crossing
// test's exact range check. A millionth of a unit is far below any model
// length.
double snapped(double v) { return std::round(v * 1e6) / 1e6; }

ScenePoint image(const ScenePoint& p, const SceneMatrix& m) {
  ScenePoint out{};
  mat4_transform_point(&out, p, m);
  return out;
}

}  // namespace

int XView::FaceLineChord(const XLeaf* face, const ScenePoint& p0, const ScenePoint& p1, ScenePoint chord[2]) {
  if (face == nullptr || chord == nullptr) return 0;
  const int n = face->vertex_count();
  const double lx0 = snapped(p0.x), ly0 = snapped(p0.y), lx1 = snapped(p1.x), ly1 = snapped(p1.y);
  int found = 0;
  for (int j = 0; j < n && found < 2; ++j) {
    const ScenePoint& a = face->points()[static_cast<std::size_t>(j)];
    const ScenePoint& b = face->points()[static_cast<std::size_t>((j + 1) % n)];
    double x = 0, y = 0;
    if (xfc_cross_or_not(snapped(a.x), snapped(a.y), snapped(b.x), snapped(b.y), lx0, ly0, lx1, ly1, &x, &y,
                         kEdgeLengthening, kLineLengthening) == 0)
      continue;
    // A line through a corner meets both edges there: one end, not two.
    if (found == 1 && std::abs(x - chord[0].x) <= kSamePoint && std::abs(y - chord[0].y) <= kSamePoint) continue;
    chord[found++] = ScenePoint{x, y, 0};
  }
  if (found < 2) return 0;
  const bool by_y = std::abs(chord[0].x - chord[1].x) <= kSameX;
  if (by_y ? chord[0].y > chord[1].y : chord[0].x > chord[1].x) std::swap(chord[0], chord[1]);
  return 1;
}

int XView::FacesInterfere(const XLeaf* a, const XLeaf* b) {
  if (a == nullptr || b == nullptr) return 0;
  SceneMatrix to_a, to_b;  // b's plane into a's, and back
  mat4_multiply(&to_a, b->world(), a->inverse_world());
  mat4_multiply(&to_b, a->world(), b->inverse_world());

  const ScenePoint origin_b = image(ScenePoint{0, 0, 0}, to_a);
  ScenePoint normal_b{};
  mat4_transform_direction(&normal_b, ScenePoint{0, 0, 1}, to_a);
  ScenePoint direction{};
  vec3_cross_product(&direction, ScenePoint{0, 0, 1}, normal_b);
  if (vec3_normalize(&direction) < kParallelPlanes) return 0;

  // The point of the meeting line nearest to a's origin.
  const double offset = vec3_dot(origin_b, normal_b);
  const ScenePoint foot{normal_b.x * offset, normal_b.y * offset, normal_b.z * offset};
  const double flat = vec2_length(foot.x, foot.y);
  ScenePoint p0{0, 0, 0};
  if (flat >= kOnOrigin) {
    const double k = (vec3_length(foot) / flat) * (vec3_length(foot) / flat);
    p0 = ScenePoint{foot.x * k, foot.y * k, 0};
  }
  const ScenePoint p1{p0.x + kLineStep * direction.x, p0.y + kLineStep * direction.y, 0};

  ScenePoint chord_a[2], chord_b[2];
  if (FaceLineChord(a, p0, p1, chord_a) == 0) return 0;
  if (FaceLineChord(b, image(p0, to_b), image(p1, to_b), chord_b) == 0) return 0;
  for (ScenePoint& point : chord_b) point = image(point, to_a);

  // Compare along the axis the chord spreads more; b's chord was ordered in
  // its own plane, so order it again in a's.
  const bool along_x = std::abs(chord_a[1].x - chord_a[0].x) > std::abs(chord_a[1].y - chord_a[0].y);
  const auto along = [&](const ScenePoint& p) { return along_x ? p.x : p.y; };
  const double a0 = std::min(along(chord_a[0]), along(chord_a[1])), a1 = std::max(along(chord_a[0]), along(chord_a[1]));
  const double b0 = std::min(along(chord_b[0]), along(chord_b[1])), b1 = std::max(along(chord_b[0]), along(chord_b[1]));
  return a0 <= b1 && b0 <= a1 ? 1 : 0;
}
