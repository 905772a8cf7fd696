// The camera: lens and frame values, flights, fitting, collision and the
// stereo eye shift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/geometry/scene_vectors.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"
#include "xview/view/model_fit.h"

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
  // The window height is 55 divided by the lens, so lens 55 gives 1. The width follows the aspect,
  // 640 / 480, the left and bottom edges lie half a width and half a height from the centre, and
  // the scale is pixels per unit of height: 480 / 1.
  view.SetLens(55);
  ASSERT_EQ(view.SetupProjection(0), 1);
  EXPECT_DOUBLE_EQ(camera().window_height, 1.0);
  EXPECT_NEAR(camera().window_width, 4.0 / 3.0, 1e-12);
  EXPECT_NEAR(camera().window_left, -2.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(camera().window_bottom, -0.5);
  EXPECT_NEAR(camera().scale, 480.0, 1e-9);

  // The lens is held between 1 and 600 before the height is taken: 0.5 becomes 1 and gives 55,
  // 1000 becomes 600.
  const struct {
    double asked, lens, height;
  } lenses[] = {{0.5, 1, 55}, {1, 1, 55}, {1000, 600, 55.0 / 600}, {600, 600, 55.0 / 600}, {110, 110, 0.5}};
  for (const auto& c : lenses) {
    view.SetLens(c.asked);
    EXPECT_DOUBLE_EQ(camera().lens, c.lens) << c.asked;
    EXPECT_DOUBLE_EQ(camera().window_height, c.height) << c.asked;
  }
  // Height 0 has no matching lens and gives 55 instead of a division by zero; 0.5 gives 55 / 0.5 =
  // 110.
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
  // View x runs along the line of sight, so the look-at point must land at (d, 0, 0), where d is
  // its distance from the eye, about 687.4 here. Taking the result back through view_to_model
  // checks that this matrix undoes the first.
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

  // The time 0.3 is in seconds and is stored as 300 milliseconds. The target look-at point and
  // lens are recorded with it, while the camera's own look-at point is still the old one when the
  // call returns.
  ASSERT_EQ(view.FlyTo({0, 300, 0}, 1, nullptr, 0.3, 80, 1, 0), 1);
  const CameraFlight& flight = view.camera.flight;
  EXPECT_EQ(flight.on, 1);
  EXPECT_EQ(flight.first_tick, 1);
  EXPECT_DOUBLE_EQ(flight.duration_ms, 300);
  EXPECT_DOUBLE_EQ(flight.target_lens, 80);
  EXPECT_DOUBLE_EQ(flight.target_look.y, 300);
  EXPECT_DOUBLE_EQ(camera().look_at.y, 0);  // not there yet
}

// The fit leaves this share of the view's half width and half height to
// the box; the tolerance covers rounding only.
constexpr double kFitFill = 0.95;
constexpr double kFillTolerance = 1e-9;

// How much of the view the model's box fills along its tighter side, seen
// through the view's own projection (view x along the line of sight, y
// left, z up); above 1 some corner lies outside.
double box_fill(XView& view) {
  view.SetupProjection(0);
  const ViewProjection& p = *view.projection;
  BoundingBox box;
  EXPECT_TRUE(model_world_box(view, &box));
  double filled = 0;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of corner pick minimum or maximum per axis: corner 5, binary 101, takes
    // maximum x, minimum y and maximum z.
    const ScenePoint c{(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                       (corner & 4) ? box.max.z : box.min.z};
    ScenePoint v{0, 0, 0};
    mat4_transform_point(&v, c, p.model_to_view);
    EXPECT_GT(v.x, 20) << "corner " << corner << " behind the near plane";
    // Sideways offset divided by depth is the point's place on a window one unit away, and half
    // the width is that window's edge. At a width of 4/3, a ratio of 0.6 fills 0.9.
    const double across = std::abs(-v.y / v.x) / (p.window_width / 2);
    filled = std::max({filled, across, std::abs(v.z / v.x) / (p.window_height / 2)});
  }
  return filled;
}

