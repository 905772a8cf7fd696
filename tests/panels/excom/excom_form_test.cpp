// The EX commander's list, Enter by focused field, the clipboard text, the
// timed run's schedule and the recorded viewpoint, on a real view.
#include <gtest/gtest.h>

#include <chrono>

#include "common/files/calendar.h"
#include "common/media/mmtimer.h"
#include "common/plan/view_projection.h"
#include "panels/excom/excom_form.h"
#include "platform/clock.h"
#include "platform/text_codec.h"
#include "tests/panels/panel_fixture.h"
#include "xview/core/action_queues.h"

namespace {

using namespace std::chrono;

class ExcomFormTest : public panels_test::PanelTest {
 protected:
  // The body runs after the members are built, so the form exists before the sets are cleared.
  // Tests call RefreshList once they have added their sets.
  ExcomFormTest() { view.ClearExcomSets(); }
  // The index returned is good only until a refresh, which sorts the view's own sets by name and
  // can move this one.
  int add(const char* name, double delay, double duration, std::vector<std::string> lines = {}) {
    const int index = view.CreateExcomSet(name, delay, duration);
    for (const std::string& line : lines) view.AddExcomLine(index, line.c_str());
    return index;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const ExcomSet& set : view.excom_sets) out.push_back(set.name);
    return out;
  }

  // The order of these members matters: use_clock refers to clock and must go before it does, and
  // the form is built with the fixed time in force. Time stands still at 10:00 UTC, so due times
  // can be compared exactly.
  platform::ManualClock clock{sys_days{2026y / 5 / 1} + 10h};
  platform::ScopedClock use_clock{clock};
  ExcomForm form{view};
};

TEST_F(ExcomFormTest, ListIsSortedAndRenamingKeepsTheCurrentSet) {
  add("b", 0, 0);
  add("a", 0, 0);
  form.RefreshList();
  // An entry is the position in three digits, the start delay, the duration and the name.
  EXPECT_EQ(form.controls.list, (std::vector<std::string>{"000)[0][0] a", "001)[0][0] b"}));
  form.SelectionChanged(0);
  form.controls.direct_run = 0;
  form.controls.selected = {0};
  form.controls.name = "c";
  // The set a at position 0 becomes c, which sorts after b. Its index changes from 0 to 1, and
  // both the current set and the selection have to follow it there.
  form.Enter(ExcomFocus::kName);
  EXPECT_EQ(form.controls.list, (std::vector<std::string>{"000)[0][0] b", "001)[0][0] c"}));
  EXPECT_EQ(form.current(), 1);
  EXPECT_EQ(form.controls.selected, std::vector<int>{1});
  EXPECT_EQ(form.controls.name, "c");
}

TEST_F(ExcomFormTest, ChoosingASetRunsItOnlyWithDirectRunOn) {
  // The eye starts at x = 10 and the line of set a puts it at 1, so eye.x tells whether that line
  // ran.
  view.SetCamera({10, -20, 5}, {0, 0, 2}, 35, 0);
  add("a", 0, 0, {"chcpos\t1\t2\t3\t0\t0\t0\t0\t35\t;"});
  add("b", 0, 0);
  form.RefreshList();
  ASSERT_GE(view.timer_slot, 0);
  // Stopped here so that a running timer further down can only come from choosing a set.
  mmtimer_stop(view.timer_slot);
  form.controls.direct_run = 0;
  // Set b has no lines, so going there and back leaves the line of a as the only one that could
  // move the eye.
  form.SelectionChanged(1);
  form.SelectionChanged(0);
  EXPECT_EQ(form.current(), 0);
  EXPECT_EQ(form.controls.command_text, "chcpos\t1\t2\t3\t0\t0\t0\t0\t35\t;\r\n");
  EXPECT_EQ(view.projection->eye.x, 10);
  EXPECT_FALSE(mmtimer_running(view.timer_slot));
  form.controls.direct_run = 1;
  form.SelectionChanged(1);
  form.SelectionChanged(0);
  EXPECT_EQ(view.projection->eye.x, 1) << "the set's lines ran";
  EXPECT_TRUE(mmtimer_running(view.timer_slot));
  mmtimer_stop(view.timer_slot);
}

