// A redraw with rebuilding gives every trunk the highlight of the current
// colouring mode, not only the selected one.
#include <gtest/gtest.h>

#include "scene/tree/xtrunk.h"
#include "tests/xview/view/view_pixels.h"

namespace {

using view_test::bluish;
using view_test::kSize;
using view_test::pixel;
using view_test::Rgb;

constexpr int kBlue = 0xFF0000;

class RedrawMarksTest : public view_test::ViewPixelsTest {
 protected:
  int box_trunk(ScenePoint centre, double side) {
    const double corner[3] = {centre.x - side / 2, centre.y - side / 2, centre.z - side / 2};
    const int index = view.CreateBoxTrunk(corner, side, side, side, 0, kBlue);
    view.GetTrunk(index)->UpdateWorldTransforms(1);
    return index;
  }
  Rgb centre() { return pixel(*view.main_dc, kSize / 2, kSize / 2); }
};

TEST_F(RedrawMarksTest, ChangingTheColouringModeFadesTheUnselectedTrunksOnScreen) {
  box_trunk({0, 0, 0}, 400);
  const int aside = box_trunk({3000, 0, 0}, 10);
  view.SelectTrunk(aside, 1, 0);
  view.Redraw(0);
  const Rgb solid = centre();
  ASSERT_TRUE(bluish(solid));

  // Mode 1 fades every trunk but the selected one; nothing else is called.
  view.CycleTranslucentMode();
  ASSERT_EQ(view.colouring_mode, 1);
  const Rgb faded = centre();
  EXPECT_FALSE(bluish(faded));
  EXPECT_GT(faded[1], faded[2]);  // the green background shows through

  // Back in mode 0 the box is solid again.
  view.colouring_mode = 0;
  view.Redraw(1);
  EXPECT_EQ(centre(), solid);
}

}  // namespace
