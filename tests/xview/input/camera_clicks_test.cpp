// Mouse presses and the camera operations on a real model: standing on a
// floor or before a wall, looking at a clicked point, the centre click,
// Ctrl clicks and drags, the view from the sky and the Alt press.
#include <gtest/gtest.h>

#include <cmath>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "platform/input_state.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/select/select_fixture.h"
#include "xview/select/pick_point.h"

namespace {

// Sends mouse presses and camera commands to a view with a floor and a wall box, then checks the
// eye, the look-at point and the view's modes. World points are turned into window points by
// click_at under the current camera, so a click must be computed again once the camera has moved,
// unless the same pixel is wanted. Flights land at once with the constructor's flight_time of 0,
// which lets tests read the camera straight after a call. Key state is shared by the whole
// process, so the destructor releases all keys even when a test stops early.
class CameraClicksTest : public xview_test::SelectFixture {
 protected:
  CameraClicksTest() {
    view.flight_time = 0;  // flights land at once
    // The box starts at z = -10 and is 10 high, so its top face, the floor that gets clicked, lies
    // at z = 0.
    const double floor_corner[3] = {-2000, -2000, -10};
    floor = view.CreateBoxTrunk(floor_corner, 4000, 4000, 10, 0, 0x808080);
    view.GetTrunk(floor)->UpdateWorldTransforms(1);
    wall = box_trunk({0, 0, 400}, 400);  // its front face at y = -200
  }
  ~CameraClicksTest() override { platform::release_all_keys(); }
  // The window message form of a point where a world point shows.
  platform::LParam click_at(const ScenePoint& world) {
    const std::int64_t s = screen_of(world);
    return platform::pack_point(pick_point_x(s), pick_point_y(s));
  }
  ViewProjection& p() { return *view.projection; }
  int floor = 0, wall = 0;
};

TEST_F(CameraClicksTest, AFloorClickStandsTheEyeAboveTheHitInHeadMode) {
  // Looking down onto the floor (a face seen edge-on is never picked).
  view.SetCamera({0, -3000, 1000}, {0, 0, 0}, 55, 0);
  view.Redraw(0);
  const ScenePoint target{600, -1200, 0};
  const ScenePoint old_direction{0, 1, 0};
  // Measured before the click moves the camera: the eye is 3000 back and 1000 up from the look-at,
  // so d is about 3162, and the new look-at must lie that far along +y at eye height.
  const double d = vec3_distance(p().eye, p().look_at);
  view.LookAtPickedPoint(click_at(target), 0);
  EXPECT_EQ(view.navigation_mode, 3);
  EXPECT_NEAR(p().eye.x, target.x, 15);
  EXPECT_NEAR(p().eye.y, target.y, 15);
  // The floor hit is at z = 0, so the eye stands 1550 above it. The wider tolerance on x and y
  // allows for the click being rounded to whole pixels.
  EXPECT_NEAR(p().eye.z, 1550, 1);
  // The look-at keeps the old flat direction and distance.
  EXPECT_NEAR(p().look_at.x - p().eye.x, old_direction.x * d, 1e-6);
  EXPECT_NEAR(p().look_at.y - p().eye.y, old_direction.y * d, 1e-6);
  EXPECT_NEAR(p().look_at.z, p().eye.z, 1e-9);
}

TEST_F(CameraClicksTest, AWallClickStepsBackAHundredAlongItsNormalAtTheHitsHeight) {
  const double d = vec3_distance(p().eye, p().look_at);
  view.LookAtPickedPoint(click_at({50, -200, 450}), 0);
  // The wall's front face is at y = -200 and faces -y, so a step of 100 along its normal gives
  // -300.
  EXPECT_NEAR(p().eye.y, -300, 1e-6);
  EXPECT_NEAR(p().eye.x, 50, 5);
  EXPECT_NEAR(p().eye.z, 450, 5);
  // The look-at goes further out along the normal, so the eye ends with its back to the wall.
  EXPECT_NEAR(p().look_at.y, -300 - d, 1e-6);
  EXPECT_EQ(view.navigation_mode, 3);
}

TEST_F(CameraClicksTest, ScreenFixedItemsAndEmptySkyChangeNothing) {
  const ScenePoint eye = p().eye, look = p().look_at;
  view.GetTrunk(wall)->head_record().camera_flags = 8;
  view.LookAtPickedPoint(click_at({0, -200, 400}), 0);
  EXPECT_EQ(p().eye.y, eye.y);
  EXPECT_EQ(view.navigation_mode, 1);
  // Two pixels below the window's top edge the line of sight passes over floor and wall and hits
  // nothing.
  view.LookAtPickedPoint(platform::pack_point(320, 2), 0);  // sky
  EXPECT_EQ(p().eye.z, eye.z);
  EXPECT_EQ(p().look_at.y, look.y);
}

TEST_F(CameraClicksTest, CentreClickLooksThereAndReturnsToNavigate) {
  view.ToggleViewCenter();
  ASSERT_EQ(view.mouse_mode, 3);
  const platform::LParam at = click_at({0, -200, 400});
  platform::send_message(view.main_window, platform::wm::left_button_down, platform::mouse_keys::left_button, at);
  // The press alone uses up the centre mode and moves the camera; the release only has to end the
  // press in drag state 2.
  EXPECT_EQ(view.mouse_mode, 1);
  EXPECT_NEAR(p().eye.y, -300, 1e-6);
  platform::send_message(view.main_window, platform::wm::left_button_up, 0, at);
  EXPECT_EQ(view.drag_state, 2);
}

TEST_F(CameraClicksTest, ACtrlClickLooksAtThePointKeepingTheDistanceButACtrlDragDoesNot) {
  const double c = vec3_distance(p().eye, p().look_at);
  const platform::LParam at = click_at({100, -200, 300});
  platform::set_key_down(platform::kVkControl, true);
  view.OnLButtonDown(at);
  view.OnLButtonUp(at);
  EXPECT_NEAR(p().look_at.y, -200, 1);
  EXPECT_NEAR(p().look_at.x, 100, 5);
  EXPECT_NEAR(vec3_distance(p().eye, p().look_at), c, 1e-6);

  // A Ctrl drag turns the head: the eye stays, nothing flies.
  const ScenePoint eye = p().eye;
  view.OnLButtonDown(at);
  // Adding 5 to the packed point moves its x, held in the low part, by five pixels, which makes
  // this a drag, so the release is not taken for a click.
  view.OnMouseMove(at + 5);
  view.OnLButtonUp(at + 5);
  EXPECT_EQ(p().eye.x, eye.x);
  EXPECT_EQ(p().eye.y, eye.y);
}

TEST_F(CameraClicksTest, ADragOrbitsAndEndsWithDragStateTwo) {
  const ScenePoint eye = p().eye;
  view.OnLButtonDown(platform::pack_point(300, 200));
  EXPECT_EQ(view.drag_state, 1);
  view.OnMouseMove(platform::pack_point(310, 200));
  // The press sets state 1, the first move turns it into 5, and the release leaves 2.
  EXPECT_EQ(view.drag_state, 5);
  EXPECT_NE(p().eye.x, eye.x);
  view.OnLButtonUp(platform::pack_point(310, 200));
  EXPECT_EQ(view.drag_state, 2);
  // Moves without the button do not drag.
  const ScenePoint after = p().eye;
  view.OnMouseMove(platform::pack_point(400, 300));
  EXPECT_EQ(p().eye.x, after.x);
}

TEST_F(CameraClicksTest, AnAltPressWithAToolStartsNoDragAndAltNavigatesInEditMode) {
  view.current_tool = 0x5762;
  platform::set_key_down(platform::kVkMenu, true);
  view.OnLButtonDown(platform::pack_point(300, 200));
  // With a tool set, the Alt press gives 2 at once, where a plain press gives 1.
  EXPECT_EQ(view.drag_state, 2);
  view.current_tool = 0;
  view.mouse_mode = 2;
  const ScenePoint eye = p().eye;
  view.OnLButtonDown(platform::pack_point(300, 200));
  view.OnMouseMove(platform::pack_point(320, 200));
  view.OnLButtonUp(platform::pack_point(320, 200));
  EXPECT_NE(p().eye.x, eye.x);
  EXPECT_EQ(view.mouse_mode, 2);
}

TEST_F(CameraClicksTest, MiddleButtonLooksAtTheClickAndCtrlOnlyMarksTheDrag) {
  platform::set_key_down(platform::kVkControl, true);
  view.OnMButtonDown(click_at({0, -200, 300}));
  EXPECT_EQ(view.drag_state, 16);
  // The click was at height 300, so a look-at still at 400 shows that Ctrl kept the camera from
  // turning.
  EXPECT_NEAR(p().look_at.z, 400, 1e-9);
  view.OnMButtonUp(0);
  EXPECT_EQ(view.drag_state, 0);
  platform::set_key_down(platform::kVkControl, false);
  // Starts from mode 3 so that the change to 1 made by the middle click can be seen.
  view.navigation_mode = 3;
  view.OnMButtonDown(click_at({0, -200, 300}));
  EXPECT_NEAR(p().look_at.y, -200, 1);
  EXPECT_NEAR(p().look_at.z, 300, 5);
  EXPECT_EQ(view.navigation_mode, 1);
  EXPECT_EQ(view.around_only, 0);
  platform::set_key_down(platform::kVkShift, true);
  view.OnMButtonDown(click_at({0, -200, 300}));
  EXPECT_EQ(view.around_only, 1);
}

TEST_F(CameraClicksTest, SkyViewTwiceRaisesTheEyeByTwoHundredThousand) {
  const ScenePoint eye = p().eye, look = p().look_at;
  platform::send_message(view.main_window, JCOM_VIEW_SKY);
  platform::send_message(view.main_window, JCOM_VIEW_SKY);
  EXPECT_NEAR(p().eye.z, eye.z + 200000, 1e-6);
  EXPECT_EQ(p().eye.x, eye.x);
  EXPECT_EQ(p().look_at.y, look.y);
  EXPECT_EQ(view.navigation_mode, 3);
  // With the view's flight time the sky view is a flight.
  view.flight_time = 0.3;
  view.ViewFromSky();
  EXPECT_EQ(view.camera.flight.on, 1);
  // Each sky view adds 100000 to the eye's height: two have landed, and this third one is still a
  // flight, so its goal is read from the flight and not from the eye.
  EXPECT_NEAR(view.camera.flight.target_eye.z, eye.z + 300000, 1e-6);
}

TEST_F(CameraClicksTest, WanderingRunsUntilItsOffMessageAndLeavesTheCameraWhereTheWalkWas) {
  // The off message is queued before the start because the walk runs its own message loop inside
  // the send; without it the send would not return.
  platform::post_message(view.main_window, JCOM_VIEW_TSUBAME_OFF);
  platform::send_message(view.main_window, JCOM_VIEW_TSUBAME);
  EXPECT_EQ(view.wandering, 0);
  // Set by hand so that the call below finds a walk already running. If it started another,
  // nothing in the queue would end it.
  view.wandering = 1;
  view.WanderCamera(1);  // already wandering: nothing
  EXPECT_EQ(view.wandering, 1);
  platform::send_message(view.main_window, JCOM_PLAY_STOP);
  EXPECT_EQ(view.wandering, 0);
}

// A walk's own loop would take the probe and the off message after it; in
// a hidden window no walk starts, so the probe comes after the send.
TEST_F(CameraClicksTest, NoWalkStartsWhileTheWindowIsHidden) {
  constexpr platform::Message kProbe = platform::wm::user + 1;
  // -1 means the probe has not been delivered. It must still be -1 after the send, because a
  // walk's loop would have delivered it and recorded 1.
  int wandering_seen = -1;
  platform::WindowDesc desc;
  desc.proc = [&](platform::WindowHandle h, platform::Message m, platform::WParam w, platform::LParam l) {
    if (m == kProbe) wandering_seen = view.wandering;
    return platform::default_window_proc(h, m, w, l);
  };
  const platform::WindowHandle probe = platform::create_window(desc);
  platform::show_window(view.main_window, false);
  platform::post_message(probe, kProbe);
  platform::post_message(view.main_window, JCOM_VIEW_TSUBAME_OFF);
  platform::send_message(view.main_window, JCOM_VIEW_TSUBAME);
  EXPECT_EQ(wandering_seen, -1);
  while (platform::queued_message_count() > 0) platform::pump_messages();
  // The probe arrives only through the pump above, with no walk on; pumping until the queue is
  // empty also takes the off message.
  EXPECT_EQ(wandering_seen, 0);
  platform::show_window(view.main_window, true);
  // The window procedure refers to this test's locals, so the window must go before they do.
  platform::destroy_window(probe);
}

TEST_F(CameraClicksTest, DoubleClickSelectsThePick) {
  const platform::LParam at = click_at({0, -200, 400});
  // A double click reaches a window as press, release, then the double-click message, so the first
  // click is played in full.
  view.OnLButtonDown(at);
  view.OnLButtonUp(at);
  view.OnLButtonDblClk(at);
  EXPECT_EQ(view.drag_state, 8);
  EXPECT_EQ(view.selection[0], wall);
  // The double click also stores the picked point, here on the wall's front face at y = -200.
  EXPECT_NEAR(view.drag_reference[0][1], -200, 1);
}

}  // namespace
