#pragma once
// Pixels of a window's last presented frame, read back from the EGL target.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/dib.h"
#include "platform/gl/device_context.h"

namespace xview_test {

using Rgb = std::array<int, 3>;

// (x, y) from the top-left corner of the window's last frame; -1s outside.
inline Rgb pixel(const platform::gl::WindowTarget& target, int x, int y) {
  const std::vector<std::uint8_t>& frame = target.last_frame();
  const int width = target.width();
  const int height = target.height();
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
  const std::size_t at = sizeof(platform::DibHeader) +
                         static_cast<std::size_t>(height - 1 - y) * platform::dib_stride(width, 24) + 3 * x;
  if (at + 3 > frame.size()) return {-1, -1, -1};
  return {frame[at + 2], frame[at + 1], frame[at]};
}

inline bool reddish(const Rgb& c) { return c[0] > 80 && c[0] > 2 * c[1] && c[0] > 2 * c[2]; }
inline bool bluish(const Rgb& c) { return c[2] > 80 && c[2] > 2 * c[0] && c[2] > 2 * c[1]; }

}  // namespace xview_test
