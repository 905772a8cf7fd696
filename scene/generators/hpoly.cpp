// The hpoly: an open polyline in the xy plane extruded along z into a wall
// of no thickness, shown on its front, its back or both.

#include <vector>

#include "common/geometry/small_geometry.h"
#include "scene/generators/generator_numbers.h"
#include "scene/generators/point_lists.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

constexpr std::size_t kHpolyMostPoints = 2000;

ScenePoint unit(const ScenePoint& v) {
  ScenePoint out{0, 0, 0};
  vec3_unit(&out, v, nullptr);
  return out;
}

// Front normals: the right-hand side seen from above walking from the
// first point to the last; inner points take the mean of their segments.
std::vector<ScenePoint> hpoly_vertex_normals(const std::vector<ScenePoint>& p) {
  const std::size_t n = p.size();
  std::vector<ScenePoint> segment(n - 1), vertex(n);
  for (std::size_t i = 0; i + 1 < n; ++i) segment[i] = unit({p[i + 1].y - p[i].y, p[i].x - p[i + 1].x, 0});
  vertex[0] = segment[0];
  vertex[n - 1] = segment[n - 2];
  for (std::size_t i = 1; i + 1 < n; ++i)
    vertex[i] = unit({segment[i - 1].x + segment[i].x, segment[i - 1].y + segment[i].y, 0});
  return vertex;
}

}  // namespace

int XLeaves::MakeHpoly() {
  COBJECTA& r = record();
  if (r.poldat == nullptr || r.poldat[0] == '\0') return 0;
  const std::vector<ScenePoint> p =
      point_lists::read_points(r.poldat, 2, kHpolyMostPoints, false, "hpoly points");
  const double h = generator_numbers::finite_or_zero(r.sizes[2]);
  const std::size_t n = p.size();
  double polyline = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) polyline += vec2_length(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
  bottom_area = polyline * h;
  volume = 0;
  length = polyline;
  height = h;
  if (n >= 2) {
    const std::vector<ScenePoint> normals = hpoly_vertex_normals(p);
    const bool smooth = r.normals_mode == 2;
    const int selector = generator_numbers::truncate_to_int(r.dtop + 0.5);
    // One segment from a to b, its image frame continuing from u.
    const auto add_segment = [&](int face, std::size_t a, std::size_t b, double* u) {
      MaterialColor colour;
      GetFaceColour(r, face, &colour, nullptr);
      int clear = 0;
      PasteItem* paste = FindWrappedPasteItem(face, 0, 0, *u, 0, 0.0, 4, &clear);
      *u += vec2_length(p[b].x - p[a].x, p[b].y - p[a].y);
      if (clear != 0) return;
      const ScenePoint quad[4] = {{p[a].x, p[a].y, 0}, {p[b].x, p[b].y, 0}, {p[b].x, p[b].y, h}, {p[a].x, p[a].y, h}};
      const ScenePoint quad_normals[4] = {normals[a], normals[b], normals[b], normals[a]};
      AddFace(quad, 4, &colour, smooth ? quad_normals : nullptr, paste, face);
    };
    if (selector != 2) {
      double u = 0;
      for (std::size_t i = 0; i + 1 < n; ++i) add_segment(5000 + static_cast<int>(i), i, i + 1, &u);
    }
    if ((selector & 2) != 0) {
      double u = 0;
      for (std::size_t q = n - 1; q >= 1; --q) add_segment(6000 + static_cast<int>(n - 1 - q), q, q - 1, &u);
    }
  }
  AddStrokeTexts();
  return 1;
}