TEST_F(ExcomFormTest, EmptyListLeavesNoCurrentSet) {
  form.controls.command_text = "kept\r\n";
  form.RefreshList();
  EXPECT_EQ(form.current(), -1);
  EXPECT_TRUE(form.controls.list.empty());
  EXPECT_EQ(form.controls.start_delay, "0");
  EXPECT_EQ(form.controls.command_text, "kept\r\n") << "an invalid set leaves the command text";
  // With the current index at -1 there is no set to act on: Enter must not make one, and
  // DeleteCurrent must not reach into the empty list.
  form.Enter(ExcomFocus::kOther);
  form.DeleteCurrent();
  EXPECT_TRUE(view.excom_sets.empty());
}

TEST_F(ExcomFormTest, ShowSetTrimsTheLinesInTheSet) {
  add("a", 1.5, 2, {"\t, show x ,\t", "hide y"});
  // The refresh also shows the current set, so the fields are filled without a call of
  // SelectionChanged.
  form.RefreshList();
  EXPECT_EQ(form.controls.command_text, "show x\r\nhide y\r\n");
  // Showing a set changes it: tabs, spaces and commas are taken off both ends of "\t, show x ,\t"
  // and the result is stored back, while the space inside the line stays.
  EXPECT_EQ(view.excom_sets[0].lines[0], "show x");
  EXPECT_EQ(form.controls.start_delay, "1.5");
  EXPECT_EQ(form.controls.list[0], "000)[1.5][2] a");
}

TEST_F(ExcomFormTest, EnterAppliesTheFocusedField) {
  add("a", 1, 1, {"old"});
  add("b", 1, 1, {"keep b"});
  add("c", 1, 1, {"keep c"});
  form.RefreshList();
  form.controls.direct_run = 0;
  form.SelectionChanged(0);
  form.controls.selected = {0};

  // Command text (or any control without its own rule): the lines replaced
  // by the text's non-empty lines, however long.
  const std::string long_line = "show " + std::string(5000, 'x');
  form.controls.command_text = "one\r\n\r\n" + long_line + "\r\n";
  form.Enter(ExcomFocus::kOther);
  EXPECT_EQ(view.excom_sets[0].lines, (std::vector<std::string>{"one", long_line}));
  EXPECT_EQ(view.excom_sets[0].name, "a");

  // The focus decides what is applied, so only the start delay is taken from the fields here.
  form.controls.start_delay = "4";
  form.Enter(ExcomFocus::kStartDelay);
  EXPECT_EQ(view.excom_sets[0].start_delay, 4);
  EXPECT_EQ(view.excom_sets[0].duration, 1) << "the other number stays";

  // Several sets: only a delay field applies, to every one of them.
  form.controls.selected = {0, 1, 2};
  form.controls.duration = "5";
  form.Enter(ExcomFocus::kDuration);
  for (const ExcomSet& set : view.excom_sets) EXPECT_EQ(set.duration, 5) << set.name;
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(view.excom_sets[1].lines, std::vector<std::string>{"keep b"});
  // Selected anew, so that this check does not rest on what the Enter before it left in the
  // selection.
  form.controls.selected = {0, 1, 2};
  form.controls.name = "z";
  form.Enter(ExcomFocus::kName);
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));

  // A long name is taken whole.
  const std::string long_name(3000, 'n');
  form.controls.selected = {1};
  form.SelectionChanged(1);
  form.controls.name = long_name;
  form.Enter(ExcomFocus::kName);
  // The name made of n sorts after c, so the renamed b is now the last set and no longer at index
  // 1.
  EXPECT_EQ(view.excom_sets.back().name, long_name);
}

TEST_F(ExcomFormTest, FontHeightIsClamped) {
  // Each pair is the text typed and the height kept: 5 is raised to 10, 40 lowered to 32, and 18
  // lies within the limits. The field is rewritten to show the height in use.
  for (const auto& [typed, kept] : {std::pair{"5", 10}, std::pair{"40", 32}, std::pair{"18", 18}}) {
    form.controls.font_height = typed;
    form.Enter(ExcomFocus::kFontHeight);
    EXPECT_EQ(form.font_height, kept) << typed;
    EXPECT_EQ(form.controls.font_height, std::to_string(kept));
  }
}

