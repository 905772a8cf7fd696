// The navigation step: drags, wheel steps and arrow keys by navigation mode
// and modifier, the movie damping, the pole, the lens steps and the
// eye-linked item.
#include <gtest/gtest.h>

#include <cmath>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "platform/input_state.h"
#include "platform/window/messages.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

// Drives the camera with drags, wheel deltas and arrow keys, and checks where the eye and the
// look-at end up. Nearly all input goes straight into NavigationStep, which returns 1 when it
// acted and 0 when the mode and modifiers give the input no meaning. navigation_mode is 1 for
// around, 2 for walk and 3 for head, and the held modifier keys are read from shared state. With
// an item linked to the eye, walk and head input moves the item and the eye follows it.
constexpr int kLeft = 0x25, kUp = 0x26, kDown = 0x28;

class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() : view(owner.handle(), nullptr) {
    view.LayoutWindows(0, 640, 480);
    // The starting pose behind most numbers below: the eye is 1000 from the look-at on the -y
    // side, and the lens is 55.
    view.SetCamera({0, -1000, 0}, {0, 0, 0}, 55, 0);
  }
  ~NavigationTest() override { platform::release_all_keys(); }
  ViewProjection& p() { return *view.projection; }
  // (distance, elevation, azimuth) of a point around an origin.
  static ScenePoint polar(const ScenePoint& origin, const ScenePoint& point) {
    ScenePoint out{0, 0, 0};
    vec3_polar_to(origin, point, &out, nullptr);
    return out;
  }
  // Makes one drag step of (dx, dy) pixels without any button message. Wheel and key are 0, so
  // only the two points count.
  int drag(int dx, int dy) {
    const platform::LParam from = platform::pack_point(100, 100);
    const platform::LParam to = platform::pack_point(100 + dx, 100 + dy);
    return view.NavigationStep(&from, &to, 0, 0);
  }
  // Declared before the view, so it is built first, when the view's constructor needs its handle,
  // and destroyed last.
  OwnerWindow owner;
  XView view;
};

TEST_F(NavigationTest, AroundDragOrbitsTheEyeAndAMovieRecordingDampsIt) {
  const struct {
    int recording, paused;
    double turn;
  } cases[] = {{0, 0, 2.0}, {1, 0, 0.4}, {1, 1, 2.0}};
  // Ten pixels turn the eye by 2 degrees, 0.2 per pixel. A running recording cuts that to a fifth,
  // 0.4; a paused one does not.
  for (const auto& c : cases) {
    view.SetCamera({0, -1000, 0}, {0, 0, 0}, 55, 0);
    view.recording = c.recording;
    view.recording_paused = c.paused;
    const double before = polar(p().look_at, p().eye).z;
    ASSERT_EQ(drag(10, 0), 1);
    EXPECT_NEAR(polar(p().look_at, p().eye).z, before - c.turn, 1e-9) << c.recording << c.paused;
    EXPECT_NEAR(vec3_distance(p().eye, p().look_at), 1000, 1e-6);
  }
}

TEST_F(NavigationTest, WheelDolliesTheEyeWithAFloorOfTen) {
  const struct {
    double start;
    int wheel;
    double end;
  } cases[] = {{1000, 120, 900}, {900, -120, 1000}, {5, 120, 9}, {5, -1, 10 / 0.9}};
  // A positive delta multiplies the distance by 0.9 and a negative one divides by it; its size
  // does not matter, so -1 works like -120. Distances under 10 are raised to 10 before the step: 5
  // gives 10 x 0.9 = 9.
  for (const auto& c : cases) {
    view.SetCamera({0, -c.start, 0}, {0, 0, 0}, 55, 0);
    ASSERT_EQ(view.NavigationStep(nullptr, nullptr, c.wheel, 0), 1);
    EXPECT_NEAR(vec3_distance(p().eye, p().look_at), c.end, 1e-9) << c.start << " " << c.wheel;
  }
  platform::set_key_down(platform::kVkShift, true);
  EXPECT_EQ(view.NavigationStep(nullptr, nullptr, 120, 0), 0);  // Shift + wheel does nothing around
}

TEST_F(NavigationTest, DraggingUpStopsJustUnderThePole) {
  // Far more dragging than a quarter circle needs, so without a stop the eye would go over the
  // pole, where the view direction flips.
  for (int i = 0; i < 100; ++i) drag(0, 40);
  const double elevation = polar(p().look_at, p().eye).y;
  EXPECT_LT(elevation, 90);
  EXPECT_GT(elevation, 80);
  EXPECT_NEAR(vec3_distance(p().eye, p().look_at), 1000, 1e-6);
}

