#pragma once
// A small view on real EGL pictures and readers of its windows' pixels.

#include <gtest/gtest.h>

#include <array>

#include "platform/gl/device_context.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

struct _OfuPosition;

namespace view_test {

using Rgb = std::array<int, 3>;

inline constexpr int kSize = 64;
inline constexpr int kRed = 0x0000FF;  // red in the low byte
inline constexpr int kWindowsGreen = 0x00FF00;

// (x, y) from the top-left corner of the window's last frame; -1s outside.
Rgb pixel(const platform::gl::WindowTarget& target, int x, int y);
bool reddish(const Rgb& c);
bool bluish(const Rgb& c);

// A 64 x 64 view on a green background looking along +y at the origin
// from 2000 away.
class ViewPixelsTest : public ::testing::Test {
 protected:
  ViewPixelsTest();
  // A shape of a box of the given side centred on the point.
  _OfuPosition* box(ScenePoint centre, double side, int colour);
  // The column of the red pixels' centre along the middle row; -1: none.
  int red_column(const platform::gl::WindowTarget& target);
  void side_by_side();

  xview_test::OwnerWindow owner{kSize, kSize};
  XView view;
};

}  // namespace view_test
