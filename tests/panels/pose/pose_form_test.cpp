// The stage and pose window's steps on a few trunks whose items are marked
// for pose recording.
#include "panels/pose/pose_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

#include "common/files/calendar.h"
#include "platform/clock.h"
#include "common/media/mmtimer.h"
#include "panels/pose/pose_names.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"

namespace {

using panels_test::sj;
using pose::PoseForm;

class PoseFormTest : public panels_test::PanelTest {
 protected:
  // The cubes have side 1 and stand at x = 0, 2 and 4, so they do not touch. Both the head record
  // and item 1 of each trunk carry the pose flag, and the tests move item 1 to tell a fresh
  // recording from an old one.
  PoseFormTest() {
    for (int i = 0; i < 3; ++i) {
      XTrunk* t = cube(i * 2.0, 0, 0, 1);
      t->head_record().camera_flags = kFunctionPose;
      t->item(1)->record().camera_flags = kFunctionPose;
      trunks.push_back(t);
    }
  }

  // Adds a row of the kind to the trunk under that name.
  void row(XTrunk* t, const std::string& name, int kind = 0, double time = 0.5, double curve = 0) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on and
    // its own checks then fail as well.
    ASSERT_GE(t->StorePoseRow(0, 2, name.c_str(), time, curve, kind), 0);
  }
  // Null clears the selection by storing -1 in its first place.
  void select(XTrunk* t) { view.selection[0] = t != nullptr ? t->number : -1; }
  // Compares the whole name exactly, with its case and the part after the colon, unlike the form's
  // own matching.
  int line_of(const pose::NameList& list, const std::string& name) {
    for (std::size_t i = 0; i < list.names.size(); ++i)
      if (list.names[i] == name) return static_cast<int>(i);
    return -1;
  }

  std::deque<std::optional<std::string>> names_entered;
  std::vector<std::string> names_shown;
  // Stands in for the name box: it keeps the proposal it was shown and hands back the next
  // scripted answer, where nullopt means cancel. A test must queue one answer for each time the
  // form asks, because taking the front of an empty queue is undefined.
  PoseForm form{view, [this](const std::string& shown) {
                  names_shown.push_back(shown);
                  std::optional<std::string> next = names_entered.front();
                  names_entered.pop_front();
                  return next;
                }};
  std::vector<XTrunk*> trunks;
};

TEST_F(PoseFormTest, NamesDifferingAfterTheColonOrInCaseAreOneStage) {
  row(trunks[0], "Walk:1");
  row(trunks[1], "walk:2");
  row(trunks[1], "bow");
  row(trunks[2], "stand", 1);
  form.RefreshLists();
  // Three rows of kind 0 give two stages: walk:2 falls together with Walk:1, whose spelling from
  // the first trunk is the one listed. The order ignores case, since by plain bytes the capital W
  // would come before b.
  EXPECT_EQ(form.controls.stages.names, (std::vector<std::string>{"bow", "Walk:1"}));
  EXPECT_EQ(pose::list_line(form.controls.stages.names[1]), " Walk:1");
  form.SetKind(1);
  EXPECT_EQ(form.controls.stages.names, (std::vector<std::string>{"stand"}));
  form.SetKind(7);  // no such tab: the kind stays
  EXPECT_EQ(form.kind, 1);
}

TEST_F(PoseFormTest, UniqueStageNames) {
  const std::vector<std::string> taken = {"abc-004:x", "abc-005:y", "000-001:STAGE & POSE"};
  // Only 004 and 005 are taken for abc, so a name without a number gets the first free one, 001,
  // placed before the colon.
  EXPECT_EQ(pose::unique_stage_name("abc:x", taken), "abc-001:x");
  EXPECT_EQ(pose::unique_stage_name("abc-004:x", taken), "abc-006:x");  // -005 taken before its colon
  EXPECT_EQ(pose::unique_stage_name("abc-004:x", {"abc-004:x"}), "abc-005:x");
  EXPECT_EQ(pose::unique_stage_name("plain", {}), "plain-001");
  EXPECT_EQ(pose::unique_stage_name(pose::kDefaultStageName, {}), "000-001:STAGE & POSE");
  EXPECT_EQ(pose::unique_stage_name(pose::kDefaultStageName, taken), "000-002:STAGE & POSE");
  // At the end of the numbering the name comes back unchanged although it is taken, so a caller
  // cannot count on a free name here.
  EXPECT_EQ(pose::unique_stage_name("z-999", {"z-999"}), "z-999");  // the numbering stops at 999
}