// The whole box shows inside the margin, nearly filling the view, at any
// lens and window shape; the camera keeps its direction and looks at the
// box's centre.
TEST_F(CameraTest, FittingShowsTheWholeModelFromWhereTheCameraLooks) {
  const struct {
    const char* what;
    double width, depth, height, lens;
    int window_width, window_height;
    ScenePoint toward_eye;
  } cases[] = {
      {"a tower, landscape window", 1000, 1000, 20000, 55, 640, 480, {1, -1, 1}},
      {"a flat site, portrait window, long lens", 30000, 20000, 100, 110, 300, 600, {1, -2, 1}},
      {"a cube from the side, wide lens", 3000, 3000, 3000, 20, 640, 480, {0, -1, 0}},
      {"a tiny part", 10, 10, 10, 55, 640, 480, {1, -1, 1}},
  };
  for (const auto& c : cases) {
    XView fresh(owner.handle(), nullptr);
    fresh.LayoutWindows(0, c.window_width, c.window_height);
    const double corner[3] = {500, 700, 0};
    fresh.CreateBoxTrunk(corner, c.width, c.depth, c.height, 0, 0xFF);
    fresh.SetLens(c.lens);
    // Just the direction of this eye point matters, as the fit chooses its own look-at point and
    // distance.
    const ScenePoint from{c.toward_eye.x * 100, c.toward_eye.y * 100, c.toward_eye.z * 100};
    fresh.SetCamera(from, {0, 0, 0}, 0, 0);
    fresh.FitViewToModel(0);
    EXPECT_LE(box_fill(fresh), kFitFill + kFillTolerance) << c.what;
    // box_fill also asks that each corner lies more than 20 ahead of the eye, so a part of size 10
    // can't be approached until it fills the view; its lower bound is therefore 0.2 instead of
    // 0.8.
    EXPECT_GT(box_fill(fresh), c.width > 100 ? 0.8 : 0.2) << c.what;
    BoundingBox box;
    model_world_box(fresh, &box);
    const ScenePoint centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
    EXPECT_NEAR(vec3_distance(fresh.projection->look_at, centre), 0, 1e-6) << c.what;
    ScenePoint was{0, 0, 0}, now{0, 0, 0};
    vec3_normalize_to(c.toward_eye, &was);
    vec3_direction_to(fresh.projection->look_at, fresh.projection->eye, &now);
    EXPECT_NEAR(vec3_distance(was, now), 0, 1e-9) << c.what;
    EXPECT_EQ(fresh.navigation_mode, 1);
  }
}

// The sample models as opened: the fit keeps its margin, not merely the
// whole box, inside the view.
TEST_F(CameraTest, OpeningASampleModelFitsItWithAMargin) {
  for (const char* name : {"block.fig", "room.fig"}) {
    XView fresh(owner.handle(), nullptr);
    fresh.LayoutWindows(0, 640, 480);
    // With no flight time the camera is at its final place when the call returns, and box_fill
    // measures that place.
    fresh.flight_time = 0;
    const std::string path = std::string(KOBU_SAMPLES_DIR) + "/" + name;
    ASSERT_EQ(fresh.OpenModelAndShow(path.c_str()), 1) << name;
    const double filled = box_fill(fresh);
    EXPECT_LE(filled, kFitFill + kFillTolerance) << name;
    EXPECT_GE(filled, 0.85) << name;
  }
}

// A fit before the window has a size knows no aspect: it is made again at
// the first size, unless the camera has moved since.
TEST_F(CameraTest, AFitBeforeTheWindowHasASizeIsMadeAgainAtItsFirstSize) {
  for (const bool moved : {false, true}) {
    XView fresh(owner.handle(), nullptr);
    const double corner[3] = {0, 0, 0};
    // A long box and, later, a tall window of 200 by 600 make the aspect decisive: a distance that
    // suits a wide window would leave the ends outside.
    fresh.CreateBoxTrunk(corner, 20000, 1000, 1000, 0, 0xFF);
    fresh.SetCamera({0, -100, 10}, {0, 0, 0}, 0, 0);
    fresh.FitViewToModel(0);
    const ScenePoint fitted = fresh.projection->eye;
    // A move of 10 is enough to count as moved, and the layout below must then leave the camera
    // alone.
    if (moved) fresh.SetCamera({fitted.x, fitted.y - 10, fitted.z}, fresh.projection->look_at, 0, 0);
    const ScenePoint before = fresh.projection->eye;
    fresh.LayoutWindows(0, 200, 600);
    if (moved) {
      EXPECT_NEAR(vec3_distance(fresh.projection->eye, before), 0, 1e-9);
    } else {
      EXPECT_LE(box_fill(fresh), kFitFill + kFillTolerance);
      EXPECT_GT(box_fill(fresh), 0.8);
    }
    // Only the first size counts.
    const ScenePoint laid_out = fresh.projection->eye;
    fresh.LayoutWindows(0, 600, 200);
    EXPECT_NEAR(vec3_distance(fresh.projection->eye, laid_out), 0, 1e-9) << moved;
  }
}

