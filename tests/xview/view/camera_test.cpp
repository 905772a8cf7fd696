// The camera: lens and frame values, flights, fitting, collision and the
// stereo eye shift.
#include <gtest/gtest.h>

#include <cmath>

#include "common/geometry/scene_vectors.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() : view(owner.handle(), nullptr) { view.LayoutWindows(0, 640, 480); }
  ViewProjection& camera() { return *view.projection; }
  OwnerWindow owner;
  XView view;
};

TEST_F(CameraTest, FrameValuesFollowTheViewportAndTheLens) {
  view.SetLens(55);
  ASSERT_EQ(view.SetupProjection(0), 1);
  EXPECT_DOUBLE_EQ(camera().window_height, 1.0);
  EXPECT_NEAR(camera().window_width, 4.0 / 3.0, 1e-12);
  EXPECT_NEAR(camera().window_left, -2.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(camera().window_bottom, -0.5);
  EXPECT_NEAR(camera().scale, 480.0, 1e-9);

  const struct {
    double asked, lens, height;
  } lenses[] = {{0.5, 1, 55}, {1, 1, 55}, {1000, 600, 55.0 / 600}, {600, 600, 55.0 / 600}, {110, 110, 0.5}};
  for (const auto& c : lenses) {
    view.SetLens(c.asked);
    EXPECT_DOUBLE_EQ(camera().lens, c.lens) << c.asked;
    EXPECT_DOUBLE_EQ(camera().window_height, c.height) << c.asked;
  }
  view.SetLensFromViewHeight(0);
  EXPECT_DOUBLE_EQ(camera().lens, 55);
  view.SetLensFromViewHeight(0.5);
  EXPECT_DOUBLE_EQ(camera().lens, 110);
}

TEST_F(CameraTest, LensTextGoesToTheOwner) {
  owner.received.clear();
  view.SetLens(35.9);
  const auto sent = owner.with(JCOM_LENS_TEXT);
  ASSERT_EQ(sent.size(), 1u);
}

TEST_F(CameraTest, ViewMatricesPutTheLookAtPointOnTheViewXAxis) {
  ASSERT_EQ(view.SetCamera({100, -200, 300}, {-50, 400, 0}, 0, 0), 1);
  ScenePoint v{0, 0, 0};
  mat4_transform_point(&v, camera().look_at, camera().model_to_view);
  const double d = vec3_distance(camera().eye, camera().look_at);
  EXPECT_NEAR(v.x, d, 1e-9);
  EXPECT_NEAR(v.y, 0, 1e-9);
  EXPECT_NEAR(v.z, 0, 1e-9);
  ScenePoint back{0, 0, 0};
  mat4_transform_point(&back, v, camera().view_to_model);
  EXPECT_NEAR(back.x, -50, 1e-9);
  EXPECT_NEAR(back.y, 400, 1e-9);
  EXPECT_NEAR(back.z, 0, 1e-9);
}

TEST_F(CameraTest, FlyToJumpsAtTimeZeroAndRecordsAFlightOtherwise) {
  view.SetCamera({0, -1000, 0}, {0, 0, 0}, 55, 0);
  owner.received.clear();
  ASSERT_EQ(view.FlyTo({500, 0, 0}, 1, nullptr, 0, 0, 0, 0), 1);
  EXPECT_EQ(view.camera.flight.on, 0);
  EXPECT_DOUBLE_EQ(camera().eye.x, 500);  // mode 1: the eye moves with the look-at
  EXPECT_DOUBLE_EQ(camera().eye.y, -1000);
  EXPECT_DOUBLE_EQ(camera().look_at.x, 500);
  EXPECT_FALSE(owner.with(JCOM_STATUS_TEXT).empty());  // redrawn

  ASSERT_EQ(view.FlyTo({0, 0, 0}, 0, nullptr, 0, 0, 0, 0), 1);
  EXPECT_DOUBLE_EQ(camera().eye.x, 500);  // mode 0: the eye stays, only turns
  EXPECT_DOUBLE_EQ(camera().look_at.x, 0);

  ASSERT_EQ(view.FlyTo({0, 300, 0}, 1, nullptr, 0.3, 80, 1, 0), 1);
  const CameraFlight& flight = view.camera.flight;
  EXPECT_EQ(flight.on, 1);
  EXPECT_EQ(flight.first_tick, 1);
  EXPECT_DOUBLE_EQ(flight.duration_ms, 300);
  EXPECT_DOUBLE_EQ(flight.target_lens, 80);
  EXPECT_DOUBLE_EQ(flight.target_look.y, 300);
  EXPECT_DOUBLE_EQ(camera().look_at.y, 0);  // not there yet
}

TEST_F(CameraTest, FittingPutsTheEyeOneAndAHalfSizesAwayAtTheDefaultLens) {
  view.bridge->m_extentRadius = 10000;
  view.bridge->m_extentCentre[0] = 100;
  view.bridge->m_extentCentre[1] = 200;
  view.bridge->m_extentCentre[2] = 300;
  const ScenePoint centre{100, 200, 300};
  for (const auto& [lens, reach] : {std::pair{55.0, 15000.0}, std::pair{110.0, 30000.0}}) {
    view.SetLens(lens);
    view.FitViewToModel(0);
    EXPECT_NEAR(vec3_distance(camera().eye, centre), reach, 1e-6) << lens;
    EXPECT_DOUBLE_EQ(camera().look_at.z, 300);
  }
  view.bridge->m_extentRadius = 0;
  view.MeasureModel();  // the empty model's marker box: tiny, so 1000 stands in
  view.bridge->m_extentRadius = -1;
  view.SetLens(55);
  view.FitViewToModel(0);
  EXPECT_NEAR(vec3_distance(camera().eye, camera().look_at), 1500, 1e-6);
}

TEST_F(CameraTest, AModelNotMeasuredYetIsMeasuredBeforeItIsFitted) {
  const double corner[3] = {20000, 0, 0};
  view.CreateBoxTrunk(corner, 4000, 4000, 4000, 0, 0xFF);
  view.bridge->m_extentRadius = 0;  // as a model file leaves it when opened
  view.SetLens(55);
  view.FitViewToModel(0);
  const double radius = view.bridge->m_extentRadius;
  ASSERT_GT(radius, 3000);
  const ScenePoint centre{view.bridge->m_extentCentre[0], view.bridge->m_extentCentre[1],
                          view.bridge->m_extentCentre[2]};
  EXPECT_GT(centre.x, 10000);
  EXPECT_NEAR(vec3_distance(camera().look_at, centre), 0, 1e-6);
  EXPECT_NEAR(vec3_distance(camera().eye, centre), 1.5 * radius, 1e-6);
}

TEST_F(CameraTest, LookingAtATrunkSelectsItsFirstPartOnlyWhenAsked) {
  const double corner[3] = {3000, 0, 0};
  const int box = view.CreateBoxTrunk(corner, 1000, 1000, 1000, 0, 0xFF);
  XTrunk* trunk = view.GetTrunk(box);
  view.SelectTrunk(-1, 0, 0);
  ASSERT_EQ(view.LookAtTrunk(trunk, 0, nullptr, 1, nullptr, 0, 0, 0), 1);
  EXPECT_EQ(view.selection[0], -1);
  EXPECT_NEAR(vec3_distance(camera().look_at, trunk->item(1)->world_position), 0, 1e-9);
  ASSERT_EQ(view.LookAtTrunk(trunk, 1, nullptr, 1, nullptr, 0, 0, 0), 1);
  EXPECT_EQ(view.selection[0], box);
  EXPECT_EQ(view.selection[1], 1);
  EXPECT_EQ(view.selection[2], 0);
}

TEST_F(CameraTest, StereoShiftMovesOnlyTheEyeSidewaysBySign) {
  view.SetCamera({0, 0, 0}, {0, 1000, 0}, 0, 0);
  const double shift = 65 * std::pow(0.5, 0.75);
  EXPECT_NEAR(view.StereoEyeOffset(1), shift, 1e-9);
  EXPECT_NEAR(view.StereoEyeOffset(32.5), shift, 1e-9);
  EXPECT_NEAR(view.StereoEyeOffset(-0.001), -shift, 1e-9);
  EXPECT_NEAR(shift, 38.65, 0.01);
  view.camera.stereo_factor = 2;
  EXPECT_NEAR(view.StereoEyeOffset(1), 2 * shift, 1e-9);
  view.camera.stereo_factor = 1;

  _R3idCamera gl;
  for (const double sign : {1.0, -1.0}) {
    view.ApplyCameraToModel(sign);
    view.bridge->Modelar()->GetCamera(gl);
    EXPECT_NEAR(gl.eye.x, sign * shift, 1e-4);
    EXPECT_NEAR(gl.eye.y, 0, 1e-9);
    EXPECT_NEAR(gl.target.x, 0, 1e-9);  // the target is kept
    EXPECT_NEAR(gl.target.y, 1000, 1e-9);
  }
}

TEST_F(CameraTest, ClippingPlanesFollowTheModelSize) {
  view.bridge->m_extentRadius = 30000;
  view.SetCamera({0, -50000, 0}, {0, 0, 0}, 55, 0);
  view.ApplyCameraToModel(0);
  _R3idCamera gl;
  view.bridge->Modelar()->GetCamera(gl);
  EXPECT_NEAR(gl.farClip, 50000 + 6 * 36000, 1e-6);
  EXPECT_DOUBLE_EQ(gl.nearClip, 400);
  EXPECT_NEAR(gl.fieldOfView, 2 * std::atan(0.5) * 180 / 3.141592653589793, 1e-9);
  EXPECT_NEAR(gl.aspect, 640.0 / 480.0, 1e-9);
  view.SetCamera({0, -100, 0}, {0, 0, 0}, 55, 0);
  view.bridge->m_extentRadius = 1;  // s = 25000 at least
  view.ApplyCameraToModel(0);
  view.bridge->Modelar()->GetCamera(gl);
  EXPECT_DOUBLE_EQ(gl.nearClip, 20);
  EXPECT_NEAR(gl.farClip, 100 + 150000, 1e-6);
}

TEST_F(CameraTest, WalkCollisionRefusesAMovePastAWallAndAllowsOneShortOfIt) {
  const double corner[3] = {-10000, -1500, -10000};  // its near face 500 ahead of the eye
  view.GetTrunk(view.CreateBoxTrunk(corner, 20000, 100, 20000, 0, 0x808080))->UpdateWorldTransforms(1);
  view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
  EXPECT_NEAR(view.WalkBlockDistance({0, -2000, 0}, {0, 0, 0}), 500, 5);
  EXPECT_GT(view.WalkBlockDistance({0, -2000, 0}, {0, -4000, 0}), 1e9);  // nothing behind

  EXPECT_EQ(view.SetCamera({0, -1400, 0}, {0, 600, 0}, 0, 1), 0);
  EXPECT_DOUBLE_EQ(camera().eye.y, -2000);
  EXPECT_DOUBLE_EQ(camera().look_at.y, 0);
  EXPECT_EQ(view.SetCamera({0, -1600, 0}, {0, 400, 0}, 0, 1), 1);
  EXPECT_DOUBLE_EQ(camera().eye.y, -1600);
  EXPECT_EQ(view.SetCamera({0, -1000, 0}, {0, 1000, 0}, 0, 0), 1);  // no check: through the wall
}

TEST_F(CameraTest, EyeMarkerFollowsTheEyeOnItsScaledAxesAndTurnsWithTheView) {
  const double corner[3] = {0, 0, 0};
  XTrunk* marker = view.GetTrunk(view.CreateBoxTrunk(corner, 10, 10, 10, 0, 0x808080));
  marker->head_record().position[1] = 77;
  view.view_linked_trunk = marker;
  EyeMarker& link = view.camera.eye_marker;
  link = {};
  link.eye_origin[0] = 20;
  link.scale[0] = 10;  // y is not followed
  link.scale[2] = -20;
  link.marker_origin[0] = 5;
  link.marker_origin[2] = 7;
  link.heading_factor = 1;
  link.pitch_factor = 2;
  view.SetCamera({120, -200, 300}, {120, 0, 500}, 0, 0);  // azimuth 90, elevation 45
  view.UpdateEyeMarker();
  const COBJECTA& head = marker->head_record();
  EXPECT_DOUBLE_EQ(head.position[0], (120 - 20) / 10.0 + 5);
  EXPECT_DOUBLE_EQ(head.position[1], 77);
  EXPECT_DOUBLE_EQ(head.position[2], 300 / -20.0 + 7);
  EXPECT_NEAR(head.rotation[0], -45 * 2, 1e-9);
  EXPECT_NEAR(head.rotation[2], 90 + 90, 1e-9);
  ScenePoint origin{0, 0, 0};
  mat4_transform_point(&origin, ScenePoint{0, 0, 0}, marker->head()->world);
  EXPECT_NEAR(origin.x, 15, 1e-9);  // the world transforms follow
  EXPECT_NEAR(origin.z, -8, 1e-9);

  link.heading_factor = 0;  // a zero factor leaves that turn alone
  view.SetCamera({120, -200, 300}, {220, -200, 300}, 0, 0);
  view.UpdateEyeMarker();
  EXPECT_NEAR(head.rotation[2], 180, 1e-9);
  EXPECT_NEAR(head.rotation[0], 0, 1e-9);
}

}  // namespace