TEST_F(NavigationTest, WalkArrowsStepFiftyAlongTheFlatViewDirection) {
  view.navigation_mode = 2;
  // The eye stands 300 above the look-at, so the view slopes down. Steps use only its horizontal
  // part: z stays 300, and eye and look-at shift by the same 50.
  view.SetCamera({0, -1000, 300}, {0, 0, 0}, 55, 0);
  ASSERT_EQ(view.NavigationStep(nullptr, nullptr, 0, kUp), 1);
  EXPECT_NEAR(p().eye.y, -1050, 1e-9);
  EXPECT_NEAR(p().look_at.y, -50, 1e-9);
  EXPECT_NEAR(p().eye.z, 300, 1e-9);  // horizontal
  ASSERT_EQ(view.NavigationStep(nullptr, nullptr, 0, kDown), 1);
  EXPECT_NEAR(p().eye.y, -1000, 1e-9);
  // Walking covers 20 units per pixel: 10 pixels take the eye from -1000 to -800.
  ASSERT_EQ(drag(0, -10), 1);  // up the screen walks forward
  EXPECT_NEAR(p().eye.y, -800, 1e-9);
  // The wheel does nothing in walk mode without Ctrl.
  EXPECT_EQ(view.NavigationStep(nullptr, nullptr, 120, 0), 0);
  // Left turns the head: the look-at moves, the eye stays.
  ASSERT_EQ(view.NavigationStep(nullptr, nullptr, 0, kLeft), 1);
  EXPECT_NEAR(p().eye.y, -800, 1e-9);
  // Azimuth 90 looks along +y; one key press turns the head by 0.1 degrees.
  EXPECT_NEAR(polar(p().eye, p().look_at).z, 90 - 0.1, 1e-9);
}

TEST_F(NavigationTest, HeadTurnsTheLookAtByFourOverLensDegreesPerPixel) {
  view.navigation_mode = 3;
  const ScenePoint eye = p().eye;
  ASSERT_EQ(drag(10, 0), 1);
  EXPECT_NEAR(polar(eye, p().look_at).z - 90, 40.0 / 55, 1e-9);
  EXPECT_NEAR(40.0 / 55, 0.727, 0.001);
  EXPECT_EQ(p().eye.x, eye.x);
  EXPECT_EQ(p().eye.y, eye.y);
  // Shift moves up and down in head mode.
  platform::set_key_down(platform::kVkShift, true);
  ASSERT_EQ(drag(0, 5), 1);
  // Moving up and down also uses 20 units per pixel: 5 x 20 = 100.
  EXPECT_NEAR(p().eye.z, 100, 1e-9);
}

TEST_F(NavigationTest, CtrlWheelStepsTheLensByOneUpToAHundredAndByTenAbove) {
  platform::set_key_down(platform::kVkControl, true);
  // At exactly 100 the direction decides: up goes to 110, down to 99. A lens of 99.6 counts as 100
  // before the step is chosen, so it goes to 110 and not to 100.6.
  const struct {
    double lens;
    int wheel;
    double after;
  } cases[] = {{99, 1, 100}, {100, 1, 110}, {100, -1, 99}, {110, -1, 100}, {99.6, 1, 110}, {150, 1, 160}};
  for (const auto& c : cases) {
    view.SetLens(c.lens);
    ASSERT_EQ(view.NavigationStep(nullptr, nullptr, c.wheel, 0), 1);
    EXPECT_DOUBLE_EQ(p().lens, c.after) << c.lens << " " << c.wheel;
  }
  // A delta of 120 is one step and not 120 of them: 99 goes to 100, then to 110.
  view.SetLens(99);
  view.NavigationStep(nullptr, nullptr, 120, 0);
  view.NavigationStep(nullptr, nullptr, 120, 0);
  EXPECT_DOUBLE_EQ(p().lens, 110);
}

TEST_F(NavigationTest, TheEyeLinkedItemMovesInWalkModeOnlyAndTheEyeFollows) {
  const double corner[3] = {-50, -50, 0};
  const int index = view.CreateBoxTrunk(corner, 100, 100, 100, 0, 0xFF);
  XTrunk* trunk = view.GetTrunk(index);
  XLeaves* item = trunk->item(1);
  item->record().rotation[0] = 90;  // the item's z axis, where the eye looks, lies flat
  // The rotation was written straight into the record, so the world matrices must be updated
  // before the link reads where the item stands and looks.
  trunk->UpdateWorldTransforms(1);
  ASSERT_EQ(view.LinkEyeToObject(nullptr, item), 1);
  const double head_y = trunk->head_record().position[1];

  view.navigation_mode = 1;
  drag(0, -10);
  EXPECT_EQ(trunk->head_record().position[1], head_y);  // around: the item stays

  view.navigation_mode = 2;
  // Linked again so that the walk starts with the eye on the item, whatever the around drag did to
  // the camera.
  ASSERT_EQ(view.LinkEyeToObject(nullptr, item), 1);
  const ScenePoint before = p().eye;
  const ScenePoint head_before{trunk->head_record().position[0], trunk->head_record().position[1],
                               trunk->head_record().position[2]};
  ASSERT_EQ(drag(0, -10), 1);
  const double moved = vec3_distance(head_before, {trunk->head_record().position[0], trunk->head_record().position[1],
                                                   trunk->head_record().position[2]});
  // Ten pixels at 20 units each. It is the trunk's head position that moves, so the whole trunk
  // walks along.
  EXPECT_NEAR(moved, 200, 1e-9);
  EXPECT_NEAR(vec3_distance(before, p().eye), 200, 1e-6);  // the eye went with the item
  EXPECT_EQ(view.eye_linked_item, item);
}