TEST_F(CameraTest, AModelWithoutSizeIsFittedAsACubeAroundItsPoint) {
  // The empty model's one item (the root's marker box) shrunk to its origin.
  XLeaves* marker = view.GetTrunk(0)->item(1);
  ASSERT_NE(marker, nullptr);
  // Equal corners give the box no extent, so the fit has no size to work out a distance from.
  marker->box_min = marker->box_max = {0, 0, 0};
  view.SetCamera({300, -1000, 0}, {300, 0, 0}, 55, 0);
  view.FitViewToModel(0);
  const double reach = vec3_distance(camera().eye, camera().look_at);
  // A cube of 1000 from centre to corner: farther than its corner, but
  // within a few sizes.
  EXPECT_GT(reach, 1000);
  EXPECT_LT(reach, 4000);
  EXPECT_NEAR(vec3_distance(camera().look_at, marker->world_position), 0, 1e-9);
}

TEST_F(CameraTest, AModelNotMeasuredYetIsMeasuredBeforeItIsFitted) {
  const double corner[3] = {20000, 0, 0};
  view.CreateBoxTrunk(corner, 4000, 4000, 4000, 0, 0xFF);
  view.bridge->m_extentRadius = 0;  // as a model file leaves it when opened
  view.SetLens(55);
  view.FitViewToModel(0);
  const double radius = view.bridge->m_extentRadius;
  // Half the diagonal of a cube of 4000 is 2000 times the square root of 3, about 3464, so a
  // radius above 3000 shows that the fit has measured the model.
  ASSERT_GT(radius, 3000);
  const ScenePoint centre{view.bridge->m_extentCentre[0], view.bridge->m_extentCentre[1],
                          view.bridge->m_extentCentre[2]};
  EXPECT_GT(centre.x, 10000);
  EXPECT_NEAR(vec3_distance(camera().look_at, centre), 0, 1e-6);
}

TEST_F(CameraTest, LookingAtATrunkSelectsItsFirstPartOnlyWhenAsked) {
  const double corner[3] = {3000, 0, 0};
  const int box = view.CreateBoxTrunk(corner, 1000, 1000, 1000, 0, 0xFF);
  XTrunk* trunk = view.GetTrunk(box);
  // The selection is cleared first, so one made by LookAtTrunk would show.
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
  // This comes to about 38.65. Just the sign of the argument counts: 1 and 32.5 give the same
  // shift, and -0.001 gives the full shift to the other side.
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
    // The camera looks along y, so sideways is x. The eye shifts and the target stays, so the
    // lines of sight of both eyes meet at the look-at point.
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
  // The radius 30000 enters enlarged by 1.2 as 36000, and the far plane lies six times that beyond
  // the look-at distance: 50000 + 216000 = 266000. The radius of 1 further down is replaced by
  // 25000, which gives 100 + 150000.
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
  // The collision test works on the placed box, so its world transforms are brought up to date
  // first.
  view.GetTrunk(view.CreateBoxTrunk(corner, 20000, 100, 20000, 0, 0x808080))->UpdateWorldTransforms(1);
  view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
  EXPECT_NEAR(view.WalkBlockDistance({0, -2000, 0}, {0, 0, 0}), 500, 5);
  EXPECT_GT(view.WalkBlockDistance({0, -2000, 0}, {0, -4000, 0}), 1e9);  // nothing behind

  // The wall's near face is at y = -1500. A move of 600 from -2000 would pass it, so the call
  // returns 0 and leaves both eye and look-at point unchanged; the next move, of 400, stops 100
  // short and is accepted.
  EXPECT_EQ(view.SetCamera({0, -1400, 0}, {0, 600, 0}, 0, 1), 0);
  EXPECT_DOUBLE_EQ(camera().eye.y, -2000);
  EXPECT_DOUBLE_EQ(camera().look_at.y, 0);
  EXPECT_EQ(view.SetCamera({0, -1600, 0}, {0, 400, 0}, 0, 1), 1);
  EXPECT_DOUBLE_EQ(camera().eye.y, -1600);
  EXPECT_EQ(view.SetCamera({0, -1000, 0}, {0, 1000, 0}, 0, 0), 1);  // no check: through the wall
}

