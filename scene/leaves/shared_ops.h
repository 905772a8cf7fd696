#pragma once
// Small operations the solid generators share.

#include "common/geometry/scene_point.h"

// 1 when every coordinate differs by less than 1e-6.
int point_equals(const ScenePoint& a, const ScenePoint& b);
// 1 when low <= value <= high.
int int_in_range(int low, int high, int value);
