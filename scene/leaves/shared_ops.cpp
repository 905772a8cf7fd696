/*
 * Stateless tests; points are compared axis by axis, so two about 1.7e-6 apart diagonally can
 * still match.
 */
#include "scene/leaves/shared_ops.h"

#include <cmath>

namespace {
constexpr double kSamePoint = 1e-6;
}

int point_equals(const ScenePoint& a, const ScenePoint& b) {
  return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint && std::fabs(a.z - b.z) < kSamePoint;
}

int int_in_range(int low, int high, int value) { return low <= value && value <= high; }
