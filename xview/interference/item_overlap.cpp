// The coarse test of two items: each stands for a round column around the
// axis between the world images of its bottom and top centres. Far axes
// and columns apart along the first axis are rejected before any face is
// looked at; otherwise the columns' outlines in a frame along the first
// axis decide.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/small_geometry.h"
#include "figure2d/plane/plane_crossings.h"
#include "scene/tree/xleaves.h"
#include "xview/core/xview.h"

namespace {

constexpr double kParallelAxes = 0.0015;
constexpr double kEdgeLengthening = 1.0;
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

ScenePoint minus(const ScenePoint& a, const ScenePoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Distance between the two axis lines. Parallel axes take the normal
// within their common plane; axes on one line give 0.
double axis_distance(const ScenePoint& p0, const ScenePoint& p1, const ScenePoint& q0, const ScenePoint& q1) {
  ScenePoint dp{}, dq{}, n{};
  vec3_unit(&dp, minus(p1, p0), nullptr);
  vec3_unit(&dq, minus(q1, q0), nullptr);
  vec3_cross_product(&n, dp, dq);
  if (vec3_length(n) < kParallelAxes) {
    ScenePoint plane{};
    plane_normal_3pts(&plane, p1, p0, q0);
    vec3_cross_product(&n, plane, dp);
  }
  const double length = vec3_length(n);
  if (length < 1e-12) return 0;
  return std::abs(vec3_dot(minus(q0, p0), n)) / length;
}

struct Flat {
  double x, y;
};

// The quadrilateral around segment a-b widened by r on both sides.
std::array<Flat, 4> widened(Flat a, Flat b, double r) {
  double nx = -(b.y - a.y), ny = b.x - a.x;
  const double length = std::hypot(nx, ny);
  if (length < 1e-12) {
    nx = 0, ny = 1;
  } else {
    nx /= length, ny /= length;
  }
  return {Flat{a.x - nx * r, a.y - ny * r}, Flat{b.x - nx * r, b.y - ny * r}, Flat{b.x + nx * r, b.y + ny * r},
          Flat{a.x + nx * r, a.y + ny * r}};
}

bool edges_cross(const std::array<Flat, 4>& s, const std::array<Flat, 4>& t) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const Flat a = s[i], b = s[(i + 1) % 4], c = t[j], d = t[(j + 1) % 4];
      if (xfc_cross_or_not(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, nullptr, nullptr, kEdgeLengthening,
                           kEdgeLengthening) != 0)
        return true;
    }
  return false;
}

// Inside or on the convex quadrilateral, whichever way it turns.
bool inside(const std::array<Flat, 4>& q, Flat p) {
  int positive = 0, negative = 0;
  for (int i = 0; i < 4; ++i) {
    const Flat a = q[i], b = q[(i + 1) % 4];
    const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    positive += side > 0 ? 1 : 0;
    negative += side < 0 ? 1 : 0;
  }
  return positive == 0 || negative == 0;
}

}  // namespace

int XView::ItemsMayInterfere(const XLeaves* p, const XLeaves* q) {
  if (p == nullptr || q == nullptr) return 0;
  ScenePoint p0 = p->world_bottom_centre, p1 = p->world_top_centre;
  ScenePoint q0 = q->world_bottom_centre, q1 = q->world_top_centre;
  const double rp = p->radius, rq = q->radius;
  if (axis_distance(p0, p1, q0, q1) > rp + rq) return 0;

  const ScenePoint d = minus(p1, p0);
  const ScenePoint angles{0, std::atan2(d.z, vec2_length(d.x, d.y)) * kDegrees, std::atan2(d.y, d.x) * kDegrees};
  SceneMatrix frame;
  mat4_compose_codes(0, &frame, &p0, &angles, 0, transform_code("-M"), transform_code("-z"), transform_code("y"));
  for (ScenePoint* point : {&p0, &p1, &q0, &q1}) mat4_transform_point(point, *point, frame);
  if (p0.x > p1.x) std::swap(p0, p1);
  if (q0.x > q1.x) std::swap(q0, q1);

  const double reach = std::max(rp, rq);
  if (q1.x < p0.x - reach || q0.x > p1.x + reach) return 0;
  if (xfc_cross_or_not(p0.x, p0.y, p1.x, p1.y, q0.x, q0.y, q1.x, q1.y, nullptr, nullptr, rq, rp) != 0) return 1;

  const std::array<Flat, 4> band_p{Flat{p0.x, p0.y - rp}, Flat{p1.x, p1.y - rp}, Flat{p1.x, p1.y + rp},
                                   Flat{p0.x, p0.y + rp}};
  const std::array<Flat, 4> band_q = widened(Flat{q0.x, q0.y}, Flat{q1.x, q1.y}, rq);
  if (edges_cross(band_p, band_q)) return 1;
  // One band wholly inside the other crosses no edge but overlaps all the same.
  return inside(band_p, band_q[0]) || inside(band_q, band_p[0]) ? 1 : 0;
}