TEST_F(NavigationTest, HeadModeTurnsTheEyeLinkedItemAboutZAndTiltsItAboutX) {
  const double corner[3] = {-50, -50, 0};
  XTrunk* trunk = view.GetTrunk(view.CreateBoxTrunk(corner, 100, 100, 100, 0, 0xFF));
  XLeaves* item = trunk->item(1);
  item->record().rotation[0] = 90;
  trunk->UpdateWorldTransforms(1);
  ASSERT_EQ(view.LinkEyeToObject(nullptr, item), 1);
  view.navigation_mode = 3;
  ASSERT_EQ(drag(11, 0), 1);
  // The item turns at the same rate as a free head, 4 / lens degrees per pixel: 11 x 4 / 55 = 0.8.
  // The tilt below takes the same 0.8 from 90, giving 89.2.
  EXPECT_NEAR(item->record().rotation[2], 11 * 4.0 / 55, 1e-9);
  ASSERT_EQ(drag(0, 11), 1);
  EXPECT_NEAR(item->record().rotation[0], 90 - 11 * 4.0 / 55, 1e-9);
  // The eye is on the item again, looking along its z axis.
  ScenePoint axis{0, 0, 0};
  // The look-at must be the point 1000 along the item's own z axis, carried into world space by
  // its matrix.
  mat4_transform_point(&axis, {0, 0, 1000}, item->world);
  EXPECT_NEAR(vec3_distance(axis, p().look_at), 0, 1e-6);
  // An explicit flight ends the link.
  view.FlyTo({0, 0, 0}, 0, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(view.eye_linked_item, nullptr);
}

TEST_F(NavigationTest, TiltingTheHeadStopsShortOfStraightUpAndDown) {
  view.navigation_mode = 3;
  // Each drag would tilt by 100 x 4 / 55, about 7.3 degrees, and sixty of them by more than a full
  // circle.
  for (int i = 0; i < 60; ++i) drag(0, 100);
  const double elevation = polar(p().eye, p().look_at).y;
  EXPECT_LT(elevation, 90);
  EXPECT_GT(elevation, 80);
  EXPECT_NEAR(vec3_distance(p().eye, p().look_at), 1000, 1e-6);
}

TEST_F(NavigationTest, AltDragMovesTheSectionPlaneAlongItsAxis) {
  view.section.on = 1;
  view.section.axis = 1;
  view.section.axes[1] = {0, 1, 0};
  view.section.point = {0, 0, 0};
  platform::set_key_down(platform::kVkMenu, true);
  const ScenePoint eye = p().eye;
  // Goes through the mouse handlers and not drag(), because the Alt drag needs a press before its
  // moves.
  view.OnLButtonDown(platform::pack_point(100, 100));
  view.OnMouseMove(platform::pack_point(102, 105));  // mostly vertical: dy x 10
  EXPECT_DOUBLE_EQ(view.section.point.y, 50);
  platform::set_key_down(platform::kVkShift, true);
  // The step counts from the last move and not from the press: dx = 8 outweighs dy = 1, so the
  // plane moves by -8, from 50 to 42. Shift lowers the factor from 10 to 1.
  view.OnMouseMove(platform::pack_point(110, 106));  // mostly sideways: -dx x 1
  EXPECT_DOUBLE_EQ(view.section.point.y, 42);
  EXPECT_EQ(p().eye.x, eye.x);  // the camera stays
}

TEST_F(NavigationTest, LinkingNeedsACameraItemWhenNoItemIsGiven) {
  const double corner[3] = {0, 0, 0};
  XTrunk* trunk = view.GetTrunk(view.CreateBoxTrunk(corner, 10, 10, 10, 0, 0xFF));
  const ScenePoint eye = p().eye;
  // With no item given the trunk is searched for one that has camera flags. None has them yet, so
  // the call returns 0 and leaves link and camera alone.
  EXPECT_EQ(view.LinkEyeToObject(trunk, nullptr), 0);
  EXPECT_EQ(view.eye_linked_item, nullptr);
  EXPECT_EQ(p().eye.y, eye.y);
  trunk->item(1)->record().camera_flags = 3;
  trunk->UpdateWorldTransforms(1);
  EXPECT_EQ(view.LinkEyeToObject(trunk, nullptr), 1);
  EXPECT_EQ(view.eye_linked_item, trunk->item(1));
  // With neither trunk nor item, the call ends the link.
  view.LinkEyeToObject(nullptr, nullptr);
  EXPECT_EQ(view.eye_linked_item, nullptr);
}

}  // namespace