TEST_F(PoseFormTest, NewStageProposalsAndNamesInUse) {
  form.RefreshLists();
  names_entered = {std::nullopt};
  form.NewStage();
  EXPECT_EQ(names_shown.back(), "000-001:STAGE & POSE");
  EXPECT_EQ(trunks[0]->pose_rows.count(), 0);  // cancelled

  row(trunks[0], "abc:x");
  form.RefreshLists();
  form.controls.stages.select_only(0);
  // The first answer clashes with abc:x, as neither case nor the part after the colon counts. The
  // form then tells the user and asks again, which uses up the second answer.
  names_entered = {std::string("ABC:other"), std::string("abc-001:x")};
  // The message opens inside NewStage, so its answer has to be scripted before the call.
  prompts.expect(sj("新規ステージ"), "ABC:other", platform::kIdOk);
  form.NewStage();
  // Index 0 is the proposal of the cancelled call above. This one is derived from the selected
  // stage: abc:x gives abc-001:x.
  EXPECT_EQ(names_shown[1], "abc-001:x");
  EXPECT_EQ(names_shown[2], "ABC:other");  // asked again with what was entered
  ASSERT_EQ(prompts.seen().size(), 1u);
  EXPECT_EQ(prompts.seen()[0].text, sj("ABC:other\r\nは既に使われています。"));
  EXPECT_EQ(prompts.seen()[0].caption, sj("新規ステージ"));
  // Every trunk gets the new row, also the two that had no row of the stage it was derived from.
  // The search leaves out the colon part.
  for (XTrunk* t : trunks) EXPECT_GE(t->FindPoseRow(0, "abc-001"), 0);
  EXPECT_EQ(form.current_stage, "abc-001:x");
}

TEST_F(PoseFormTest, RenameRefusesAChangeAfterTheColonAndCancelKeepsEverything) {
  row(trunks[0], "abc:x");
  row(trunks[1], "other");
  form.RefreshLists();
  form.controls.stages.select_only(line_of(form.controls.stages, "abc:x"));
  // Cleared after the setup, so that a mark found later can only come from the rename.
  for (XTrunk* t : trunks) t->modified = 0;
  // Up to the colon, abc:y is the stage's own present name, and that already counts as in use. The
  // nullopt then cancels the second question.
  names_entered = {std::string("abc:y"), std::nullopt};
  prompts.expect(sj("新しいステージ名称"), "abc:y", platform::kIdOk);
  form.RenameStage();
  ASSERT_EQ(prompts.seen().size(), 1u);
  EXPECT_EQ(prompts.seen()[0].text, sj("abc:y\r\nは既に使われています。"));
  EXPECT_EQ(prompts.seen()[0].caption, sj("新しいステージ名称"));
  EXPECT_EQ(names_shown.back(), "abc:y");
  EXPECT_EQ(trunks[0]->pose_rows.at(0).name, "abc:x");
  for (XTrunk* t : trunks) EXPECT_EQ(t->modified, 0);

  names_entered = {std::string("fresh:1")};
  form.RenameStage();
  EXPECT_EQ(trunks[0]->pose_rows.at(0).name, "fresh:1");
  EXPECT_EQ(form.current_stage, "fresh:1");
  EXPECT_NE(line_of(form.controls.stages, "fresh:1"), -1);
}

