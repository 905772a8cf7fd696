/*
 * Sums the signed angles that the ring's edges subtend at the point, after which the region test
 * combines the outer ring with the holes. Edge and vertex hits return early from the sum.
 */
#include "lib3d/mesh/mesh_region.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTolerance = 1e-5;

bool normalize(double& x, double& y) {
  const double length = std::sqrt(x * x + y * y);
  if (length < kTolerance) return false;
  x /= length;
  y /= length;
  return true;
}

}  // namespace

int O3duRingTest(const COfuArray<OfuVector2>& ring, const OfuVector2& p) {
  const int n = ring.GetSize();
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    double ax = ring[i].x - p.x, ay = ring[i].y - p.y;
    double bx = ring[(i + 1) % n].x - p.x, by = ring[(i + 1) % n].y - p.y;
    const double cross = ax * by - ay * bx;
    const double dot = ax * bx + ay * by;
    // Each turn is summed as a float, as the winding has always been.
    if (cross != 0.0 || dot != 0.0) sum += static_cast<float>(std::atan2(cross, dot));
    if (std::fabs(cross) < kTolerance) {
      if (!normalize(ax, ay) || !normalize(bx, by)) return 3;
      // Opposite unit directions have a dot product near -1, so p lies between the edge's ends and
      // not on its extension.
      if (ax * bx + ay * by < kTolerance - 1.0) return 2;
    }
  }
  // The sum is near ±2π inside and near 0 outside, for either ring direction.
  return std::fabs(sum) > std::numbers::pi ? 1 : 0;
}

int O3duRegionTest(const COfuHolePolygon2D& region, const OfuVector2& p) {
  if (O3duRingTest(region.m_points, p) == 0) return 0;
  for (int h = 0; h < region.m_holes.GetSize(); ++h) {
    if (O3duRingTest(region.m_holes[h].m_points, p) != 0) return 0;
  }
  return 1;
}
