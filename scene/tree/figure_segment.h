#pragma once
// One segment of a 2D figure drawn on a face, in the face frame.

#include <cstdint>

#include "common/geometry/scene_point.h"

struct FigureSegment {
  ScenePoint start;
  ScenePoint end;
  std::int32_t colour = 0;  // packed RGB, red in the low byte
};