TEST_F(PoseFormTest, RewritingOneRowKeepsItsCurveSeveralRowsTakeTheEdits) {
  row(trunks[0], "a", 0, 1.0, 2);
  row(trunks[0], "b", 0, 1.5, 1);
  select(trunks[0]);
  form.RefreshLists();
  // Both edits differ from what the rows hold (1.0 and 2 for a, 1.5 and 1 for b), so it shows
  // whether a rewrite took them over.
  form.controls.time = "0";
  form.controls.curve = "0";
  form.controls.rows.select_only(line_of(form.controls.rows, "a"));
  trunks[0]->item(1)->record().position[0] += 5;  // moved since recorded
  const double moved = trunks[0]->item(1)->record().position[0];
  form.RewriteRows();
  // With one row selected the placement is recorded again, while curve and duration stay as stored
  // despite the zeros in the edits.
  EXPECT_EQ(trunks[0]->pose_rows.at(0).curve, 2);
  EXPECT_EQ(trunks[0]->pose_rows.at(0).duration, 1.0);
  EXPECT_EQ(trunks[0]->pose_rows.at(0).entries.at(0).position[0], moved);

  // Moved once more, so that a placement wrongly recorded by the next rewrite would differ from
  // the value kept in moved.
  trunks[0]->item(1)->record().position[0] += 5;
  // With several rows selected the rewrite works the other way round: each takes time and curve
  // from the edits and keeps its recorded placement.
  form.controls.rows.selected = {0, 1};
  form.RewriteRows();
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(trunks[0]->pose_rows.at(r).curve, 0);
    EXPECT_EQ(trunks[0]->pose_rows.at(r).duration, 0);
  }
  EXPECT_EQ(trunks[0]->pose_rows.at(0).entries.at(0).position[0], moved);  // placements not recorded again
}

TEST_F(PoseFormTest, PlayingRowsQueuesThemOneAfterAnother) {
  row(trunks[0], "a", 0, 0.5);
  row(trunks[0], "b", 0, 1.0);
  select(trunks[0]);
  form.RefreshLists();
  form.controls.rows.selected = {0, 1};
  // Emptied first, so that the front and back groups compared below both come from this run.
  view.FreeActionGroups();
  // The clock is set by hand, so the start times differ only by what the queue adds: row a lasts
  // 0.5 s, hence 500 ms.
  const platform::ManualClock manual(std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56)));
  const platform::ScopedClock use(manual);
  form.PlayRows();
  ASSERT_GE(view.actions.groups.size(), 2u);
  // The second row starts half a second after the first.
  EXPECT_DOUBLE_EQ(
      systime_diff_ms(&view.actions.groups.front()->start_time, &view.actions.groups.back()->start_time), 500);
  ASSERT_GE(view.timer_slot, 0);
  EXPECT_TRUE(mmtimer_running(view.timer_slot));
  // Playing started a timer; it is stopped here so that it does not run on past the test.
  mmtimer_stop(view.timer_slot);
}

TEST_F(PoseFormTest, StageRewritesRecordWhereTheRowIsOrAddIt) {
  row(trunks[0], "walk:1", 0, 1.0, 1);
  form.RefreshLists();
  // The list has been filled but no stage chosen yet, so there is no row to look for and no trunk
  // may gain one.
  form.RewriteStage(false);  // no caret line: nothing
  EXPECT_EQ(trunks[1]->pose_rows.count(), 0);
  form.controls.stages.select_only(0);
  trunks[0]->item(1)->record().position[0] += 5;
  const double moved = trunks[0]->item(1)->record().position[0];
  form.RewriteStage(false);
  EXPECT_EQ(trunks[0]->pose_rows.at(0).entries.at(0).position[0], moved);
  EXPECT_EQ(trunks[1]->pose_rows.count(), 0) << "only where the row is";
  // With true, trunks lacking the row get one, while the first trunk has its own rewritten and
  // stays at one row instead of two.
  form.RewriteStage(true);
  EXPECT_EQ(trunks[0]->pose_rows.count(), 1);
  for (XTrunk* t : {trunks[1], trunks[2]}) {
    ASSERT_EQ(t->pose_rows.count(), 1);
    EXPECT_TRUE(pose::same_name(t->pose_rows.at(0).name, "walk"));
  }
}

