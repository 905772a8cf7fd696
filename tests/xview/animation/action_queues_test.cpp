// Queuing an item's click actions, scheduled events and timed commands.
#include "platform/window/messages.h"
#include "tests/xview/animation/animation_fixture.h"

namespace {

using xview_test::AnimationFixture;

class ActionQueues : public AnimationFixture {
 protected:
  // Entries stay here until a tick takes them out, so a test that never ticks sees just what was
  // queued and with which due time.
  const std::vector<ScheduledEvent>& events() const { return view.actions.scheduled_events; }
};

TEST_F(ActionQueues, EventKindsAndClassesComeFromTheFirstField) {
  // The letter works in either case and a missing digit means class 1. The field may end at a ';'
  // or at the end of the text, so a lone "h" is a whole hit field. H3 and CH give 0 for both
  // numbers instead of falling back to class 1.
  const struct {
    const char* text;
    int kind, klass;
  } cases[] = {{"C;1;1", 1, 1}, {"c1;1", 1, 1}, {"C2;", 1, 2}, {"h", 2, 1}, {"H1;x", 2, 1}, {"h2;x", 2, 2},
               {"H3;x", 0, 0},  {"CH;x", 0, 0}, {"", 0, 0},    {"m;x", 0, 0}};
  for (const auto& c : cases) {
    // Starting at -1 shows that the class is written even for a text that is no event, where 0 is
    // expected.
    int klass = -1;
    EXPECT_EQ(scheduled_event_kind(c.text, &klass), c.kind) << c.text;
    EXPECT_EQ(klass, c.klass) << c.text;
  }
}

TEST_F(ActionQueues, APressQueuesTheCameraEventAndADoubleClickTheHitEvent) {
  // '|' separates the entries of an item. The last argument of StartItemActions picks the class: 1
  // takes the "c" entry, 2 the "h2" entry and 0 takes both.
  const int t = box_with_actions("c;cam;0;1|h2;[stop];0");
  ASSERT_EQ(view.StartItemActions(t, 1, 1), 1);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].kind, kEventCamera);
  // The queued text drops the leading kind field and puts the acting trunk and item in its place,
  // so "c;cam;0;1" becomes the trunk's number followed by ";1;cam;0;1".
  EXPECT_EQ(events()[0].text, std::to_string(t) + ";1;cam;0;1");
  EXPECT_EQ(events()[0].due, kStart);

  view.actions.scheduled_events.clear();
  ASSERT_EQ(view.StartItemActions(t, 1, 2), 1);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].kind, kEventHit);
  EXPECT_EQ(events()[0].text, std::to_string(t) + ";1;[stop];0");

  view.actions.scheduled_events.clear();
  ASSERT_EQ(view.StartItemActions(t, 1, 0), 1);
  EXPECT_EQ(events().size(), 2u) << "class 0 queues both";
}

TEST_F(ActionQueues, RelativeDelaysChainFromTheLastScheduledEntry) {
  const int t = box_with_actions("h;a;1|h;b;+1|H;c;-0.5|h;d;2");
  advance_ms(250);
  ASSERT_EQ(view.StartItemActions(t, 1, 0), 1);
  ASSERT_EQ(events().size(), 4u);
  // The press comes at 250 ms. An unsigned delay counts from the press: 250 + 1000 = 1250 and, for
  // the last entry, 250 + 2000 = 2250. A signed one counts from the entry before it: 1250 + 1000 =
  // 2250, then 2250 - 500 = 1750.
  const double due[] = {1250, 2250, 1750, 2250};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(ms_since_start(events()[i].due), due[i]) << i;
  // The base moves with unsigned entries too, so a signed delay after this one would count from
  // 2250.
  EXPECT_EQ(view.actions.chain_base, events()[3].due);
  EXPECT_EQ(view.click_action_stamp, xview_test::plus_ms(kStart, 250));
}

TEST_F(ActionQueues, NothingIsQueuedWhileActionsAreOffOrForBadEntries) {
  const int t = box_with_actions("c;x;0|h;y;0");
  view.actions_off = 1;
  EXPECT_EQ(view.StartItemActions(t, 1, 0), 0);
  EXPECT_TRUE(events().empty());
  view.actions_off = 0;

  const int plain = box_with_actions("");
  // None of these entries can be queued, yet the call answers 1 for this item. The result tells
  // that the item had an action text, not that something was queued; the empty text of the plain
  // box answers 0.
  const int odd = box_with_actions("m|x;y;z||\"h;q|r\"");
  const struct {
    int trunk, item, result;
  } cases[] = {{0, 1, 0}, {t, 0, 0}, {t, 9, 0}, {999, 1, 0}, {plain, 1, 0}, {odd, 1, 1}};
  for (const auto& c : cases) EXPECT_EQ(view.StartItemActions(c.trunk, c.item, 0), c.result) << c.trunk;
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(view.actions.groups.empty());
}

TEST_F(ActionQueues, AFilterOtherThanTheClassQueuesNothingButAnswersTheLastIndex) {
  // The answer is the index of the last queued entry. The class 2 event is turned away by filter 1
  // and repeats index 0, so a caller can't tell from the result alone whether its event went in.
  EXPECT_EQ(view.ScheduleAction("H;0;0;x;0;", kStart, 0), 0);
  EXPECT_EQ(view.ScheduleAction("H2;0;0;x;0;", kStart, 1), 0);
  EXPECT_EQ(view.ScheduleAction("C;5", kStart, 1), 1);
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[1].text, "5");
  EXPECT_EQ(events()[1].due, kStart) << "a missing delay is 0";
}

TEST_F(ActionQueues, TimedCommandsKeepTheirContext) {
  const platform::LocalTime due = xview_test::plus_ms(kStart, 1500);
  // The last three arguments are the set, trunk and item the command acts for, and the answer is
  // its index in the queue.
  EXPECT_EQ(view.QueueTimedCommand("chdisp,door,0", due, 3, 4, 5), 0);
  EXPECT_EQ(view.QueueTimedCommand("hit,bell,1", kStart, -1, -1, -1), 1);
  const TimedCommand& c = view.actions.timed_commands[0];
  EXPECT_EQ(c.text, "chdisp,door,0");
  EXPECT_EQ(c.due, due);
  EXPECT_EQ(c.set_index, 3);
  EXPECT_EQ(c.trunk, 4);
  EXPECT_EQ(c.item, 5);
}

TEST_F(ActionQueues, ThePressQueuesClass1AndTheDoubleClickClass2) {
  // At x = -50 the box spans -50 to 50, so the camera looking at {0, 50, 50} has it in the middle
  // of the 320 by 240 layout and a click at (160, 120) hits it.
  const int t = box_with_actions("c;;0;1|h2;[tovb=x];0", -50);
  view.SetCamera({0, -1000, 50}, {0, 50, 50}, 55, 0);
  view.Redraw(0);
  const platform::LParam centre = platform::pack_point(160, 120);
  view.OnLButtonDown(centre);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].kind, kEventCamera);
  EXPECT_EQ(events()[0].text, std::to_string(t) + ";1;;0;1");
  view.OnLButtonUp(centre);
  EXPECT_EQ(events().size(), 1u) << "a release at the press point starts nothing";
  view.OnLButtonDblClk(centre);
  // The second entry is the hit event alone. The double click doesn't queue the class 1 camera
  // entry again.
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[1].kind, kEventHit);
}

}  // namespace
