/*
 * Checks the pose rows of a trunk: recording them from the scene, reading them from stored values,
 * playing them, and naming, copying and deleting them. A pose row holds one entry for each item
 * flagged for poses, while a stage row holds a single entry for the trunk itself. Playing does not
 * move anything here: it queues one text command for each free component on the host, and the
 * tests read those texts back. Rows are found by the part of their name before the colon, without
 * regard to case.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

// Adds an unrotated item that carries the pose flag, without which recording and reading pass an
// item over.
XLeaves* pose_item(XTrunk* t, const char* name, ScenePoint at = {0, 0, 0}) {
  XLeaves* it = SceneFixture::AddItem(t, name, nullptr, at, {0, 0, 0});
  it->record().camera_flags = kFunctionPose;
  return it;
}

std::vector<std::string> entry_names(const PoseRow& row) {
  std::vector<std::string> names;
  for (const PoseEntry& e : row.entries) names.push_back(e.name);
  return names;
}

// Places the trunk off the origin and turned by 90, so that a stage row can be seen to record the
// trunk's own placement.
class PoseRows : public ::testing::Test {
 protected:
  SceneFixture s;
  XTrunk* t = s.NewTrunk("robot", {10, 20, 30}, {0, 0, 90});
};

TEST_F(PoseRows, RecordingTakesThePoseItems) {
  pose_item(t, "a", {1, 2, 3});
  XLeaves* b = SceneFixture::AddItem(t, "b");
  pose_item(t, "c");
  EXPECT_EQ(t->CountPoseItems(kPoseKind), 2);
  // Building the scene may have marked changes already; after this only the recording counts.
  s.host.modified.clear();
  // Mode 2 adds a row, while mode 0 below records again into an existing one.
  EXPECT_EQ(t->StorePoseRow(0, 2, "wave", 0, 0, kPoseKind), 0);
  ASSERT_EQ(t->pose_rows.count(), 1);
  const PoseRow& row = t->pose_rows.at(0);
  EXPECT_EQ(entry_names(row), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(row.entries[0].position[2], 3);
  EXPECT_EQ(row.entries[0].skip, 0);
  // The call passes a duration of 0, which a new row turns into 0.5.
  EXPECT_EQ(row.duration, 0.5);
  EXPECT_EQ(row.curve, 0);
  EXPECT_EQ(s.host.modified.size(), 1u);

  // Recording again takes the items flagged now, so b joins in the order of the items, and the row
  // keeps its first name.
  b->record().camera_flags = kFunctionPose;
  EXPECT_EQ(t->StorePoseRow(0, 0, "ignored", 0, 0, kPoseKind), 0);
  EXPECT_EQ(entry_names(t->pose_rows.at(0)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(t->pose_rows.at(0).name, "wave");
}

TEST_F(PoseRows, RecordingAgainKeepsOrReplacesTiming) {
  pose_item(t, "a");
  ASSERT_EQ(t->StorePoseRow(0, 2, "r", 1.5, 2, kPoseKind), 0);
  // A duration of 0 keeps the old timing as a whole: the curve stays 2 although 0 is passed.
  t->StorePoseRow(0, 0, "", 0, 0, kPoseKind);
  EXPECT_EQ(t->pose_rows.at(0).duration, 1.5);
  EXPECT_EQ(t->pose_rows.at(0).curve, 2);
  // A duration above 0 replaces the old one, while a curve of -1 keeps the curve.
  t->StorePoseRow(0, 0, "", 2, -1, kPoseKind);
  EXPECT_EQ(t->pose_rows.at(0).duration, 2);
  EXPECT_EQ(t->pose_rows.at(0).curve, 2);
  // Modes no caller uses, and rows outside, store nothing.
  EXPECT_EQ(t->StorePoseRow(0, -1, "x", 0, 0, kPoseKind), -1);
  EXPECT_EQ(t->StorePoseRow(0, 1, "x", 0, 0, kPoseKind), -1);
  EXPECT_EQ(t->StorePoseRow(4, 0, "x", 0, 0, kPoseKind), -1);
  EXPECT_EQ(t->pose_rows.count(), 1);
}

TEST_F(PoseRows, StagesNeedTheHeadFlag) {
  // The head item has no flag yet, so there is no stage to record, and without pose items there is
  // no pose either.
  EXPECT_EQ(t->StorePoseRow(0, 2, "s", 0, 0, kStageKind), -1);
  EXPECT_EQ(t->StorePoseRow(0, 2, "p", 0, 0, kPoseKind), -1);
  t->head_record().camera_flags = kFunctionPose;
  ASSERT_EQ(t->StorePoseRow(0, 2, "s", 0, 0, kStageKind), 0);
  const PoseRow& row = t->pose_rows.at(0);
  EXPECT_EQ(row.kind, kStageKind);
  // The one entry has the fixed name "trunk" and the placement given in the fixture: y = 20,
  // turned by 90.
  EXPECT_EQ(entry_names(row), (std::vector<std::string>{"trunk"}));
  EXPECT_EQ(row.entries[0].position[1], 20);
  EXPECT_EQ(row.entries[0].rotation[2], 90);
}

TEST_F(PoseRows, StoringByNameThroughTheTree) {
  XTrunk* child = s.NewTrunk("child");
  child->SetParent(t);
  pose_item(t, "a");
  pose_item(child, "k");
  // The last two numbers let the call go down to child trunks and let it add a row that is
  // missing.
  t->StorePoseRowByName("open:fast", 1, 0, 1, 1, kPoseKind);
  ASSERT_EQ(t->pose_rows.count(), 1);
  ASSERT_EQ(child->pose_rows.count(), 1);
  t->StorePoseRowByName("OPEN:slow", 3, 0, 1, 1, kPoseKind);  // the same row
  ASSERT_EQ(t->pose_rows.count(), 1);
  EXPECT_EQ(t->pose_rows.at(0).duration, 3);
  EXPECT_EQ(t->pose_rows.at(0).name, "open:fast");
  // With both switches 0 a missing row is not added. With only the last one set, t gets "close"
  // and the child does not, which leaves the child with one row.
  t->StorePoseRowByName("close", 1, 0, 0, 0, kPoseKind);
  EXPECT_EQ(t->pose_rows.count(), 1);
  t->StorePoseRowByName("close", 1, 0, 0, 1, kPoseKind);
  EXPECT_EQ(t->pose_rows.count(), 2);
  EXPECT_EQ(child->pose_rows.count(), 1);
}

TEST_F(PoseRows, ReadingPoseEntries) {
  // INT_MAX stands for no row begun, and last carries the current row number from one call to the
  // next.
  int last = INT_MAX;
  t->ReadPoseRowValues(0, 1, 0, "r", "a", {1, 1, 1}, {0, 0, 0}, &last);
  EXPECT_EQ(t->pose_rows.count(), 0);  // no pose items: dropped
  EXPECT_EQ(last, INT_MAX);

  pose_item(t, "a", {5, 5, 5});
  pose_item(t, "b", {6, 6, 6});
  pose_item(t, "c");
  // A new row number begins a row with an entry for every pose item, all marked to be skipped, and
  // then fills in the named one. "A" finds item a without regard to case.
  t->ReadPoseRowValues(3, 1.5, 1, "wave", "A", {1, 2, 3}, {4, 5, 6}, &last);
  // The number is still 3, so the entry goes into the same row, and its other name, duration and
  // curve are ignored.
  t->ReadPoseRowValues(3, 9, 9, "other", "c", {7, 7, 7}, {0, 0, 0}, &last);
  // No item has this name, so nothing is stored.
  t->ReadPoseRowValues(3, 9, 9, "other", "nobody", {8, 8, 8}, {0, 0, 0}, &last);
  ASSERT_EQ(t->pose_rows.count(), 1);
  const PoseRow& row = t->pose_rows.at(0);
  EXPECT_EQ(row.name, "wave");
  EXPECT_EQ(row.duration, 1.5);
  EXPECT_EQ(row.curve, 1);
  EXPECT_EQ(entry_names(row), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(row.entries[0].skip, 0);
  EXPECT_EQ(row.entries[0].rotation[2], 6);
  // No values were read for b, so its entry stays marked as skipped.
  EXPECT_EQ(row.entries[1].skip, 1);
  EXPECT_EQ(row.entries[1].position[0], 6);  // the item's placement when the row began
  EXPECT_EQ(row.entries[2].skip, 0);
  EXPECT_EQ(last, 3);

  // A negative number continues the current row: b gets its values and is no longer skipped.
  t->ReadPoseRowValues(-1, 0, 0, "", "b", {1, 1, 1}, {0, 0, 0}, &last);
  EXPECT_EQ(t->pose_rows.count(), 1);
  EXPECT_EQ(t->pose_rows.at(0).entries[1].skip, 0);
  // Number 4 differs from the last one, 3, and so begins a second row.
  t->ReadPoseRowValues(4, 0, 0, "next", "b", {1, 1, 1}, {0, 0, 0}, &last);
  EXPECT_EQ(t->pose_rows.count(), 2);
  EXPECT_EQ(t->pose_rows.at(1).name, "next");
}

TEST_F(PoseRows, NegativeRowNumberFirstStartsARow) {
  pose_item(t, "a");
  int last = INT_MAX;
  // No row has begun yet, so here the negative number has nothing to continue.
  t->ReadPoseRowValues(-1, 1, 0, "r", "a", {1, 1, 1}, {0, 0, 0}, &last);
  ASSERT_EQ(t->pose_rows.count(), 1);
  EXPECT_EQ(t->pose_rows.at(0).entries[0].skip, 0);
}

TEST_F(PoseRows, ReadingRecordsAndStages) {
  pose_item(t, "a");
  COBJECTA entry(nullptr, &s.host, t);
  // In a record these fields carry row data: trans is the row number, rounded from 1.6 to 2,
  // specular the duration, elder_name the row's name and name the item's.
  entry.colour.trans = 1.6;
  entry.colour.specular = 0.75;
  entry.elder_name = str_set(nullptr, "legacy");
  entry.name.Set("a");
  entry.position[0] = 11;
  int last = INT_MAX;
  t->ReadPoseRowRecord(entry, &last);
  EXPECT_EQ(last, 2);
  ASSERT_EQ(t->pose_rows.count(), 1);
  EXPECT_EQ(t->pose_rows.at(0).name, "legacy");
  EXPECT_EQ(t->pose_rows.at(0).duration, 0.75);
  EXPECT_EQ(t->pose_rows.at(0).entries[0].position[0], 11);
  // The number is far beyond an int and is held at INT_MAX. It differs from 2, so a second row
  // begins, which is why the count below is 2 before any stage is stored.
  entry.colour.trans = 1e300;
  t->ReadPoseRowRecord(entry, &last);
  EXPECT_EQ(last, INT_MAX);

  t->ReadStageRowValues(1, 0, "s1", {1, 2, 3}, {0, 0, 0});
  EXPECT_EQ(t->pose_rows.count(), 2);  // no stage flag: dropped
  EXPECT_TRUE(s.host.notifications.empty());
  t->head_record().camera_flags = kFunctionPose;
  t->ReadStageRowValues(1, 2, "s1", {1, 2, 3}, {0, 0, 45});
  t->ReadStageRowRecord(entry);
  ASSERT_EQ(t->pose_rows.count(), 4);  // every stage entry makes its own row
  const PoseRow& stage = t->pose_rows.at(2);
  EXPECT_EQ(stage.kind, kStageKind);
  EXPECT_EQ(stage.curve, 2);
  EXPECT_EQ(entry_names(stage), (std::vector<std::string>{"trunk"}));
  EXPECT_EQ(stage.entries[0].rotation[2], 45);
  EXPECT_EQ(t->pose_rows.at(3).name, "legacy");
  // Each of the two stored stages sent one notification; the dropped one sent none.
  ASSERT_EQ(s.host.notifications.size(), 2u);
  EXPECT_EQ(s.host.notifications[0], 0x5511u);
}

// Adds two pose items to the fixture. They can be made in the constructor because the base class
// has already built the trunk.
class PosePlaying : public PoseRows {
 protected:
  PosePlaying() {
    arm = pose_item(t, "arm");
    grip = pose_item(t, "grip");
  }
  // Appends a row directly, so a test can hold names and durations that recording would not
  // produce.
  PoseRow& Row(const char* name, double duration, std::vector<PoseEntry> entries) {
    PoseRow& row = t->pose_rows.at(t->pose_rows.Append());
    row.name = name;
    row.duration = duration;
    row.entries = std::move(entries);
    return row;
  }
  static PoseEntry Entry(const char* name, double dx) {
    PoseEntry e;
    e.name = name;
    e.position[0] = dx;
    return e;
  }
  // Cuts each queued text before its second semicolon, so "arm;dx;now;..." becomes "arm;dx".
  std::vector<std::string> Components() const {
    std::vector<std::string> out;
    for (const std::string& text : s.host.action_groups) {
      const std::size_t first = text.find(';');
      out.push_back(text.substr(0, text.find(';', first + 1)));
    }
    return out;
  }
  XLeaves* arm = nullptr;
  XLeaves* grip = nullptr;
};

TEST_F(PosePlaying, QueuesOneCommandPerFreeComponent) {
  Row("r", 0.5, {Entry("arm", 100), Entry("grip", 5)});
  grip->record().fix_flags[0] = 1;
  grip->record().fix_flags[1] = 1;
  arm->record().fix_flags[0] = 1;  // the first entry follows the head item's flags
  t->head_record().fix_flags[5] = 1;
  EXPECT_EQ(t->PlayPoseRow(0, 0, -1, -1), 0.5);
  // Two entries of six components make 12; grip's own flags hold dx and dy, and the head item's
  // flag holds rz of the first entry, which leaves 9. Arm's own flag on dx has no effect.
  ASSERT_EQ(s.host.action_groups.size(), 9u);
  // The fields are item, component, "now", target value, start offset, duration and curve. The -1
  // arguments leave duration and curve to the row.
  EXPECT_EQ(s.host.action_groups[0], "arm;dx;now;100.000000;0.000000;0.500000;0.000000");
  EXPECT_EQ(Components(), (std::vector<std::string>{"arm;dx", "arm;dy", "arm;dz", "arm;rx", "arm;ry", "grip;dz",
                                                    "grip;rx", "grip;ry", "grip;rz"}));
  // Queuing alone does not start the timer; StartPoseRow does that.
  EXPECT_TRUE(s.host.calls.empty() || s.host.calls.back() != "StartAnimationTimer");
}

TEST_F(PosePlaying, DurationCurveAndSkippedEntries) {
  PoseRow& row = Row("r", 0, {Entry("arm", 1), Entry("gone", 2), Entry("grip", 3)});
  row.curve = 2;
  row.entries[2].skip = 1;
  EXPECT_EQ(t->PlayPoseRow(7, -1.25, -1, -1), 0.5);  // clamped to the last row
  // Only arm's six components are left: no item is called "gone", and grip is marked as skipped.
  // The row's duration of 0 is played as 0.5.
  ASSERT_EQ(s.host.action_groups.size(), 6u);
  EXPECT_EQ(s.host.action_groups[0], "arm;dx;now;1.000000;-1.250000;0.500000;2.000000");
  s.host.action_groups.clear();
  // A row number below 0 is taken as the first row, and the given duration 4 and curve 1 go before
  // the row's own.
  EXPECT_EQ(t->PlayPoseRow(-3, 0, 4, 1), 4);
  EXPECT_EQ(s.host.action_groups[0], "arm;dx;now;1.000000;0.000000;4.000000;1.000000");
  t->pose_rows.at(0).entries.clear();
  // Without entries, or without rows as below, nothing is played and the result is 0.
  EXPECT_EQ(t->PlayPoseRow(0, 0, -1, -1), 0);
  t->ClearPoseRows();
  EXPECT_EQ(t->PlayPoseRow(0, 0, -1, -1), 0);
}

TEST_F(PosePlaying, ByNameAndStart) {
  Row("walk:slow", 2, {Entry("arm", 1)});
  // The result is the time at which the row ends, start 1 + duration 2 = 3. When no row matches in
  // name and kind, the start comes back unchanged, so calls can be chained.
  EXPECT_EQ(t->PlayPoseRowByName("WALK", 1, -1, kPoseKind, -1), 3);
  EXPECT_EQ(t->PlayPoseRowByName("walk", 1, -1, kStageKind, -1), 1);
  EXPECT_EQ(t->PlayPoseRowByName("run", 1, -1, kPoseKind, -1), 1);
  s.host.calls.clear();
  t->StartPoseRow(0);
  EXPECT_EQ(s.host.calls, (std::vector<std::string>{"StartAnimationTimer"}));
}

// Start offset and duration of each queued command, as the action set-up reads them.
std::vector<std::pair<double, double>> timings(const std::vector<std::string>& texts) {
  std::vector<std::pair<double, double>> out;
  for (const std::string& text : texts) {
    std::size_t at = 0;
    // Skips four semicolons to reach the fifth field, the start. strtod stops at the next
    // semicolon, so the duration begins one character after end.
    for (int i = 0; i < 4; ++i) at = text.find(';', at) + 1;
    const char* p = text.c_str() + at;
    char* end = nullptr;
    const double start = std::strtod(p, &end);
    out.emplace_back(start, std::strtod(end + 1, nullptr));
  }
  return out;
}

TEST_F(PosePlaying, ChainsPerTrunkThroughTheTree) {
  Row("one", 1, {Entry("arm", 1)});
  Row("two", 2, {Entry("arm", 2)});
  for (int i = 1; i < 6; ++i) t->head_record().fix_flags[i] = 1;  // one command (dx) per row
  t->pose_clock = 0;
  t->PlayPoseRowByNameTree("one", 0, 1, kPoseKind);
  t->PlayPoseRowByNameTree("two", 0, 1, kPoseKind);
  // "one" runs from 0 to 1 and "two" from 1 to 1 + 2 = 3, because the trunk's pose_clock keeps the
  // end of the last row.
  const auto chain = timings(s.host.action_groups);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1].first, 1.0);
  EXPECT_EQ(chain[1].first + chain[1].second, 3.0);
  EXPECT_EQ(t->pose_clock, 3.0);

  s.host.action_groups.clear();
  XTrunk* sibling = s.NewTrunk("sibling");
  pose_item(sibling, "arm");
  for (int i = 1; i < 6; ++i) sibling->head_record().fix_flags[i] = 1;
  sibling->pose_rows = t->pose_rows;
  t->pose_clock = 0;
  // From the root the call reaches both trunks. Each has its own clock, so the two rows start
  // together at 0 instead of one after the other.
  s.root->PlayPoseRowByNameTree("two", 0, 1, kPoseKind);
  const auto parallel = timings(s.host.action_groups);
  ASSERT_EQ(parallel.size(), 2u);
  EXPECT_EQ(parallel[0].first, 0.0);
  EXPECT_EQ(parallel[1].first, 0.0);
  EXPECT_EQ(sibling->pose_clock, 2.0);
}

TEST_F(PoseRows, UniqueNames) {
  // Returns code and name in one text: -1 means that a free name was made, 1000 that none was. The
  // buffer has exactly the given size, which the limits below depend on.
  auto unique = [&](const char* name, int size = 64) {
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    std::strncpy(buffer.data(), name, buffer.size() - 1);
    const int code = t->MakeUniquePoseRowName(kPoseKind, buffer.data(), size);
    return std::to_string(code) + " " + buffer.data();
  };
  EXPECT_EQ(unique("walk"), "-1 walk-001");
  // Three digits after a dash are a counter and go up, and the part after the colon is kept.
  EXPECT_EQ(unique("walk-007:slow"), "-1 walk-008:slow");
  // One digit is no counter, so a new one is added after it.
  EXPECT_EQ(unique("walk-7:slow"), "-1 walk-7-001:slow");
  t->pose_rows.at(t->pose_rows.Append()).name = "WALK-008:x";
  t->pose_rows.at(t->pose_rows.Append()).name = "walk-001";
  // "WALK-008:x" takes 008 in spite of its case and ending, so the next free number is 009.
  EXPECT_EQ(unique("walk-007:slow"), "-1 walk-009:slow");
  EXPECT_EQ(unique("walk"), "-1 walk-002");
  t->pose_rows.at(t->pose_rows.Append()).name = "run-999";
  // 999 is the last number of three digits and is taken, so the search gives up.
  EXPECT_EQ(unique("run-998"), "1000 run-999");
  EXPECT_EQ(unique("jump", 8), "1000 jump");  // "jump-001" needs 9 bytes
  EXPECT_EQ(unique("jump", 9), "-1 jump-001");
  // Six characters and the closing zero just fit into 7 bytes.
  EXPECT_EQ(unique("ab-005", 7), "-1 ab-006");
  // Stage rows do not take pose names.
  t->pose_rows.at(1).kind = kStageKind;
  EXPECT_EQ(unique("walk"), "-1 walk-001");
}

TEST_F(PoseRows, NamesCopiesAndDeletion) {
  t->pose_rows.at(t->pose_rows.Append()).name = "open:fast";
  // Only "open" is compared, so the different endings do not matter. The kind has to match, and an
  // empty name finds nothing.
  EXPECT_EQ(t->FindPoseRow(kPoseKind, "OPEN:slow"), 0);
  EXPECT_EQ(t->FindPoseRow(kStageKind, "open"), -1);
  EXPECT_EQ(t->FindPoseRow(kPoseKind, ""), -1);
  EXPECT_EQ(t->ComparePoseRowName(0, "Open"), 0);
  // A row that does not exist compares as different.
  EXPECT_NE(t->ComparePoseRowName(5, "open"), 0);

  XTrunk* child = s.NewTrunk("child");
  child->SetParent(t);
  child->pose_rows.at(child->pose_rows.Append()).name = "open";
  s.host.modified.clear();
  // The last argument takes in the child trunks, and each trunk with a renamed row is marked as
  // modified, which makes 2.
  t->RenamePoseRow("OPEN", "shut", 1);
  EXPECT_EQ(t->pose_rows.at(0).name, "shut");
  EXPECT_EQ(child->pose_rows.at(0).name, "shut");
  EXPECT_EQ(s.host.modified.size(), 2u);

  XTrunk* copy = s.NewTrunk("copy");
  copy->pose_rows.at(copy->pose_rows.Append()).name = "SHUT";
  copy->pose_rows.at(copy->pose_rows.Append()).name = "keep";
  t->pose_rows.at(0).entries = {PoseEntry{0, "arm", {1, 2, 3}, {4, 5, 6}}};
  t->pose_rows.at(0).duration = 3;
  t->pose_rows.at(t->pose_rows.Append()).name = "extra";
  // "shut" replaces the copy's "SHUT" and "extra" is added at the end, so two rows are copied and
  // "keep" makes the third.
  EXPECT_EQ(copy->CopyPoseRowsFrom(t), 2);
  ASSERT_EQ(copy->pose_rows.count(), 3);
  EXPECT_EQ(copy->pose_rows.at(0).name, "shut");
  EXPECT_EQ(copy->pose_rows.at(0).duration, 3);
  EXPECT_EQ(copy->pose_rows.at(0).entries[0].rotation[2], 6);
  EXPECT_EQ(copy->pose_rows.at(2).name, "extra");

  // Freeing empties a row but keeps its place, so the rows after it keep their numbers. Numbers
  // outside the rows are ignored.
  copy->FreePoseRow(1);
  copy->FreePoseRow(-1);
  copy->FreePoseRow(99);
  EXPECT_EQ(copy->pose_rows.at(1).name, "");
  // Deleting closes the gap: "extra" moves from index 2 to 1.
  copy->DeletePoseRow(0);
  copy->DeletePoseRow(5);
  ASSERT_EQ(copy->pose_rows.count(), 2);
  EXPECT_EQ(copy->pose_rows.at(1).name, "extra");
  copy->DeletePoseRow(0);
  copy->DeletePoseRow(0);
  EXPECT_EQ(copy->pose_rows.count(), 0);
  // Deleting the last row also gives up the storage.
  EXPECT_EQ(copy->pose_rows.capacity(), 0);
}

// The storage grows by ten while two places are still free, so eight rows fit into the first ten
// and the ninth already brings 20.
TEST_F(PoseRows, RowsGrowByTen) {
  for (int i = 0; i < 8; ++i) t->pose_rows.Append();
  EXPECT_EQ(t->pose_rows.capacity(), 10);
  t->pose_rows.Append();  // 8 + 2 reached 10
  EXPECT_EQ(t->pose_rows.capacity(), 20);
}

}  // namespace
