/*
 * Measures polygon rings, meets lines with planes and evaluates points and normals on an
 * ellipsoid. Flattening a polygon starts from its ring normal, turns that onto +z, reads the first
 * edge's direction there and chains both turns into one frame for points and vectors. The
 * ellipsoid code reduces its angles to cosine and sine pairs first and builds point and normal
 * from those alone.
 */
#include "common/geometry/polygon_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/geometry/scene_matrix.h"

namespace {

constexpr double kDegPerRad = 180.0 / kScenePi;

ScenePoint minus(const ScenePoint& a, const ScenePoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

void poly_normal_area(const ScenePoint* points, int n, ScenePoint* normal, double* area) {
  ScenePoint sum{0, 0, 0};
  double twice_area = 0;
  for (int i = 0; points && i < n; ++i) {
    const ScenePoint& a = points[i];
    // Index 0 closes the ring. A ring that already repeats its first point adds a zero-length
    // edge, which changes neither sum.
    const ScenePoint& b = points[i + 1 < n ? i + 1 : 0];
    // vec3_cross_product's terms, inline: every face's normal comes here.
    sum = ScenePoint{sum.x + (a.y * b.z - a.z * b.y), sum.y + (a.z * b.x - a.x * b.z), sum.z + (a.x * b.y - a.y * b.x)};
    // The sign is opposite to the normal's z: the square (0,0), (1,0), (1,1), (0,1) sums to -2, so
    // area is -1 while the normal is +z.
    twice_area += (b.x - a.x) * (b.y + a.y);
  }
  vec3_unit(normal, sum, nullptr);
  if (area) *area = twice_area / 2;
}

ScenePoint* poly_plane_frame(const ScenePoint* points, int n, ScenePoint* reuse, ScenePoint* origin,
                             ScenePoint* angles, double* in_plane_angle, ScenePoint* vectors) {
  if (!points || n < 3) return reuse;
  ScenePoint normal;
  poly_normal_area(points, n, &normal, nullptr);
  // Elevation and azimuth of the normal, each less 90 degrees: a normal along +y gives (-90, 0,
  // 0), one along +z gives (0, 0, -90).
  const ScenePoint turn{std::atan2(normal.z, std::hypot(normal.x, normal.y)) * kDegPerRad - 90, 0,
                        std::atan2(normal.y, normal.x) * kDegPerRad - 90};
  SceneMatrix onto_plane;
  mat4_compose_codes(0, &onto_plane, &points[0], &turn, 0, transform_code("-M"), transform_code("-z"),
                     transform_code("-x"));
  ScenePoint f0, f1;
  mat4_transform_point(&f0, points[0], onto_plane);
  mat4_transform_point(&f1, points[1], onto_plane);
  const double theta = std::atan2(f1.y - f0.y, f1.x - f0.x) * kDegPerRad;
  const ScenePoint edge_turn{0, 0, theta};
  SceneMatrix along_edge, frame;
  mat4_compose_codes(0, &along_edge, nullptr, &edge_turn, 0, transform_code("-z"));
  mat4_multiply(&frame, onto_plane, along_edge);

  // Computed aside first: the caller may pass its input array for reuse.
  std::vector<ScenePoint> flat(n);
  for (int i = 0; i < n; ++i) {
    mat4_transform_point(&flat[i], points[i], frame);
    flat[i].z = 0;
  }
  if (vectors) {
    for (int i = 0; i < n; ++i) {
      ScenePoint tip;
      const ScenePoint& v = vectors[i];
      // Carried as tip minus foot, so that the frame's shift cancels out of the direction.
      mat4_transform_point(&tip, ScenePoint{points[i].x + v.x, points[i].y + v.y, points[i].z + v.z}, frame);
      vectors[i] = minus(tip, flat[i]);
    }
  }
  if (origin) *origin = points[0];
  if (angles) *angles = turn;
  if (in_plane_angle) *in_plane_angle = theta;

  // points may be this same block, so origin is copied before and points is not read after. On
  // failure the old block is freed too: the caller must replace its pointer with the result either
  // way.
  auto* out = static_cast<ScenePoint*>(std::realloc(reuse, sizeof(ScenePoint) * static_cast<std::size_t>(n)));
  if (!out) {
    std::free(reuse);
    return nullptr;
  }
  std::copy(flat.begin(), flat.end(), out);
  return out;
}

int line_plane_intersection(const ScenePoint* line, const ScenePoint* plane, ScenePoint* out) {
  const ScenePoint& p = line[0];
  const ScenePoint& d = line[1];
  const ScenePoint& q = plane[0];
  const ScenePoint& n = plane[1];
  const double u = -vec3_dot(n, d);
  if (std::fabs(u) < 1e-11) {
    *out = p;
    return 0;
  }
  // Steps along d from p, negative when the plane lies behind: p = (0,0,5), d = (0,0,-1) and the
  // plane z = 0 with normal +z give u = 1, v = 5.
  const double v = vec3_dot(n, minus(p, q)) / u;
  *out = ScenePoint{p.x + v * d.x, p.y + v * d.y, p.z + v * d.z};
  return 1;
}

void ellipsoid_set(Ellipsoid* e, double rx, double ry, double rz, double cx, double cy, double cz) {
  *e = Ellipsoid{rx, ry, rz, cx, cy, cz};
}

CosSin ellipsoid_azimuth(double azimuth) {
  const double a = deg_normalize(azimuth);
  return CosSin{deg_cos(a), deg_sin(a)};
}

CosSin ellipsoid_elevation(double elevation) {
  const double el = std::clamp(elevation, -90.0, 90.0);
  return CosSin{deg_cos(el), deg_sin(el)};
}

double ellipsoid_point(const Ellipsoid& e, double azimuth, double elevation, ScenePoint* point, ScenePoint* normal,
                       int side) {
  return ellipsoid_point_at(e, ellipsoid_azimuth(azimuth), ellipsoid_elevation(elevation), point, normal, side);
}

double ellipsoid_point_at(const Ellipsoid& e, const CosSin& azimuth, const CosSin& elevation, ScenePoint* point,
                          ScenePoint* normal, int side) {
  const double ca = azimuth.cos, sa = azimuth.sin, ce = elevation.cos, se = elevation.sin;
  const ScenePoint p{e.rx * ca * ce + e.cx, e.ry * sa * ce + e.cy, e.rz * se + e.cz};
  if (point) *point = p;
  if (!normal) return point ? p.z : se;
  // The surface gradient times rx * ry * rz, which avoids dividing by a radius. A sphere of radius
  // 2 at azimuth and elevation 0 gives (4, 0, 0), so length is 4.
  const ScenePoint raw{e.ry * e.rz * ca * ce, e.rx * e.rz * sa * ce, e.rx * e.ry * se};
  ScenePoint unit;
  double length = 0;
  vec3_unit(&unit, raw, &length);
  if (side < 0) unit = ScenePoint{-unit.x, -unit.y, -unit.z};
  *normal = unit;
  return side >= 0 ? length : unit.z;
}
