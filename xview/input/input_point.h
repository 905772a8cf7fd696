#pragma once
// Mouse points of window messages (16-bit halves) in the wider packed form
// that picking takes (32-bit halves).
#include <cstdint>

#include "platform/window/messages.h"
#include "scene/bridge/cbusmdl.h"

inline std::int64_t pick_point_of(platform::LParam point) {
  return pack_window_point(platform::point_x(point), platform::point_y(point));
}
