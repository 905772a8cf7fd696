/*
 * Stages box trunks before a fixed camera and turns world points into the packed window points at
 * which tests then pick them.
 */
#include "tests/xview/select/select_fixture.h"

#include <cmath>

#include "common/plan/projection.h"
#include "scene/tree/xtrunk.h"

namespace xview_test {

SelectFixture::SelectFixture() : view(owner.handle(), nullptr) {
  view.LayoutWindows(0, kWidth, kHeight);
  view.SetCamera({0, -3000, 400}, {0, 0, 400}, 55, 0);
}

int SelectFixture::box_trunk(ScenePoint centre, double side, int colour) {
  // CreateBoxTrunk gets the lowest corner, not the centre: with centre z 100 and side 100 it is
  // 50.
  const double corner[3] = {centre.x - side / 2, centre.y - side / 2, centre.z - side / 2};
  const int index = view.CreateBoxTrunk(corner, side, side, side, 0, colour);
  view.GetTrunk(index)->UpdateWorldTransforms(1);
  view.Redraw(0);
  return index;
}

std::int64_t SelectFixture::screen_of(const ScenePoint& world) {
  view.UpdateViewMatrices();
  ScenePoint v{0, 0, 0};
  proj_model_to_view(view.projection, &world, &v);
  ScreenPoint s{0, 0};
  proj_to_screen(view.projection, 1, &v, &s);
  return at(s.x, s.y);
}

}  // namespace xview_test