TEST_F(CameraTest, WalkCollisionTestsTheDecodedDrawMode) {
  const double corner[3] = {-10000, -1500, -10000};
  XTrunk* wall = view.GetTrunk(view.CreateBoxTrunk(corner, 20000, 100, 20000, 0, 0x808080));
  wall->UpdateWorldTransforms(1);
  COBJECTA& record = wall->item(1)->record();
  struct Case {
    double dispmode;
    bool blocks;
  };
  // Modes 0, 1 and 6 block the walk, while 3 and -1 let the eye pass, which shows as a distance
  // too large to reach.
  for (const Case c : {Case{0, true}, Case{1, true}, Case{3, false}, Case{6, true}, Case{-1, false}}) {
    record.dispmode = c.dispmode;
    // The collision test goes by the decoded mode, so writing dispmode alone would leave the
    // previous case's mode in force.
    record.DecodeDispMode();
    const double distance = view.WalkBlockDistance({0, -2000, 0}, {0, 0, 0});
    if (c.blocks) {
      EXPECT_NEAR(distance, 500, 5) << c.dispmode;
    } else {
      EXPECT_GT(distance, 1e9) << c.dispmode;
    }
  }
}

TEST_F(CameraTest, EyeMarkerFollowsTheEyeOnItsScaledAxesAndTurnsWithTheView) {
  const double corner[3] = {0, 0, 0};
  XTrunk* marker = view.GetTrunk(view.CreateBoxTrunk(corner, 10, 10, 10, 0, 0x808080));
  marker->head_record().position[1] = 77;
  view.view_linked_trunk = marker;
  EyeMarker& link = view.camera.eye_marker;
  // Clearing the link leaves the scale of y at 0, which switches that axis off, so the 77 set
  // above must survive.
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
  // A followed axis gives (eye - eye_origin) / scale + marker_origin: x is 100 / 10 + 5 = 15, and
  // z is 300 / -20 + 7 = -8.
  EXPECT_DOUBLE_EQ(head.position[0], (120 - 20) / 10.0 + 5);
  EXPECT_DOUBLE_EQ(head.position[1], 77);
  EXPECT_DOUBLE_EQ(head.position[2], 300 / -20.0 + 7);
  // The elevation of 45 is negated and multiplied by pitch_factor 2, giving -90. The azimuth of 90
  // is multiplied by heading_factor 1 and gets 90 added, giving 180.
  EXPECT_NEAR(head.rotation[0], -45 * 2, 1e-9);
  EXPECT_NEAR(head.rotation[2], 90 + 90, 1e-9);
  ScenePoint origin{0, 0, 0};
  mat4_transform_point(&origin, ScenePoint{0, 0, 0}, marker->head()->world);
  EXPECT_NEAR(origin.x, 15, 1e-9);  // the world transforms follow
  EXPECT_NEAR(origin.z, -8, 1e-9);

  link.heading_factor = 0;  // a zero factor leaves that turn alone
  // The camera now looks along x, azimuth 0, which would give 90 if the heading were followed; the
  // expected 180 is what the earlier update left. The pitch factor is still 2, so the level view
  // brings the pitch to 0.
  view.SetCamera({120, -200, 300}, {220, -200, 300}, 0, 0);
  view.UpdateEyeMarker();
  EXPECT_NEAR(head.rotation[2], 180, 1e-9);
  EXPECT_NEAR(head.rotation[0], 0, 1e-9);
}

}  // namespace
