/*
 * Checks how an item gets a name that is free in its trunk, how renaming reaches the items and
 * child trunks that refer to it, how its text line is laid out, and what Build leaves behind when
 * no faces are generated. Each case has a fixture of its own, so names taken in one do not count
 * in another.
 */
#include <gtest/gtest.h>

#include "scene/bridge/cbusmdl.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

TEST(LeavesNames, UniqueNamesCountUpFromTheBase) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  SceneFixture::AddItem(t, "door");
  SceneFixture::AddItem(t, "DOOR-1");
  XLeaves* item = SceneFixture::AddItem(t, "x");
  // Names are compared without regard to case, so "DOOR-1" takes the first number and "door-2" is
  // the first free one. A base that is free, like "window" below, gets no number.
  item->MakeUniqueName("door");
  EXPECT_STREQ(item->record().name, "door-2");
  item->MakeUniqueName("window");
  EXPECT_STREQ(item->record().name, "window");

  SceneFixture u;
  XTrunk* v = u.NewTrunk("v");
  SceneFixture::AddItem(v, "b1");
  XLeaves* unnamed = SceneFixture::AddItem(v, nullptr);
  // An empty base becomes "b" with a number, and "b1" is taken.
  unnamed->MakeUniqueName("");
  EXPECT_STREQ(unnamed->record().name, "b2");
  // The head item's name does not count.
  v->head_record().name.Set("b3");
  // The item already bears "b2" and gets it again, so its own name does not count as taken either.
  unnamed->MakeUniqueName(nullptr);
  EXPECT_STREQ(unnamed->record().name, "b2");
}

TEST(LeavesNames, RenameCarriesElderNamesAlong) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  XLeaves* arm = SceneFixture::AddItem(t, "arm");
  XLeaves* hand = SceneFixture::AddItem(t, "hand", "ARM");
  XLeaves* other = SceneFixture::AddItem(t, "other", "leg");
  XTrunk* child = s.NewTrunk("c");
  child->SetParent(t);
  child->head_record().elder_name = str_set(nullptr, "arm");
  // "ARM" is matched without regard to case, and the child trunk's head item follows too; "leg"
  // stays.
  arm->Rename("limb");
  EXPECT_STREQ(arm->record().name, "limb");
  EXPECT_STREQ(hand->record().elder_name, "limb");
  EXPECT_STREQ(other->record().elder_name, "leg");
  EXPECT_STREQ(child->head_record().elder_name, "limb");
}

TEST(LeavesNames, FormatLineWritesTheItemLine) {
  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "door", nullptr, {5, 0, 0});
  item->AddLeadingLine("# note");
  char* line = item->FormatLine(nullptr, "\t");
  ASSERT_NE(line, nullptr);
  const std::string text = line;
  // The leading line ends in its own line break, then the fields follow, split by the given tab,
  // with x = 5 second.
  EXPECT_EQ(text.rfind("# note\r\nbox\t5\t", 0), 0u) << text;
  EXPECT_NE(text.find("door"), std::string::npos);
  // The caller owns the returned line.
  free_null(line);
}

}  // namespace

namespace {

TEST(LeavesBuild, BuildCopiesTheRecordAndClearsTheBuild) {
  SceneFixture s;
  CBusMDL bridge;
  s.host.bridge = &bridge;
  XTrunk* t = s.NewTrunk("t");
  XLeaves* item = SceneFixture::AddItem(t, "old");
  const ScenePoint tri[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  item->AddFace(tri, 3, nullptr, nullptr, nullptr, 1000);
  ASSERT_EQ(item->face_count(), 1);

  // A record of kind 0 leaves the item as it is.
  COBJECTA empty(nullptr, &s.host, t);
  empty.name.Set("empty");
  // The record is copied even so: the name changes, while the face built before stays.
  item->Build(&empty);
  EXPECT_STREQ(item->record().name, "empty");
  EXPECT_EQ(item->face_count(), 1);

  // A kind without a generator builds no faces and leaves the bridge's
  // records cleared; the record is copied first.
  COBJECTA box(nullptr, &s.host, t);
  box.kind = kObjectTrunk;
  box.name.Set("box");
  box.limit = str_set(box.limit, "a;dx;0;1;|");
  // Set beforehand so that the reset by Build shows.
  item->local_valid = 1;
  EXPECT_EQ(item->Build(&box), 0);
  EXPECT_STREQ(item->record().name, "box");
  EXPECT_EQ(item->face_count(), 0);
  EXPECT_EQ(item->local_valid, 0);
  EXPECT_EQ(bridge.face_records().count(), 0);
  EXPECT_EQ(item->limits(), nullptr);  // limits are read only after a generator succeeds
}

}  // namespace