TEST_F(ExcomFormTest, CopyGivesTheTextAndPasteGivesTheSetBack) {
  add("a", 1, 2, {"l1", "l2"});
  add("b", 0, 0, {"l3"});
  form.RefreshList();
  form.controls.selected = {0};
  const std::string text = form.CopyText();
  // The header line carries name, start delay and duration, and the lines of the set follow
  // between braces, each behind "excom;" and a tab.
  EXPECT_EQ(text, "excoms\ta\t1\t2\r\n{\r\nexcom;\tl1\r\nexcom;\tl2\r\n}\r\n");
  ASSERT_TRUE(form.Copy());

  // A second view has sets of its own, so what appears in it after the paste can only have come
  // through the clipboard.
  XView other(owner.handle(), nullptr);
  other.ClearExcomSets();
  ExcomForm pasted(other);
  pasted.Paste();
  ASSERT_EQ(other.excom_sets.size(), 1u);
  EXPECT_EQ(other.excom_sets[0].name, "a");
  EXPECT_EQ(other.excom_sets[0].start_delay, 1);
  EXPECT_EQ(other.excom_sets[0].duration, 2);
  EXPECT_EQ(other.excom_sets[0].lines, (std::vector<std::string>{"l1", "l2"}));
  // Paste brings the list up to date itself; no RefreshList is called on this form.
  EXPECT_EQ(pasted.controls.list, std::vector<std::string>{"000)[1][2] a"});

  // Any number of selected sets is copied.
  for (int i = 0; i < 300; ++i) add(("s" + std::to_string(1000 + i)).c_str(), 0, 0, {"x"});
  form.RefreshList();
  form.controls.selected.clear();
  for (int i = 0; i < static_cast<int>(view.excom_sets.size()); ++i) form.controls.selected.push_back(i);
  const std::string all = form.CopyText();
  std::size_t headers = 0;
  for (std::size_t at = all.find("excoms\t"); at != std::string::npos; at = all.find("excoms\t", at + 1)) ++headers;
  // The sets a and b and the 300 added above.
  EXPECT_EQ(headers, 302u);
}

TEST_F(ExcomFormTest, TimedRunSchedulesSetsOneAfterAnother) {
  add("A", 1, 2, {"a1", "a2"});
  add("B", 3, 0, {"b1"});
  form.RefreshList();
  form.controls.selected = {0, 1};
  form.RunSelected(owner.handle());
  const platform::LocalTime now = platform::to_local_time(clock.now());
  ASSERT_EQ(view.actions.timed_commands.size(), 3u);
  for (const TimedCommand& command : view.actions.timed_commands) {
    // Both lines of A are due after its start delay, 1 s. B waits for A's delay and duration and
    // then for its own delay: 1 + 2 + 3 = 6 s, which is 6000 ms.
    const double due_ms = systime_diff_ms(&now, &command.due);
    EXPECT_EQ(due_ms, command.set_index == 0 ? 1000 : 6000) << command.text;
  }
  EXPECT_EQ(view.actions.excom_window, owner.handle());
  // The title comes in Shift-JIS and is converted to match the UTF-8 literals. Index 0 gives the
  // list entry with the running mark; index 7 names no set and gives the plain title.
  EXPECT_EQ(platform::cp932_to_utf8(form.DueTitle(0)), "000)[1][2] A （実行中）");
  EXPECT_EQ(platform::cp932_to_utf8(form.DueTitle(7)), "ＥＸコマンダー");
}

TEST_F(ExcomFormTest, ViewpointIsRecordedAsANewSet) {
  // The 1e-13 stands for the tiny remainders of computed positions; it has to come out as 0 in the
  // recorded line.
  view.SetCamera({10, -20, 5}, {0, 1e-13, 2}, 35, 0);
  form.controls.eye_time = "-1.0";
  const int index = form.RecordViewpoint();
  ASSERT_GE(index, 0);
  const ExcomSet& set = view.excom_sets[static_cast<std::size_t>(index)];
  // Twelve characters are "exc-" and eight digits.
  ASSERT_EQ(set.name.size(), 12u);
  EXPECT_TRUE(set.name.starts_with("exc-"));
  EXPECT_EQ(set.name.find_first_not_of("0123456789", 4), std::string::npos);
  ASSERT_EQ(set.lines.size(), 1u);
  // The order is eye, target, the eye time typed above as "-1.0" and written as -1, and then the
  // 35 given to SetCamera.
  EXPECT_EQ(set.lines[0], "chcpos\t10\t-20\t5\t0\t0\t2\t-1\t35\t;");
  EXPECT_EQ(form.current(), index);
  EXPECT_EQ(form.controls.name, set.name);
}

}  // namespace
