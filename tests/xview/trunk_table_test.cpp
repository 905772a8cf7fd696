/*
 * Checks that an XView keeps its table of trunks consistent: numbering, parent links, modified
 * marks, lookups, shared strings and growth. The root sits at index 0 and a new trunk takes the
 * next index, so a name such as t6 still tells the first number after deletions have moved the
 * trunk. The deletion tests therefore note pointers or names, delete, and read the table back by
 * index. Indices stored elsewhere in the view must follow the same renumbering.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/rules/condition.h"
#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

// A view whose table holds the root and trunks 1-9 under it, trunk 5 selected.
class TenTrunks : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 9; ++i) {
      const std::string name = "t" + std::to_string(i);
      // The root already holds index 0, so the first trunk made here gets 1 and the digit in its
      // name equals its index. NameAt relies on this to show which trunk has moved where.
      ASSERT_EQ(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, name.c_str()), i);
    }
    view.selection[0] = 5;
    view.selection[1] = 2;
  }
  std::string NameAt(int index) const { return view.GetTrunk(index)->head_record().name.get(); }

  // The owner is declared before the view because members are built in this order and destroyed in
  // reverse: its handle exists when the view is made and outlasts it.
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

TEST_F(TenTrunks, DeletionsRenumberAndMoveTheSelection) {
  struct Case {
    int index;
    int result;
    int selection;
    int count;
  };
  // Deleting the selected trunk 5 clears the selection to -1, deleting 3 moves the selection to 4,
  // and deleting 9 leaves it at 5. The root (0), the index past the end (10) and -1 are refused:
  // the result is 0 and the count stays 10.
  const Case cases[] = {{5, 1, -1, 9}, {3, 1, 4, 9}, {9, 1, 5, 9}, {0, 0, 5, 10}, {10, 0, 5, 10}, {-1, 0, 5, 10}};
  for (const Case& c : cases) {
    OwnerWindow other;
    XView fresh(other.handle(), nullptr);
    for (int i = 1; i <= 9; ++i) fresh.NewTrunk(nullptr, nullptr, nullptr, nullptr, ("t" + std::to_string(i)).c_str());
    fresh.selection[0] = 5;
    fresh.selection[1] = 2;
    EXPECT_EQ(fresh.DeleteTrunkAt(c.index, 1), c.result) << c.index;
    EXPECT_EQ(fresh.SelectedTrunk(), c.selection) << c.index;
    EXPECT_EQ(fresh.selection[1], 2) << "item index stays";
    ASSERT_EQ(fresh.TrunkCount(), c.count) << c.index;
    for (int i = 0; i < fresh.TrunkCount(); ++i) EXPECT_EQ(fresh.GetTrunk(i)->number, i);
    EXPECT_EQ(fresh.GetTrunk(fresh.TrunkCount()), nullptr);
  }
}

TEST_F(TenTrunks, FormerSixthTrunkBecomesNumberFive) {
  ASSERT_EQ(view.DeleteTrunkAt(5, 1), 1);
  EXPECT_EQ(NameAt(5), "t6");
  EXPECT_EQ(view.GetTrunk(5)->number, 5);
  EXPECT_EQ(NameAt(8), "t9");
}

TEST_F(TenTrunks, ChildrenOfADeletedTrunkHangUnderItsParent) {
  // The pointers are taken before the deletion, since index 3 names t4 afterwards. From then on
  // middle serves just as an address to compare, so nothing reads the deleted trunk.
  XTrunk* parent = view.GetTrunk(2);
  XTrunk* middle = view.GetTrunk(3);
  XTrunk* child = view.GetTrunk(4);
  middle->SetParent(parent);
  child->SetParent(middle);
  ASSERT_EQ(view.DeleteTrunkAt(3, 1), 1);
  EXPECT_EQ(child->parent, parent);
  bool listed = false;
  for (int i = 0; i < parent->child_count(); ++i) listed = listed || parent->child(i) == child;
  EXPECT_TRUE(listed);
  for (int i = 0; i < parent->child_count(); ++i) EXPECT_NE(parent->child(i), middle);
}

TEST_F(TenTrunks, TreeDeletionTakesTheChildrenAlong) {
  view.GetTrunk(4)->SetParent(view.GetTrunk(3));
  view.GetTrunk(5)->SetParent(view.GetTrunk(4));
  ASSERT_EQ(view.DeleteTrunkTree(view.GetTrunk(3), 1), 1);
  EXPECT_EQ(view.TrunkCount(), 7);
  EXPECT_EQ(NameAt(3), "t6");
}

TEST_F(TenTrunks, StoredIndicesFollowTheTable) {
  // Deleting 4 turns a stored 7 into 6 and a stored 4 into -1. Among the pushed references b,
  // which names 4, is dropped, c goes from 8 to 7, and a stays at 2.
  view.indices.registered_faces[0] = 7;
  view.indices.registered_faces[3] = 4;
  view.indices.first_created = 4;
  view.pushed_references = {{"a", 2}, {"b", 4}, {"c", 8}};
  view.search_position = 6;
  XTrunk* seventh = view.GetTrunk(7);
  view.view_linked_trunk = view.GetTrunk(4);
  ASSERT_EQ(view.DeleteTrunkAt(4, 1), 1);
  EXPECT_EQ(view.GetTrunk(view.indices.registered_faces[0]), seventh);
  EXPECT_EQ(view.indices.registered_faces[3], -1);
  EXPECT_EQ(view.indices.first_created, -1);
  ASSERT_EQ(view.pushed_references.size(), 2u);
  EXPECT_EQ(view.pushed_references[0].trunk, 2);
  EXPECT_EQ(view.pushed_references[1].name, "c");
  EXPECT_EQ(view.pushed_references[1].trunk, 7);
  EXPECT_EQ(view.search_position, 5);
  EXPECT_EQ(view.view_linked_trunk, nullptr);
}

TEST_F(TenTrunks, NotRealTrunksAreRemovedWithTheirChildrenHandedOn) {
  view.GetTrunk(3)->not_real = 1;
  view.GetTrunk(4)->not_real = 1;
  view.GetTrunk(6)->SetParent(view.GetTrunk(3));
  EXPECT_EQ(view.RemoveNotRealTrunks(), 2);
  EXPECT_EQ(view.TrunkCount(), 8);
  EXPECT_EQ(NameAt(3), "t5");
  EXPECT_EQ(view.GetTrunk(4)->parent, view.RootTrunk());
}

// Not-real trunks nested in each other (a parent numbered after its child
// too), real children handed on through two levels, a reference holding
// some, placements to compose and stored indices naming deleted and kept
// trunks: removing them all at once leaves what deleting one at a time
// does.
TEST(NotRealRemoval, AllAtOnceLeavesWhatOneAtATimeDoes) {
  // The parent of trunk k (0 the root) and whether k is not real: 1 and 3
  // hand 4 on to the root; inside reference 6, 5 loses 8, which has no
  // children; the chain 12, 9, 10 hands 11 on to 7.
  constexpr int kParents[] = {0, 0, 1, 1, 3, 6, 0, 0, 5, 12, 9, 10, 7};
  constexpr bool kNotReal[] = {false, true, false, true, false, false, false, false, true, true, true, false, true};
  const auto build = [&](XView& view) {
    // Every trunk is made before a parent is set, because a parent can have the higher number:
    // trunk 9 hangs under 12.
    for (int k = 1; k <= 12; ++k) {
      // Each trunk gets its own offset and turn, so handing a child on without composing its
      // parent's placement would leave it somewhere else.
      const ScenePoint position{10.0 * k, -3.0 * k, k % 4 * 1.0}, turn{0, 0, 15.0 * k};
      view.NewTrunk(&position, &turn, nullptr, nullptr, ("t" + std::to_string(k)).c_str());
    }
    for (int k = 1; k <= 12; ++k) {
      if (kParents[k] != 0) view.GetTrunk(k)->SetParent(view.GetTrunk(kParents[k]));
      view.GetTrunk(k)->not_real = kNotReal[k] ? 1 : 0;
    }
    XTrunk* refer = view.GetTrunk(6);
    refer->head_record().frefer = str_set(refer->head_record().frefer, "part.fig");
    view.root->UpdateWorldTransforms(1);
    // The marks are cleared after the whole build, so those in the state text come from the
    // removal alone.
    for (int k = 0; k <= 12; ++k) view.GetTrunk(k)->modified = 0;
    view.selection[0] = 5;
    view.indices.registered_faces[0] = 4;
    view.indices.registered_faces[3] = 12;
    view.indices.first_created = 11;
    view.indices.drag_frame[0] = 9;
    view.indices.press[0] = 7;
    view.pushed_references = {{"a", 2}, {"b", 8}, {"c", 12}, {"d", 11}};
    view.search_position = 10;
  };
  // Writes names instead of pointers, as the two views hold different trunk objects. Children are
  // listed in order, so a changed order counts as a difference.
  const auto state = [](const XView& view) {
    std::string out;
    for (int i = 0; i < view.trunk_count; ++i) {
      const XTrunk* t = view.GetTrunk(i);
      const COBJECTA& head = t->head_record();
      // std::to_string prints six decimals, so placements composed in a different order may differ
      // in their last bits and still read the same.
      out += std::to_string(t->number) + " " + head.name.get() + " under " +
             (t->parent != nullptr ? t->parent->head_record().name : "-") + " at " + std::to_string(head.position[0]) +
             "," + std::to_string(head.position[1]) + " turned " + std::to_string(head.rotation[2]) +
             (t->modified != 0 ? " modified" : "") + ", children";
      for (int c = 0; c < t->child_count(); ++c) out += std::string(" ") + t->child(c)->head_record().name.get();
      out += "\n";
    }
    out += "selection " + std::to_string(view.selection[0]) + ", faces " +
           std::to_string(view.indices.registered_faces[0]) + " " + std::to_string(view.indices.registered_faces[3]) +
           ", first " + std::to_string(view.indices.first_created) + ", drag " +
           std::to_string(view.indices.drag_frame[0]) + ", press " + std::to_string(view.indices.press[0]) +
           ", search " + std::to_string(view.search_position) + ", pushed";
    for (const PushedRef& r : view.pushed_references) out += " " + r.name + "=" + std::to_string(r.trunk);
    return out;
  };
  OwnerWindow owner;
  XView at_once(owner.handle(), nullptr);
  XView one_by_one(owner.handle(), nullptr);
  build(at_once);
  build(one_by_one);
  EXPECT_EQ(at_once.RemoveNotRealTrunks(), 6);
  // The index advances just past trunks that stay: once t1 is deleted, t2 takes index 1 and has to
  // be tested there. Advancing after a deletion would skip it.
  for (int i = 1; i < one_by_one.trunk_count;) {
    if (one_by_one.GetTrunk(i)->not_real != 0) one_by_one.DeleteTrunkAt(i, 1);
    else ++i;
  }
  EXPECT_EQ(state(at_once), state(one_by_one));
  EXPECT_EQ(at_once.trunk_count, 7);
  // The handed-on children keep their place in the world.
  for (int i = 1; i < at_once.trunk_count; ++i)
    for (int k = 0; k < 16; ++k)
      EXPECT_NEAR(at_once.GetTrunk(i)->head()->world.m[k], one_by_one.GetTrunk(i)->head()->world.m[k], 1e-9);
}

TEST_F(TenTrunks, ModifiedMarksGoToTheNearestReference) {
  XTrunk* refer = view.GetTrunk(2);
  refer->head_record().frefer = str_set(refer->head_record().frefer, "part.fig");
  XTrunk* inside = view.GetTrunk(3);
  inside->SetParent(refer);
  for (int i = 0; i < view.TrunkCount(); ++i) view.GetTrunk(i)->modified = 0;

  // The mark climbs from t3 to t2, whose frefer makes it a reference, and stops there, so the root
  // stays unmarked.
  view.MarkModified(inside);
  EXPECT_EQ(inside->modified, 1);
  EXPECT_EQ(refer->modified, 1);
  EXPECT_EQ(view.RootTrunk()->modified, 0);

  view.MarkModified(view.GetTrunk(7));
  EXPECT_EQ(view.RootTrunk()->modified, 1);

  view.RootTrunk()->modified = 0;
  view.SetMarkSuppressed(true);
  view.MarkModified(view.GetTrunk(8));
  EXPECT_EQ(view.GetTrunk(8)->modified, 0);
  EXPECT_EQ(view.RootTrunk()->modified, 0);
  view.SetMarkSuppressed(false);
  // Suppression is off again, so this 0 comes from the null argument.
  EXPECT_EQ(view.MarkModified(nullptr), 0);
}

TEST_F(TenTrunks, TrunksAreFoundByIdBelowTheRootButNotInsideReferences) {
  EXPECT_EQ(view.FindTrunkById(1), view.RootTrunk());
  view.GetTrunk(4)->id = 40;
  view.GetTrunk(5)->id = 50;
  XTrunk* refer = view.GetTrunk(6);
  refer->id = 60;
  refer->head_record().frefer = str_set(refer->head_record().frefer, "part.fig");
  // The search goes down into the ordinary trunk t3 and finds 40 there. It finds the reference
  // itself by 60 but doesn't look inside it, so 50 gives null.
  view.GetTrunk(5)->SetParent(refer);
  view.GetTrunk(4)->SetParent(view.GetTrunk(3));
  EXPECT_EQ(view.FindTrunkById(40), view.GetTrunk(4));
  EXPECT_EQ(view.FindTrunkById(60), refer);
  EXPECT_EQ(view.FindTrunkById(50), nullptr);
  EXPECT_EQ(view.FindTrunkById(0), nullptr);
  EXPECT_EQ(view.FindTrunkById(-1), nullptr);
}

TEST(TrunkNames, UniqueNamesOfOneMillisecondCountUp) {
  const platform::LocalTime when{2026, 12, 6, 12, 16, 30, 0, 123};
  // The clock is set by hand, so both names fall in one millisecond and differ just in the counter
  // at the end.
  platform::ManualClock clock(*platform::from_local_time(when));
  platform::ScopedClock installed(clock);
  OwnerWindow owner;
  XView view(owner.handle(), nullptr);
  char first[64];
  view.MakeUniqueName(first, sizeof first);
  EXPECT_STREQ(first, "z-20261212-163000-123-00");
  // The name is taken with a capital Z. The next one still counts up to 01, so the comparison with
  // existing names ignores case.
  view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "Z-20261212-163000-123-00");
  char second[64];
  view.MakeUniqueName(second, sizeof second);
  EXPECT_STREQ(second, "z-20261212-163000-123-01");
}

TEST(SharedStrings, InternFindsExactTextOnly) {
  OwnerWindow owner;
  XView view(owner.handle(), nullptr);
  const int a = view.InternString("Wall");
  EXPECT_EQ(view.InternString("Wall"), a);
  const int b = view.InternString("wall");
  EXPECT_NE(b, a);
  EXPECT_EQ(view.FindSharedString("wall"), b);
  EXPECT_EQ(view.FindSharedString("WALL"), -1);
  EXPECT_EQ(view.FindSharedString("clear"), 0);
  view.ClearModel();
  EXPECT_EQ(view.TrunkCount(), 0);
  EXPECT_STREQ(view.StringAt(0), "clear");
  view.ClearModel();  // no table any more
  EXPECT_STREQ(view.StringAt(0), "clear");
  EXPECT_EQ(view.StringAt(1), nullptr);
}

TEST(TrunkTableGrowth, GrowsByTenThousandWhenFewerThanTwoThousandAreFree) {
  OwnerWindow owner;
  XView view(owner.handle(), nullptr);
  EXPECT_EQ(view.trunk_capacity, 10000);
  // With 7999 counted, 2001 places are free and the capacity stays; with 8000 counted, 2000 are
  // free and it gains 10000.
  view.trunk_count = 7999;  // only the counting matters here
  EXPECT_EQ(view.GrowTrunkTable(), 10000);
  view.trunk_count = 8000;
  EXPECT_EQ(view.GrowTrunkTable(), 20000);
  // Back to the root alone: the other counted places hold no trunk, and the view is about to be
  // destroyed.
  view.trunk_count = 1;
}

TEST_F(TenTrunks, FirstMatchingTrunkIsSoughtDepthFirstBelowTheStart) {
  // 2 holds 7 (holding 8) and 3; 3 and 8 carry the attribute.
  view.GetTrunk(7)->SetParent(view.GetTrunk(2));
  // t7 is put under t2 before t3 is, so the search goes through 7 and 8 first and finds 8,
  // although 3 has the lower number.
  view.GetTrunk(8)->SetParent(view.GetTrunk(7));
  view.GetTrunk(3)->SetParent(view.GetTrunk(2));
  view.GetTrunk(3)->PutAttribute("kind", "door", "", 1);
  view.GetTrunk(8)->PutAttribute("kind", "door", "", 1);
  CondList doors;
  cond_list_init(&doors);
  const std::string text = "kind.eq.door";
  cond_parse(&doors, text.c_str(), 0, static_cast<int>(text.size()), -1, -1, -1);
  // The start itself is tested too, so 3 finds 3. The result 0 means no match, and also answers a
  // start outside the table (10, -1).
  const struct {
    int start, found;
  } cases[] = {{0, 8}, {2, 8}, {3, 3}, {7, 8}, {4, 0}, {9, 0}, {10, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(view.FindFirstMatchingTrunk(&doors, c.start), c.found) << c.start;
  EXPECT_EQ(view.FindFirstMatchingTrunk(nullptr, 0), 0);
  cond_list_free(&doors);
}

}  // namespace
