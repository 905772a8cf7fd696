// Picks on real pictures: the front box with its face and world point,
// the ground under empty space, the pick filter, the software pick and
// the pick that leaves a trunk out.
#include <gtest/gtest.h>

#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/select/select_fixture.h"

namespace {

using xview_test::SelectFixture;

struct Pick {
  XTrunk* result = nullptr;
  int trunk = -9, item = -9, face = -9;
  ScenePoint hit{-1, -1, -1};
};

class PickingTest : public SelectFixture {
 protected:
  PickingTest() {
    front = box_trunk({0, -600, 400}, 200);
    back = box_trunk({0, 600, 400}, 1200, 0x00FF00);
  }
  Pick pick(std::int64_t point, int filter = 1) {
    Pick p;
    p.result = view.PickAt(point, &p.trunk, &p.item, &p.face, filter, 0, &p.hit);
    return p;
  }
  Pick soft(std::int64_t point) {
    Pick p;
    p.result = view.PickBySoftware(point, &p.trunk, &p.item, &p.face, &p.hit, 1);
    return p;
  }
  int front = 0, back = 0;
};

TEST_F(PickingTest, TheCentreHitsTheFrontBoxOnItsFaceTowardsTheEye) {
  const std::int64_t centre = screen_of({0, -700, 400});
  const Pick p = pick(centre);
  EXPECT_EQ(p.result, view.GetTrunk(front));
  EXPECT_EQ(p.trunk, front);
  EXPECT_EQ(p.item, 1);
  ASSERT_GE(p.face, 0);
  EXPECT_NEAR(p.hit.y, -700, 1.0);
  EXPECT_NEAR(p.hit.x, 0, 5.0);
  EXPECT_NEAR(p.hit.z, 400, 5.0);
  // The back face of the box lies under the same pixel but faces away.
  FacePlane plane{};
  view.GetTrunk(front)->item(1)->face(p.face)->GetWorldPlane(&plane);
  EXPECT_LT(plane.normal.y, -0.99);
  EXPECT_EQ(view.ItemAtPoint(centre), view.GetTrunk(front)->item(1));
}

TEST_F(PickingTest, EmptySpaceGivesTheGroundPointUnderTheCursor) {
  const ScenePoint ground{900, -1500, 0};
  const std::int64_t point = screen_of(ground);
  const Pick p = pick(point);
  EXPECT_EQ(p.result, view.root);
  EXPECT_EQ(p.trunk, 0);
  EXPECT_EQ(p.item, -1);
  EXPECT_EQ(p.face, -1);
  EXPECT_NEAR(p.hit.z, 0, 1e-6);
  EXPECT_NEAR(p.hit.x, ground.x, 10);
  EXPECT_NEAR(p.hit.y, ground.y, 20);
  EXPECT_EQ(view.ItemAtPoint(point), nullptr);
}

TEST_F(PickingTest, AnItemOutsideTheFilterGivesNoIndicesButItsTrunkAndPoint) {
  COBJECTA& record = view.GetTrunk(front)->item(1)->record();
  record.dispmode = 2;  // wire only
  record.DecodeDispMode();
  const Pick p = pick(screen_of({0, -700, 400}));
  EXPECT_EQ(p.result, view.GetTrunk(front));
  EXPECT_EQ(p.trunk, 0);
  EXPECT_EQ(p.item, -1);
  EXPECT_EQ(p.face, -1);
  EXPECT_NEAR(p.hit.y, -700, 1.0);
  // The extra filter is shifted onto the second bit.
  const Pick wider = [&] {
    Pick q;
    q.result = view.PickAt(screen_of({0, -700, 400}), &q.trunk, &q.item, &q.face, 1, 1, &q.hit);
    return q;
  }();
  EXPECT_EQ(wider.trunk, front);
}

TEST_F(PickingTest, TheFilterIsTestedAgainstTheDecodedDrawMode) {
  struct Case {
    double dispmode;
    bool by_single_click;  // filter 1
    bool by_double_click;  // filter 3
  };
  const Case cases[] = {
      {0, true, true},     // draw mode 1, what a plain solid item holds
      {1, true, true},     // draw mode 1
      {3, false, true},    // draw mode 2, wire
      {6, true, true},     // draw mode 3
      {-1, false, false},  // draw mode 0
  };
  const std::int64_t centre = screen_of({0, -700, 400});
  COBJECTA& record = view.GetTrunk(front)->item(1)->record();
  for (const Case& c : cases) {
    record.dispmode = c.dispmode;
    record.DecodeDispMode();
    for (const int filter : {1, 3}) {
      const bool expected = filter == 1 ? c.by_single_click : c.by_double_click;
      Pick gl;
      view.PickAt(centre, &gl.trunk, &gl.item, &gl.face, 1, filter >> 1, &gl.hit);
      Pick sw;
      view.PickBySoftware(centre, &sw.trunk, &sw.item, &sw.face, &sw.hit, filter);
      // Behind the front box stands the back one, solid, so a miss of the
      // front box in the software pick finds the back box.
      EXPECT_EQ(gl.trunk, expected ? front : 0) << c.dispmode << " filter " << filter;
      EXPECT_EQ(sw.trunk == front, expected) << c.dispmode << " filter " << filter;
      EXPECT_EQ(gl.item, expected ? 1 : -1) << c.dispmode << " filter " << filter;
    }
  }
}

TEST_F(PickingTest, SoftwarePickAgreesWithTheContainer) {
  for (const ScenePoint& world : {ScenePoint{0, -700, 400}, ScenePoint{400, 0, 700}, ScenePoint{-300, 0, 100}}) {
    const std::int64_t point = screen_of(world);
    const Pick gl = pick(point);
    const Pick sw = soft(point);
    EXPECT_EQ(sw.trunk, gl.trunk) << world.x << " " << world.z;
    EXPECT_EQ(sw.item, gl.item);
    EXPECT_EQ(sw.face, gl.face);
    EXPECT_NEAR(sw.hit.x, gl.hit.x, 2.0);
    EXPECT_NEAR(sw.hit.y, gl.hit.y, 2.0);
    EXPECT_NEAR(sw.hit.z, gl.hit.z, 2.0);
  }
  const Pick none = soft(screen_of({900, -1500, 0}));
  EXPECT_EQ(none.result, view.root);
  EXPECT_EQ(none.trunk, 0);
  EXPECT_EQ(none.item, -1);
}

TEST_F(PickingTest, LeavingTheFrontTrunkOutHitsWhatLiesBehindAndShowsItAgain) {
  const std::int64_t centre = screen_of({0, -700, 400});
  Pick p;
  p.result = view.PickExcluding(centre, &p.trunk, &p.item, &p.face, 1, 0, &p.hit, front);
  EXPECT_EQ(p.trunk, back);
  EXPECT_NEAR(p.hit.y, 0, 1.0);
  EXPECT_EQ(pick(centre).trunk, front);
  // A trunk hidden before stays hidden after the pick that left it out.
  view.GetTrunk(front)->SetVisible(0, 0);
  view.PickExcluding(centre, &p.trunk, &p.item, &p.face, 1, 0, &p.hit, front);
  EXPECT_EQ(pick(centre).trunk, back);
}

}  // namespace

