/*
 * Computes lengths, unit directions and angle forms of scene vectors. The direction functions
 * funnel into vec3_unit_components, which settles what happens to vectors too short to have a
 * direction; the wrappers add null handling and the subtraction of two points. Polar forms are in
 * degrees and can be turned back into points, whereas vec3_to_spherical works in radians with the
 * elevation's sign reversed.
 */
#include "common/geometry/scene_vectors.h"

#include <cmath>

#include "common/geometry/small_geometry.h"

namespace {

constexpr double kZero = 1e-12;
constexpr double kDegPerRad = 180.0 / kScenePi;

}  // namespace

// The operands are swapped on purpose: a = (1, 0, 0) and b = (0, 1, 0) give (0, 0, -1).
ScenePoint* vec3_cross(const ScenePoint& a, ScenePoint* out, const ScenePoint& b) {
  return vec3_cross_product(out, b, a);
}

double vec3_distance(const ScenePoint& p, const ScenePoint& q) { return vec3_distance_between(p, q); }

bool vec3_is_finite(const ScenePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

double vec3_unit_components(double a, double b, double c, double* out_x, double* out_y, double* out_z) {
  const double len = std::sqrt(a * a + b * b + c * c);
  // Written as >= so that a NaN length also yields zero components; the length itself is returned
  // as computed, even below the threshold.
  const bool usable = len >= kZero;
  if (out_x) *out_x = usable ? a / len : 0.0;
  if (out_y) *out_y = usable ? b / len : 0.0;
  if (out_z) *out_z = usable ? c / len : 0.0;
  return len;
}

double vec3_normalize_to(const ScenePoint& v, ScenePoint* out) {
  double* x = out ? &out->x : nullptr;
  double* y = out ? &out->y : nullptr;
  double* z = out ? &out->z : nullptr;
  const double len = vec3_unit_components(v.x, v.y, v.z, x, y, z);
  return len < kZero ? 0.0 : len;
}

// The two paths differ for nearly equal points: 1e-13 apart returns 0 when out is given, but 1e-13
// when it is null.
double vec3_direction_to(const ScenePoint& from, const ScenePoint& to, ScenePoint* out) {
  const ScenePoint d{to.x - from.x, to.y - from.y, to.z - from.z};
  if (out) return vec3_normalize_to(d, out);
  return vec3_distance_between(from, to);
}

double vec3_direction_length(const ScenePoint* p1, const ScenePoint* p2, ScenePoint* out) {
  const ScenePoint origin{0, 0, 0};
  return vec3_direction_to(p1 ? *p1 : origin, p2 ? *p2 : origin, out);
}

double vec3_polar_to(const ScenePoint& from, const ScenePoint& to, ScenePoint* polar, ScenePoint* unit) {
  const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (polar) {
    *polar = ScenePoint{len, std::atan2(dz, std::sqrt(dx * dx + dy * dy)) * kDegPerRad, std::atan2(dy, dx) * kDegPerRad};
  }
  if (unit) vec3_unit_components(dx, dy, dz, &unit->x, &unit->y, &unit->z);
  return len;
}

// Reverses vec3_polar_to: from the origin, (0, 3, 4) has the polar form (5, 53.13, 90), and here 5
// * 0.6 gives y = 3 and 5 * 0.8 gives z = 4.
void vec3_polar_offset(const ScenePoint& origin, const ScenePoint& polar, ScenePoint* out) {
  const double r = polar.x, e = polar.y, a = polar.z;
  *out = ScenePoint{origin.x + r * deg_cos(e) * deg_cos(a), origin.y + r * deg_cos(e) * deg_sin(a),
                    origin.z + r * deg_sin(e)};
}

void vec3_from_angles(double azimuth, double elevation, ScenePoint* out) {
  *out = ScenePoint{deg_cos(elevation) * deg_cos(azimuth), deg_cos(elevation) * deg_sin(azimuth), deg_sin(elevation)};
}

void vec3_to_spherical(double a, double b, double c, double* azimuth, double* elevation, double* length) {
  *length = std::sqrt(a * a + b * b + c * c);
  *azimuth = std::atan2(b, a);
  *elevation = std::atan2(-c, std::sqrt(a * a + b * b));
}

double vec2_rotate_unit(double a, double b, double* out_x, double* out_y, double degrees) {
  const double c = deg_cos(degrees), s = deg_sin(degrees);
  const double x = a * c - b * s, y = a * s + b * c;
  const double len = vec2_length(x, y);
  // Falls back to the x axis rather than zeros, so callers get a unit vector even from a zero
  // input.
  if (len < kZero) {
    *out_x = 1;
    *out_y = 0;
  } else {
    *out_x = x / len;
    *out_y = y / len;
  }
  return len;
}

void vec2_cross_dot(double a, double b, double c, double d, double* cross, double* dot) {
  if (cross) *cross = a * d - b * c;
  if (dot) *dot = a * c + b * d;
}