TEST_F(PoseFormTest, DeletingRowsOfTheSelectedTrunk) {
  for (const char* name : {"a", "b", "c", "d"}) row(trunks[0], name);
  // The same name in another trunk shows that the deletion goes by the selected trunk and not by
  // name across the model.
  row(trunks[1], "b");
  select(trunks[0]);
  form.RefreshLists();
  form.controls.rows.select_only(line_of(form.controls.rows, "b"));
  form.ChooseRow();
  trunks[0]->modified = 0;
  form.DeleteRows();
  EXPECT_EQ(form.controls.rows.names, (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_TRUE(form.current_row.empty());
  EXPECT_NE(trunks[0]->modified, 0);
  EXPECT_EQ(trunks[1]->pose_rows.count(), 1) << "other trunks keep theirs";
  form.controls.rows.selected = {0, 2};
  form.controls.rows.caret = 2;
  form.DeleteRows();
  EXPECT_EQ(form.controls.rows.names, std::vector<std::string>{"c"});
}

TEST_F(PoseFormTest, PlayingStagesChainsThemInEveryTrunkFromZero) {
  for (XTrunk* t : {trunks[0], trunks[1]}) {
    row(t, "s1", 0, 0.5);
    row(t, "s2", 0, 1.0);
  }
  form.RefreshLists();
  form.controls.stages.selected = {0, 1};
  for (int run = 0; run < 2; ++run) {
    form.PlayStages();
    // 0.5 s of s1 and 1.0 s of s2 make 1.5. The second run gives 1.5 again rather than 3.0,
    // because each run starts its clock from zero; the third trunk has no rows and stays at 0.
    EXPECT_DOUBLE_EQ(trunks[0]->pose_clock, 1.5) << run;
    EXPECT_DOUBLE_EQ(trunks[1]->pose_clock, 1.5) << run;
    EXPECT_DOUBLE_EQ(trunks[2]->pose_clock, 0) << run;
  }
  ASSERT_GE(view.timer_slot, 0);
  EXPECT_TRUE(mmtimer_running(view.timer_slot));
  mmtimer_stop(view.timer_slot);
}

TEST_F(PoseFormTest, ImmediateRunPlaysTheChosenRowAndStage) {
  row(trunks[0], "x");
  select(trunks[0]);
  form.RefreshLists();
  form.controls.immediate_run = true;
  form.controls.rows.select_only(0);
  view.FreeActionGroups();
  form.ChooseRow();
  EXPECT_FALSE(view.actions.groups.empty());
  // Emptied again, so that the groups found next come from choosing the stage and not from the row
  // before.
  view.FreeActionGroups();
  form.controls.stages.select_only(0);
  form.ChooseStage();
  EXPECT_FALSE(view.actions.groups.empty());
  EXPECT_EQ(form.current_stage, "x");
  if (view.timer_slot >= 0) mmtimer_stop(view.timer_slot);
}

TEST_F(PoseFormTest, RootSelectedAndImmediateRunOff) {
  row(view.GetTrunk(0) == trunks[0] ? trunks[1] : trunks[0], "x");
  // The root gets a row of its own, so the empty list below comes from the root being selected and
  // not from a lack of rows.
  view.GetTrunk(0)->pose_rows.Append();
  view.GetTrunk(0)->pose_rows.at(0).name = "root row";
  select(view.GetTrunk(0));
  form.RefreshLists();
  EXPECT_TRUE(form.controls.rows.names.empty());

  select(trunks[0]);
  form.controls.immediate_run = false;
  form.RefreshLists();
  form.controls.rows.select_only(0);
  view.FreeActionGroups();
  form.ChooseRow();
  EXPECT_EQ(form.current_row, "x");
  // Choosing a row still fills the edits when immediate run is off; 0.5 is the duration the row
  // helper gives by default.
  EXPECT_EQ(form.controls.time, "0.5");
  EXPECT_TRUE(view.actions.groups.empty());
  form.controls.stages.select_only(0);
  form.ChooseStage();
  EXPECT_TRUE(view.actions.groups.empty());
}

TEST_F(PoseFormTest, DeletingAStageAsksAndRemovesItsRowsEverywhere) {
  row(trunks[0], "walk:1");
  row(trunks[1], "WALK:2");
  // The second trunk holds the name in both kinds. Only the row of kind 0 may go, as that is the
  // kind the form is showing.
  row(trunks[1], "walk", 1);  // a stage of the same name stays
  form.RefreshLists();
  form.controls.stages.select_only(0);
  prompts.expect(sj("ポーズの削除"), "", platform::kIdCancel);
  form.DeleteStages();
  // Cancel at the question leaves both rows in place; the same call answered with OK then removes
  // one.
  EXPECT_EQ(trunks[1]->pose_rows.count(), 2);
  prompts.expect(sj("ポーズの削除"), "", platform::kIdOk);
  form.DeleteStages();
  ASSERT_EQ(prompts.seen().size(), 2u);
  EXPECT_EQ(prompts.seen()[1].text, sj("このポーズを消します。"));
  EXPECT_EQ(prompts.seen()[1].caption, sj("ポーズの削除"));
  EXPECT_EQ(trunks[0]->pose_rows.count(), 0);
  ASSERT_EQ(trunks[1]->pose_rows.count(), 1);
  EXPECT_EQ(trunks[1]->pose_rows.at(0).kind, 1);
  EXPECT_NE(trunks[0]->modified, 0);
  // The row of kind 1 still exists but is not listed, since the stage list holds only names of the
  // current kind.
  EXPECT_TRUE(form.controls.stages.names.empty());
}

TEST_F(PoseFormTest, NewRowAndEnterNameTheRowOfTheSelectedTrunk) {
  select(trunks[0]);
  form.RefreshLists();
  form.controls.name = "step";
  form.NewRow();
  // Entered again, so that the second row asks for the same name whatever the first call left in
  // the edit; being taken, it becomes step-001.
  form.controls.name = "step";
  form.NewRow();
  EXPECT_EQ(form.controls.rows.names, (std::vector<std::string>{"step", "step-001"}));
  EXPECT_EQ(form.current_row, "step-001");

  form.controls.name = std::string(600, 'n');
  form.controls.time = "2";
  form.controls.curve = "1";
  // The edits go to the current row, step-001 at index 1, and the name of 600 bytes is cut to the
  // longest allowed.
  form.Enter(false);
  const PoseRow& renamed = trunks[0]->pose_rows.at(1);
  EXPECT_EQ(renamed.name, std::string(pose::kMaxNameBytes, 'n'));
  EXPECT_EQ(renamed.duration, 2);
  EXPECT_EQ(renamed.curve, 1);
  // The character takes two bytes in Shift-JIS, making 512 in all. It does not fit whole, so both
  // its bytes are dropped and 510 remain.
  EXPECT_EQ(pose::stored_name(std::string(510, 'x') + sj("あ")).size(), 510u);  // never half a character
}

TEST_F(PoseFormTest, FontSizeIsKeptBetween10And32) {
  // One value below the range, one above, one within and one that is no number; the last ends at
  // the lower limit, and Enter still returns true for it.
  for (auto [typed, shown] : {std::pair{"5", "10"}, {"40", "32"}, {"20", "20"}, {"x", "10"}}) {
    form.controls.font_size = typed;
    EXPECT_TRUE(form.Enter(true));
    EXPECT_EQ(form.controls.font_size, shown) << typed;
  }
}

}  // namespace