namespace {

TEST_F(PickingTest, AFaceTurnedAwayInFrontOfOneFacingTheEyeGivesWayToIt) {
  // A box of negative width is turned inside out: its near face looks away
  // from the eye, its far face towards it.
  const double corner[3] = {100, -2000, 300};
  const int inside_out = view.CreateBoxTrunk(corner, -200, 200, 200, 0, 0xFF0000);
  view.GetTrunk(inside_out)->UpdateWorldTransforms(1);
  view.Redraw(0);
  XLeaves* item = view.GetTrunk(inside_out)->item(1);
  ScenePoint hit{0, 0, 0};
  int face = -2;
  XLeaf* found = view.PickFaceOfItem(screen_of({0, -1900, 400}), item, &hit, &face);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, item->face(face));
  EXPECT_NEAR(hit.y, -1800, 1.0);
}

}  // namespace

namespace {

TEST_F(PickingTest, AScreenFixedTrunkIsPickedInScreenUnits) {
  XTrunk& fixed = *view.GetTrunk(front);
  fixed.head_record().camera_flags |= kFunctionScreenFixed;
  view.window_scale = 2;
  fixed.UpdateWorldTransforms(1);
  view.Redraw(0);
  // Its shape stands scaled about the origin with the window.
  const std::int64_t point = screen_of({0, -1200, 800});
  const Pick p = pick(point);
  EXPECT_EQ(p.trunk, front);
  EXPECT_EQ(p.item, 1);
  EXPECT_EQ(p.face, 0);
  EXPECT_DOUBLE_EQ(p.hit.x, static_cast<int>(point & 0xFFFFFFFF) / 2.0);
  EXPECT_DOUBLE_EQ(p.hit.y, static_cast<int>(point >> 32) / 2.0);
  EXPECT_DOUBLE_EQ(p.hit.z, 0);
}

}  // namespace
