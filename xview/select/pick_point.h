#pragma once
// The halves of a window point packed x low, y high (32 bits each, signed).
#include <cstdint>

#include "xview/core/xview.h"

inline int pick_point_x(std::int64_t point) {
  return static_cast<std::int32_t>(static_cast<std::uint64_t>(point) & 0xFFFFFFFFu);
}
inline int pick_point_y(std::int64_t point) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(point) >> 32); }
