#pragma once
// The profile of a solid of revolution: points (x, 0, z) read from the
// item's poldat text as "x;z;x;z;...".

#include <string>
#include <vector>

#include "common/geometry/scene_point.h"

namespace kaiten_profile {

inline constexpr int kMaxPoints = 2000;

// Reads the pairs before the text's first "|", stopping at the end, at the
// first empty or non-finite field, at an incomplete pair or after
// kMaxPoints points. Empty when the text is null or starts with "|".
std::vector<ScenePoint> read(const char* text);

// The profile as poldat text: "x;z;" per point, numbers snapped near 0.
std::string format(const std::vector<ScenePoint>& points);

// More than 2 points, and a last point that differs from the first or more
// than 3 points.
bool usable(const std::vector<ScenePoint>& points);

}  // namespace kaiten_profile
