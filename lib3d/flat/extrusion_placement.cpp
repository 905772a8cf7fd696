/*
 * Turns a start and an end point into a rotation matrix, then applies such a matrix to single
 * points. The unit direction is split into elevation and azimuth, and the product of two
 * elementary rotations sends the z axis along it. Call place_point only with a matrix for which
 * extrusion_rotation returned true, since a false return leaves out unwritten.
 */
#include "lib3d/flat/extrusion_placement.h"

#include <cmath>
#include <numbers>

namespace o3dx {
namespace {

constexpr double kTiny = 1e-5;

// Cosines and sines of right angles come out exactly, so the placed caps
// stay exactly axis-aligned where the direction is.
double snap(double v) { return std::fabs(v) < kTiny ? 0.0 : v; }

Rotation about_z(double angle) {
  const double c = snap(std::cos(angle));
  const double s = snap(std::sin(angle));
  return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

Rotation about_y(double angle) {
  const double c = snap(std::cos(angle));
  const double s = snap(std::sin(angle));
  return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

Rotation product(const Rotation& a, const Rotation& b) {
  Rotation r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    }
  }
  return r;
}

}  // namespace

bool extrusion_rotation(const OfuVector3& start, const OfuVector3& end, Rotation& out) {
  double dx = end.x - start.x;
  double dy = end.y - start.y;
  double dz = end.z - start.z;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (length < kTiny) return false;
  dx /= length;
  dy /= length;
  dz /= length;
  constexpr double kPi = std::numbers::pi;
  // Rounding can push dz just past 1, where asin yields NaN, hence the clamp.
  const double elevation = std::asin(std::fmax(-1.0, std::fmin(1.0, dz)));
  const bool vertical = dx == 0.0 && dy == 0.0;
  double azimuth = 0.0;
  // atan covers only the right half-plane: (-1, 1) gives -45 degrees, and the added 180 makes 135.
  if (dx != 0.0) {
    azimuth = std::atan(dy / dx) + (dx < 0.0 ? kPi : 0.0);
  } else if (dy != 0.0) {
    azimuth = dy < 0.0 ? -kPi / 2 : kPi / 2;
  }
  out = product(about_z(azimuth), about_y(kPi / 2 - elevation));
  // The right-hand factor acts first, so this is a quarter turn within the outline's own plane.
  // For direction (1, 0, 0) it sends outline x to +y and outline y to +z.
  if (!vertical) out = product(out, about_z(kPi / 2));
  return true;
}

OfuVector3 place_point(const Rotation& r, const OfuVector3& origin, const OfuVector3& q) {
  return OfuVector3(origin.x + r.m[0][0] * q.x + r.m[0][1] * q.y + r.m[0][2] * q.z,
                    origin.y + r.m[1][0] * q.x + r.m[1][1] * q.y + r.m[1][2] * q.z,
                    origin.z + r.m[2][0] * q.x + r.m[2][1] * q.y + r.m[2][2] * q.z);
}

}  // namespace o3dx
