#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/cold_caches.h"
#include "tests/support/growth_time.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

// A trunk line placed at x, y with a turn about z.
std::string TrunkLine(const std::string& name, double x = 0, double y = 0, double turn = 0) {
  return "trunk," + std::to_string(x) + "," + std::to_string(y) + ",0,0,0," + std::to_string(turn) +
         std::string(23, ',') + name + "\r\n";
}

// A parent P holding s0, a group G of `children` trunks (every third with a
// trunk of its own), and s1; then a trunk "tail" under the root.
std::string GroupModel(int children) {
  std::string t = TrunkLine("P", 5) + "{\r\n" + TrunkLine("s0") + TrunkLine("G", 100, 0, 90) + "{\r\n";
  for (int i = 0; i < children; ++i) {
    t += TrunkLine("c" + std::to_string(i), 10, i);
    if (i % 3 == 0) t += "{\r\n" + TrunkLine("g" + std::to_string(i), 1) + "}\r\n";
  }
  return t + "}\r\n" + TrunkLine("s1") + "}\r\n" + TrunkLine("tail");
}

class Model {
 public:
  explicit Model(int children) {
    view.PushBlock(view.root, "");
    view.ParseModelText(("{\r\n" + GroupModel(children) + "}\r\n").c_str());
    view.PopBlock("");
    view.root->UpdateWorldTransforms(1);
    view.ClearModifiedFlags(view.root);
    view.selection[0] = Named("tail")->number;
    view.current_trunk = Named("s1")->number;
  }
  XTrunk* Named(const std::string& name) const {
    for (int i = 0; i < view.trunk_count; ++i)
      if (name == view.GetTrunk(i)->head_record().name.get()) return view.GetTrunk(i);
    return nullptr;
  }
  // Each trunk in table order: number, name, parent, children, world place
  // and modified mark.
  std::vector<std::string> Describe() const {
    std::vector<std::string> out;
    for (int i = 0; i < view.trunk_count; ++i) {
      const XTrunk* t = view.GetTrunk(i);
      std::string d = std::to_string(t->number) + " " + t->head_record().name.get() + " under " +
                      (t->parent != nullptr ? t->parent->head_record().name : "-") + " (";
      for (int k = 0; k < t->child_count(); ++k) d += std::string(t->child(k)->head_record().name) + " ";
      const SceneMatrix& w = t->head()->world;
      char place[96];
      std::snprintf(place, sizeof place, ") at %.6f %.6f %.6f m%d", w[12], w[13], w[14], t->modified);
      out.push_back(d + place);
    }
    return out;
  }

  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

// Children go before their parents, each trunk's first child first, one
// trunk at a time: the deletion a subtree delete must match.
void DeleteOneByOne(XView& view, XTrunk* top) {
  std::vector<XTrunk*> order;
  walk_trunks_children_first(top, [&](XTrunk* t) { order.push_back(t); });
  for (XTrunk* t : order) view.DeleteTrunkAt(t->number, 1);
}

TEST(SubtreeDelete, LeavesTheTreeOfOneTrunkAtATime) {
  Model at_once(40), one_by_one(40);
  at_once.view.current_trunk = at_once.Named("g3")->number;
  ASSERT_EQ(at_once.view.DeleteTrunkTree(at_once.Named("G"), 1), 1);
  DeleteOneByOne(one_by_one.view, one_by_one.Named("G"));
  EXPECT_EQ(at_once.Describe(), one_by_one.Describe());
  EXPECT_EQ(at_once.view.TrunkCount(), 5);
  EXPECT_EQ(at_once.view.SelectedTrunk(), at_once.Named("tail")->number);
  EXPECT_EQ(at_once.view.SelectedTrunk(), one_by_one.view.SelectedTrunk());
  EXPECT_EQ(at_once.view.current_trunk, -1);
  EXPECT_EQ(at_once.Named("P")->modified, 1);
  EXPECT_EQ(at_once.Named("s0")->modified, 0);
}

// The model reader's current trunk stays on its trunk when a trunk before
// it in the table goes, and is cleared when its own trunk goes.
TEST(SingleDelete, TheReadersCurrentTrunkFollowsItsTrunk) {
  Model model(4);
  XTrunk* s1 = model.Named("s1");
  ASSERT_EQ(model.view.DeleteTrunkAt(model.Named("s0")->number, 1), 1);
  EXPECT_EQ(model.view.current_trunk, s1->number);
  ASSERT_EQ(model.view.DeleteTrunkAt(s1->number, 1), 1);
  EXPECT_EQ(model.view.current_trunk, -1);
}

TEST(SubtreeDelete, TheRootKeepsItselfAndLosesAllBelow) {
  Model model(7);
  EXPECT_EQ(model.view.DeleteTrunkTree(model.view.root, 1), 0);
  EXPECT_EQ(model.view.TrunkCount(), 1);
  EXPECT_EQ(model.view.root->child_count(), 0);
  EXPECT_EQ(model.view.SelectedTrunk(), -1);
  EXPECT_EQ(model.view.current_trunk, -1);
}

TEST(GroupDelete, ChildrenKeepTheirPlaceUnderTheParent) {
  Model model(9);
  std::vector<std::string> before = model.Describe();
  XTrunk* group = model.Named("G");
  std::vector<const XTrunk*> children;
  std::vector<SceneMatrix> worlds;
  for (int k = 0; k < group->child_count(); ++k) {
    children.push_back(group->child(k));
    worlds.push_back(group->child(k)->head()->world);
  }
  ASSERT_EQ(model.view.DeleteTrunkAt(group->number, 1), 1);
  const XTrunk* parent = model.Named("P");
  ASSERT_EQ(parent->child_count(), 2 + 9);
  EXPECT_STREQ(parent->child(1)->head_record().name, "s1");
  for (std::size_t k = 0; k < children.size(); ++k) {
    EXPECT_EQ(parent->child(static_cast<int>(k) + 2), children[k]) << k;
    for (int e = 12; e < 15; ++e) EXPECT_NEAR(children[k]->head()->world[e], worlds[k][e], 1e-6) << k;
  }
  EXPECT_EQ(model.view.TrunkCount(), static_cast<int>(before.size()) - 1);
  EXPECT_EQ(model.view.SelectedTrunk(), model.Named("tail")->number);
  for (int i = 0; i < model.view.TrunkCount(); ++i) EXPECT_EQ(model.view.GetTrunk(i)->number, i);
}

// Marked trunks in several parents, one inside another and two the view
// points at: deleted together, they leave the tree that deleting the first
// marked trunk in table order with its subtree, again and again, leaves.
TEST(MarkedDelete, LeavesTheTreeOfOneMarkedTrunkAtATime) {
  Model at_once(40), one_by_one(40);
  for (Model* model : {&at_once, &one_by_one})
    for (const char* name : {"c1", "c3", "g3", "g9", "s1", "tail"}) model->Named(name)->remote_mark = 1;
  EXPECT_EQ(at_once.view.DeleteMarkedTrunks(), 5);  // g3 goes with c3
  for (bool again = true; again;) {
    again = false;
    for (int i = 1; i < one_by_one.view.trunk_count && !again; ++i) {
      XTrunk* t = one_by_one.view.GetTrunk(i);
      if (t->remote_mark == 0) continue;
      one_by_one.view.DeleteTrunkTree(t, 1);
      again = true;
    }
  }
  EXPECT_EQ(at_once.Describe(), one_by_one.Describe());
  EXPECT_EQ(at_once.view.TrunkCount(), one_by_one.view.TrunkCount());
  EXPECT_EQ(at_once.view.SelectedTrunk(), -1);
  EXPECT_EQ(at_once.view.current_trunk, -1);
  EXPECT_EQ(at_once.Named("G")->modified, 1);
  EXPECT_EQ(at_once.Named("s0")->modified, 0);
}

// A delete of many trunks at once on the group model, and the trunks and
// P's children it leaves of `trunks` and G's `children`.
struct WideDelete {
  const char* name;
  void (*act)(Model& model);
  int trunks_left;  // -1: all but G, whose children move to P
};

const WideDelete kGroupDeletes[] = {
    {"Alone", [](Model& m) { m.view.DeleteTrunkTree(m.Named("G"), 0); }, -1},
    {"WithItsSubtree", [](Model& m) { m.view.DeleteTrunkTree(m.Named("G"), 1); }, 5},
};

// Subtrees deleted together: G's children, marked or a reference's.
const WideDelete kChildTreeDeletes[] = {
    {"MarkedByASpreadsheet",
     [](Model& m) {
       XTrunk* group = m.Named("G");
       for (int k = 0; k < group->child_count(); ++k) group->child(k)->remote_mark = 1;
       m.view.DeleteMarkedTrunks();
     },
     6},
    {"OfAFoldedReference",
     [](Model& m) {
       XTrunk* group = m.Named("G");
       group->head_record().frefer = str_set(group->head_record().frefer, "K:\\part.fig");
       group->expanded = 1;
       m.view.FoldRefer(group, 1);
     },
     6},
};

class WideDeletes : public ::testing::TestWithParam<WideDelete> {};

// Time linear in the trunks removed and moved.
TEST_P(WideDeletes, TakeTimeLinearInTheTrunks) {
  const WideDelete& wide = GetParam();
  const auto measure = [&wide](int children) {
    Model model(children);
    const int count = model.view.TrunkCount();
    const int moved = model.Named("G")->child_count();
    test_support::evict_caches();
    const test_support::CpuStopwatch stopwatch;
    wide.act(model);
    const double seconds = stopwatch.seconds();
    EXPECT_EQ(model.view.TrunkCount(), wide.trunks_left < 0 ? count - 1 : wide.trunks_left);
    EXPECT_EQ(model.Named("P")->child_count(), wide.trunks_left < 0 ? 2 + moved : wide.trunks_left - 3);
    return seconds;
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, 10'000);
  EXPECT_TRUE(times.Linear()) << times;
}

std::string wide_delete_name(const ::testing::TestParamInfo<WideDelete>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Group, WideDeletes, ::testing::ValuesIn(kGroupDeletes), wide_delete_name);
INSTANTIATE_TEST_SUITE_P(ChildTrees, WideDeletes, ::testing::ValuesIn(kChildTreeDeletes), wide_delete_name);

}  // namespace
