/*
 * Tests a point against a triangle by inverting the matrix of its corners, and computes a unit
 * normal and a vector angle. Both point overloads pass x and y to one helper, which builds the
 * inverse and leaves the sign test to the mask function. A caller holding an inverse can use that
 * function directly for many points.
 */
#include "lib3d/math/r3id_triangle.h"

#include "lib3d/math/ofu_vector_math.h"

#include <algorithm>
#include <cmath>

namespace {

int point_in_triangle(double px, double py, double ax, double ay, double bx, double by, double cx, double cy,
                      double tolerance) {
  OfuMatrix3x3 grid;
  // Each column is a corner as (1, x, y), so the inverse turns a point into three corner weights
  // that sum to 1.
  const double rows[9] = {1, 1, 1, ax, bx, cx, ay, by, cy};
  std::copy(rows, rows + 9, grid.m);
  OfuMatrix3x3 inverse;
  if (grid.Inverse(inverse.m) == 0) return 7;
  return R3idBarycentricOutside(px, py, inverse, tolerance);
}

}  // namespace

int R3idBarycentricOutside(double x, double y, const OfuMatrix3x3& m, double tolerance) {
  int mask = 0;
  for (int row = 0; row < 3; ++row) {
    // A point beyond two sides sets two bits: weights 1.5, -0.2 and -0.3 with a small tolerance
    // give 2 + 1 = 3.
    if (m.m[3 * row] + x * m.m[3 * row + 1] + y * m.m[3 * row + 2] + tolerance < 0.0) mask |= 4 >> row;
  }
  return mask;
}

int R3idPointInTriangle2D(const OfuVector2& p, const OfuVector2& a, const OfuVector2& b, const OfuVector2& c,
                          double tolerance) {
  return point_in_triangle(p.x, p.y, a.x, a.y, b.x, b.y, c.x, c.y, tolerance);
}

int R3idPointInTriangle2D(const OfuVector3& p, const OfuVector3& a, const OfuVector3& b, const OfuVector3& c,
                          double tolerance) {
  return point_in_triangle(p.x, p.y, a.x, a.y, b.x, b.y, c.x, c.y, tolerance);
}

int R3idTriangleNormal(const OfuVector3& a, const OfuVector3& b, const OfuVector3& c, OfuVector3& out) {
  OfuVector3 cb, ab;
  SubtractOfuVector3(cb, c, b);
  SubtractOfuVector3(ab, a, b);
  return UnitCrossOfuVector3(cb, ab, out);
}

double R3idVectorAngle(const OfuVector3& u, const OfuVector3& v) {
  const double uu = u.x * u.x + u.y * u.y + u.z * u.z;
  const double vv = v.x * v.x + v.y * v.y + v.z * v.z;
  if (uu * vv == 0.0) return 0.0;
  const double cosine = (u.x * v.x + u.y * v.y + u.z * v.z) / (std::sqrt(uu) * std::sqrt(vv));
  // Rounding may carry the cosine just past ±1.
  return std::acos(std::clamp(cosine, -1.0, 1.0));
}
