#pragma once
// A 640 x 480 view with its eye above the ground looking along +y at two
// boxes on the middle line, the small one in front of the large one.

#include <gtest/gtest.h>

#include <cstdint>

#include "scene/bridge/cbusmdl.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace xview_test {

class SelectFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  SelectFixture();
  // A box trunk of side `side` centred on the point; its table index.
  int box_trunk(ScenePoint centre, double side, int colour = 0x0000FF);
  // The window point where a world point shows.
  std::int64_t screen_of(const ScenePoint& world);
  static std::int64_t at(int x, int y) { return pack_window_point(x, y); }
  OwnerWindow owner{kWidth, kHeight};
  XView view;
};

}  // namespace xview_test
