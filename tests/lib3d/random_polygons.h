#pragma once
// Random simple polygons for property tests: star-shaped rings round a
// centre, counter-clockwise, with optional square holes on a grid that keeps
// them apart and inside the ring's inner radius.

#include "lib3d/core/ofu_records.h"

#include <cmath>
#include <random>
#include <vector>

namespace convert_test {

struct Ring {
  std::vector<OfuVector2> corners;
};

// n corners at random radii between inner and outer.
inline Ring star_ring(std::mt19937& random, int n, double cx, double cy, double inner, double outer) {
  std::uniform_real_distribution<double> radius(inner, outer);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  Ring ring;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.141592653589793 * (i + 0.5 + jitter(random)) / n;
    const double r = radius(random);
    ring.corners.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return ring;
}

// Up to count small star holes inside the disc of the given radius round
// the origin, in cells of a grid so that they never touch.
inline std::vector<Ring> star_holes(std::mt19937& random, int count, int corners, double radius) {
  std::vector<Ring> holes;
  const double cell = radius * 2 / 4 / std::sqrt(2.0);  // 4 x 4 cells in the inscribed square
  for (int i = 0; i < 16 && static_cast<int>(holes.size()) < count; ++i) {
    const double cx = -2 * cell + (i % 4 + 0.5) * cell;
    const double cy = -2 * cell + (i / 4 + 0.5) * cell;
    holes.push_back(star_ring(random, corners, cx, cy, cell * 0.15, cell * 0.4));
  }
  return holes;
}

inline double ring_area(const std::vector<OfuVector2>& ring) {
  double twice = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const OfuVector2& a = ring[i];
    const OfuVector2& b = ring[(i + 1) % ring.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2;
}

}  // namespace convert_test
