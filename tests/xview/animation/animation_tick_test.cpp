// The tick on a manual clock: action groups, the timer's re-arm and stop,
// pause and resume, camera events and the queues' due and late entries.
#include <cmath>

#include "common/geometry/scene_matrix.h"
#include "common/media/mmtimer.h"
#include "common/text/heap_string.h"
#include "platform/window/message_queue.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/animation/animation_fixture.h"

namespace {

using xview_test::AnimationFixture;
using xview_test::plus_ms;

void expect_near(const ScenePoint& a, const ScenePoint& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

// The parameter index that the action texts below move under the name "dx".
constexpr int kDx = 1;

class AnimationTick : public AnimationFixture {
 protected:
  XLeaves& item(int trunk) { return *view.GetTrunk(trunk)->item(1); }
  double dx(int trunk) { return item(trunk).GetParam(kDx); }
  void tick_at(int ms_since_start) {
    // The time is absolute, counted from kStart, so two calls don't add up. A pause still comes
    // off it inside the view.
    manual.set(xview_test::at_local(plus_ms(kStart, ms_since_start)));
    view.AnimationTick();
  }
  // A camera item at item 1 of the trunk, looking along its own z axis.
  void make_camera(int trunk, double distance) {
    item(trunk).record().camera_flags = 3;
    // A distance of 0 makes the camera look 8000 ahead.
    item(trunk).record().camera_distance = distance;
  }
};

TEST_F(AnimationTick, RelativeGroupTimesChainFromTheGroupBefore) {
  const int t = box_with_actions("m;;dx;0;10;5;1;1|m;;dy;0;10;+2;1;1|m;;dz;0;10;+2;1;1");
  ASSERT_EQ(view.StartItemActions(t, 1, 1), 1);
  ASSERT_EQ(view.actions.groups.size(), 3u);
  // The first delay counts from the press and gives 5000. Each "+2" counts from the group before
  // it, which gives 7000 and 9000.
  const double starts[] = {5000, 7000, 9000};
  for (int i = 0; i < 3; ++i)
    EXPECT_DOUBLE_EQ(ms_since_start(view.actions.groups[static_cast<std::size_t>(i)]->start_time), starts[i]);
  EXPECT_EQ(view.actions.groups[0]->count, 1);
  EXPECT_EQ(view.actions.groups[0]->items[0], &item(t));

  // A group leaves the list when it starts and not when its motion ends. At 7000 the second group
  // is gone although its one second of motion has just begun.
  tick_at(6999);
  EXPECT_EQ(view.actions.groups.size(), 2u) << "the first group started at 5 s";
  tick_at(7000);
  EXPECT_EQ(view.actions.groups.size(), 1u) << "the second at exactly 7 s";
}

TEST_F(AnimationTick, AGroupWithoutMatchingItemsIsNotKept) {
  const int t = box_with_actions("m;name=nothing;dx;0;10;0");
  // Here -1 means that no group was made. Items are matched when the group is added, so a
  // condition without a match leaves nothing to wait for.
  EXPECT_EQ(view.AddActionGroup("name=nothing;dx;0;10;0", &item(t), kStart), -1);
  EXPECT_TRUE(view.actions.groups.empty());
}

TEST_F(AnimationTick, AnItemDeletedWhileItsGroupWaitsIsLeftOut) {
  const int a = box_with_actions("m;*=*(bell);dx;0;10;1;0;1");
  const int b = box_with_actions("", 500);
  // The names must be set before StartItemActions, because the group collects its matching items
  // there and doesn't search again when it starts.
  for (int t : {a, b}) item(t).record().name.Set("bell");
  ASSERT_EQ(view.StartItemActions(a, 1, 1), 1);
  ASSERT_EQ(view.actions.groups.size(), 1u);
  // The group keeps plain pointers to both items. Without the ForgetActionTarget below, it would
  // still point at the deleted item when it starts.
  ASSERT_EQ(view.actions.groups[0]->count, 2);
  // As the part command deletes an item: the view forgets it first.
  view.ForgetActionTarget(&item(a));
  view.GetTrunk(a)->DeleteItems(-1);
  tick_at(1000);
  EXPECT_TRUE(view.actions.groups.empty());
  EXPECT_DOUBLE_EQ(dx(b), 10) << "the other target still moves";
}

TEST_F(AnimationTick, DurationZeroJumpsToTheEndAndNowAddStartsFromTheCurrentValue) {
  const int a = box_with_actions("m;;dx;0;100;0;0;0");
  const int b = box_with_actions("m;;dx;now;add10;0;1;1", 500);
  const int c = box_with_actions("m;;dx;min;max;0;2;1", 900);
  // The words in the texts are worked out from these values: "now" is 30 and "add10" ends at 40,
  // while "min" and "max" around 7 give 6 and 8.
  item(b).SetParam(kDx, 30);
  item(c).SetParam(kDx, 7);
  for (int t : {a, b, c}) view.StartItemActions(t, 1, 1);
  tick_at(0);
  EXPECT_DOUBLE_EQ(dx(a), 100);
  EXPECT_DOUBLE_EQ(dx(b), 30);
  EXPECT_DOUBLE_EQ(dx(c), 6) << "without limits min is the value - 1";
  tick_at(500);
  EXPECT_DOUBLE_EQ(dx(b), 35);
  // The third motion covers 2 units in 2 seconds, so after half a second it stands at 6 + 2 * 0.25
  // = 6.5.
  EXPECT_DOUBLE_EQ(dx(c), 6.5);
  tick_at(1000);
  EXPECT_DOUBLE_EQ(dx(b), 40);
  EXPECT_DOUBLE_EQ(dx(c), 7);
  tick_at(2000);
  EXPECT_DOUBLE_EQ(dx(c), 8) << "and max the value + 1";
  // The boxes were made at x = 900 and x = 0, but that offset is not part of world_position; the
  // difference comes from dx alone, 8 - 100 = -92.
  EXPECT_DOUBLE_EQ(item(c).world_position.x - item(a).world_position.x, 8 - 100) << "placement follows";
}

TEST_F(AnimationTick, ATickWithoutWorkStopsTheTimerAndForgetsThePause) {
  view.StartAnimationTimer();
  ASSERT_TRUE(mmtimer_running(view.timer_slot));
  // Left over from an earlier pause. An idle tick clears it along with the timer, so the next
  // animation starts on plain local time again.
  view.actions.paused_ms = 500;
  view.AnimationTick();
  EXPECT_FALSE(mmtimer_running(view.timer_slot));
  EXPECT_EQ(view.actions.paused_ms, 0);
  EXPECT_EQ(view.actions.last_step_result, 0);

  // Due a minute ahead, the command has nothing to do at this tick but still counts as work, so
  // the step answers 1 and the timer runs on.
  view.QueueTimedCommand("x", plus_ms(kStart, 60000), 0, 0, 0);
  view.StartAnimationTimer();
  view.AnimationTick();
  EXPECT_TRUE(mmtimer_running(view.timer_slot)) << "a waiting command keeps it";
  EXPECT_EQ(view.actions.last_step_result, 1);
}

TEST_F(AnimationTick, ATickDuringAStepIsDropped) {
  view.QueueTimedCommand("x", kStart, 0, 0, 0);
  // Stands in for a tick that arrives while another one is still running. The due command must
  // stay queued until the flag is down.
  view.actions.stepping = true;
  view.AnimationTick();
  EXPECT_EQ(view.actions.timed_commands.size(), 1u);
  view.actions.stepping = false;
  view.AnimationTick();
  EXPECT_TRUE(view.actions.timed_commands.empty());
}

TEST_F(AnimationTick, EntriesAnHourLateLeaveTheQueuesUnrun) {
  // The limit is one hour, inclusive. An entry due at kStart is 3,600,000 ms late and is dropped
  // unrun; one due 1 ms after it is 3,599,999 ms late and still runs.
  advance_ms(3'600'000);
  view.QueueTimedCommand("late", kStart, 7, 0, 0);
  view.QueueTimedCommand("on time", plus_ms(kStart, 1), 8, 0, 0);
  view.ScheduleAction("H;0;0;[tovb=late];0;", kStart, 0);
  // The delay is in seconds, so 0.001 makes this event due 1 ms after kStart.
  view.ScheduleAction("H;0;0;[tovb=on time];0.001;", kStart, 0);
  view.actions.excom_window = owner.handle();
  view.StartAnimationTimer();
  view.AnimationTick();
  EXPECT_TRUE(view.actions.timed_commands.empty());
  EXPECT_TRUE(view.actions.scheduled_events.empty());
  const auto texts = owner.with(JCOM_HIT_TEXT);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "on time");
  // The hit text is with the owner as soon as the tick returns, but the notice of a due command is
  // checked after the messages are pumped.
  platform::pump_messages();
  const auto due = owner.with(JCOM_EXCOM_DUE);
  ASSERT_EQ(due.size(), 1u);
  // The message carries the command's set index, 8, which tells it from the late one with 7.
  EXPECT_EQ(due[0].l, 8);
  // The tick that empties the queues leaves the timer on; the next one finds nothing to do and
  // stops it.
  view.AnimationTick();
  EXPECT_FALSE(mmtimer_running(view.timer_slot));
}

TEST_F(AnimationTick, APausedFlightGoesOnFromWhereItStood) {
  view.SetCamera({0, -1000, 0}, {0, 0, 0}, 55, 0);
  const ScenePoint eye{2000, -1000, 0};
  // The eye covers 2000 units in 2 seconds on the linear curve, so its x equals the milliseconds
  // flown.
  ASSERT_EQ(view.FlyTo({2000, 0, 0}, 0, &eye, 2.0, 0, 1, 0), 1);
  tick_at(1000);
  EXPECT_DOUBLE_EQ(view.projection->eye.x, 1000);
  platform::send_message(view.main_window, JCOM_PLAY_POSE);
  EXPECT_FALSE(mmtimer_running(view.timer_slot));
  advance_ms(5000);
  platform::send_message(view.main_window, JCOM_PLAY_RESTART);
  EXPECT_TRUE(mmtimer_running(view.timer_slot));
  // The 5 seconds between the two messages go into paused_ms, so the animation clock still reads
  // 1000 ms and the flight doesn't jump.
  EXPECT_DOUBLE_EQ(view.actions.paused_ms, 5000);
  view.AnimationTick();
  EXPECT_DOUBLE_EQ(view.projection->eye.x, 1000) << "continues from its midpoint";
  advance_ms(500);
  view.AnimationTick();
  EXPECT_DOUBLE_EQ(view.projection->eye.x, 1500);
  advance_ms(500);
  view.AnimationTick();
  EXPECT_DOUBLE_EQ(view.projection->eye.x, 2000);
  EXPECT_EQ(view.camera.flight.on, 0);

  // The tick that reached the end found no more work, so it stopped the timer and cleared
  // paused_ms.
  EXPECT_FALSE(mmtimer_running(view.timer_slot));
  EXPECT_EQ(view.actions.paused_ms, 0) << "the stop forgets the pause";
  view.StartAnimationTimer();
  platform::send_message(view.main_window, JCOM_PLAY_RESTART);
  EXPECT_TRUE(mmtimer_running(view.timer_slot)) << "a restart without a pause leaves the timer";

  platform::send_message(view.main_window, JCOM_PLAY_POSE);
  advance_ms(2000);
  // Starting the timer books the pause itself, without a restart message, and clears the stamp so
  // that the same pause can't be counted twice.
  view.StartAnimationTimer();
  EXPECT_DOUBLE_EQ(view.actions.paused_ms, 2000) << "new work ends the pause";
  EXPECT_EQ(view.pause_stamp, platform::LocalTime{});
}

TEST_F(AnimationTick, ACameraEventFliesToTheCameraItemWithItsTrunkHidden) {
  const int t = box_with_actions("", 3000);
  make_camera(t, 0);
  view.SetCamera({0, -1000, 0}, {0, 0, 0}, 55, 0);
  // The event is due at once and flies for one second. The 1 before the last field is the lens,
  // which is raised to the smallest target, 2.
  view.ScheduleAction(("C;" + std::to_string(t) + ";1;;0;1;0;1;1").c_str(), kStart, 0);
  view.AnimationTick();
  EXPECT_EQ(view.GetTrunk(t)->display, 0) << "hidden while the camera flies";
  EXPECT_EQ(view.camera.flight.target_lens, 2) << "lens 1 flies to 2";
  tick_at(1000);
  ScenePoint origin{0, 0, 0};
  // Sending the origin through the item's matrix gives the place where the camera should end up.
  mat4_transform_point(&origin, {0, 0, 0}, item(t).world_no_base());
  EXPECT_NEAR(origin.x, 3000, 100) << "the item stands where the box was made";
  expect_near(view.projection->eye, origin);
  expect_near(view.projection->look_at, {origin.x, origin.y, origin.z + 8000});
  EXPECT_DOUBLE_EQ(view.projection->lens, 2);
  // The trunk is shown again once the flight has ended, so hiding it lasts no longer than the
  // flight.
  EXPECT_EQ(view.GetTrunk(t)->display, 1);
  EXPECT_EQ(view.camera.flight.on, 0);
}

TEST_F(AnimationTick, AWideLensIsCappedOnEveryStep) {
  const int t = box_with_actions("", 3000);
  make_camera(t, 500);
  view.SetCamera({0, -1000, 0}, {0, 0, 0}, 55, 0);
  view.ScheduleAction(("C;" + std::to_string(t) + ";1;;0;1;0;5000;1").c_str(), kStart, 0);
  view.AnimationTick();
  // Two limits apply: the requested 5000 is cut to a target of 1000, and the projection stays at
  // 600 or below. The target lies past the second limit, so the loop checks the way there as well
  // as the end.
  EXPECT_EQ(view.camera.flight.target_lens, 1000);
  for (int ms = 100; ms <= 1000; ms += 100) {
    tick_at(ms);
    EXPECT_LE(view.projection->lens, 600) << ms;
  }
  EXPECT_NEAR(view.projection->look_at.z - view.projection->eye.z, 500, 1e-9);
}

TEST_F(AnimationTick, ALookDistanceOfATenthOrLessLooks8000Ahead) {
  const int t = box_with_actions("", 3000);
  const struct {
    double distance, ahead;
  } cases[] = {{0.1, 8000}, {0.25, 0.25}, {-3, 8000}};
  // The event has no flying time, so one tick puts the camera in place. A distance of 0.25 is used
  // as it stands; 0.1 and the negative one give way to 8000.
  for (const auto& c : cases) {
    make_camera(t, c.distance);
    view.SetCamera({0, -1000, 0}, {0, 0, 0}, 55, 0);
    view.ScheduleAction(("C;" + std::to_string(t) + ";1;;0;0").c_str(), now(), 0);
    view.AnimationTick();
    EXPECT_NEAR(view.projection->look_at.z - view.projection->eye.z, c.ahead, 1e-9) << c.distance;
  }
}

TEST_F(AnimationTick, ACameraEventWithoutACameraItemChangesNothing) {
  // make_camera is not called for this box, so its item is no camera. The trunk must stay visible
  // too, since no flight would come to show it again.
  const int t = box_with_actions("", 3000);
  view.SetCamera({0, -1000, 0}, {0, 0, 0}, 55, 0);
  view.ScheduleAction(("C;" + std::to_string(t) + ";1;;0;1;0;;1").c_str(), kStart, 0);
  view.AnimationTick();
  EXPECT_EQ(view.camera.flight.on, 0);
  EXPECT_EQ(view.GetTrunk(t)->display, 1);
  EXPECT_DOUBLE_EQ(view.projection->eye.y, -1000);
}

TEST_F(AnimationTick, EyeSetFliesAndLinksTheEyeInHeadMode) {
  const int t = box_with_actions("", 3000);
  make_camera(t, 0);
  view.m_eye_maxmsec = 0.5;
  EXPECT_EQ(platform::send_message(view.main_window, JCOM_EYE_SET, t), 1);
  // Valid trunks run from 1 to trunk_count - 1, so both ends of the range are refused with 0.
  EXPECT_EQ(platform::send_message(view.main_window, JCOM_EYE_SET, view.trunk_count), 0);
  EXPECT_EQ(platform::send_message(view.main_window, JCOM_EYE_SET, 0), 0);
  EXPECT_TRUE(mmtimer_running(view.timer_slot));
  view.AnimationTick();
  // The eye is linked and the navigation mode set by the ticks of the flight, so both are checked
  // after the second tick and not right after the message.
  tick_at(500);
  EXPECT_EQ(view.eye_linked_item, &item(t));
  EXPECT_EQ(view.navigation_mode, 3);
  view.actions_off = 1;
  // The switch also holds for a direct call, not just for the window message.
  EXPECT_EQ(view.EyeSet(t, 1), 0);
}

TEST_F(AnimationTick, StartActionsAndTheOffSwitch) {
  EXPECT_EQ(view.StartHitActions(), 1);
  ASSERT_EQ(view.actions.scheduled_events.size(), 2u);
  // Both events act for trunk 0 and item 0, as no item was clicked. Their third field is a bare
  // condition that picks the items to start.
  EXPECT_EQ(view.actions.scheduled_events[0].text, "0;0;start=1(s-btn);0;");
  EXPECT_EQ(view.actions.scheduled_events[1].text, "0;0;start=start(start);0;");
  // Clears what the owner has received so far, so that the count below covers the switch alone.
  owner.received.clear();
  view.ToggleActionsOff();
  EXPECT_EQ(view.actions_off, 1);
  EXPECT_TRUE(view.actions.scheduled_events.empty()) << "switching off stops what runs";
  EXPECT_FALSE(mmtimer_running(view.timer_slot));
  EXPECT_EQ(owner.with(JCOM_REFRESH_ATTR).size(), 1u);
  EXPECT_EQ(view.StartHitActions(), 0);
  view.ToggleActionsOff();
  EXPECT_EQ(view.actions_off, 0);
  // Switches the actions off once more, so that NewModel has something to reset.
  view.ToggleActionsOff();
  view.NewModel();
  EXPECT_EQ(view.actions_off, 0) << "the switch lasts until the next model";
}

}  // namespace
