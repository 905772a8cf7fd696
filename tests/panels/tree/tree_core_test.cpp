// The structure tree's node logic on a view of nested boxes: labels, drops,
// moving a trunk without moving it in space, ids and sorting.
#include <gtest/gtest.h>

#include <cmath>

#include "panels/tree/tree_nodes.h"
#include "panels/tree/trunk_ids.h"
#include "panels/tree/trunk_move.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"

namespace {

// The tests call the tree functions directly on trunks, with no window open.
class TreeCoreTest : public panels_test::PanelTest {
 protected:
  // The world matrices are brought up to date at once, so a trunk hung below this one later starts
  // from its parent's current place.
  static void place(XTrunk* trunk, ScenePoint position, ScenePoint rotation) {
    trunk->SetPlacement(&position, &rotation);
    trunk->UpdateWorldTransforms(1);
  }
};

TEST_F(TreeCoreTest, LabelsReadTheKeyAndTheRootReadsTop) {
  XTrunk* a = named_cube(nullptr, "a", "3F");
  XTrunk* b = named_cube(nullptr, "b");
  // The second argument marks the root, which reads TOP whatever key is asked for.
  EXPECT_EQ(tree::node_label(*view.GetTrunk(0), true, "floor"), "TOP");
  EXPECT_EQ(tree::node_label(*a, false, "floor"), "3F");
  EXPECT_EQ(tree::node_label(*b, false, "floor"), "") << "no attribute: empty, not \"-\"";
  // System keys such as #name go through the same lookup as ordinary attributes.
  EXPECT_EQ(tree::node_label(*b, false, "#name"), "b");
}

// Both ends are tried: 4 is one past the last of four keys, -1 lies before the first, and an empty
// list has no valid index at all. An empty key then gives empty labels.
TEST_F(TreeCoreTest, AKeyIndexOutsideTheListGivesAnEmptyKey) {
  const std::vector<std::string> keys{"#id", "#type", "#party", "#name"};
  EXPECT_EQ(tree::label_key_at(keys, 3), "#name");
  EXPECT_EQ(tree::label_key_at(keys, 4), "");
  EXPECT_EQ(tree::label_key_at(keys, -1), "");
  EXPECT_EQ(tree::label_key_at({}, 3), "");
}

TEST_F(TreeCoreTest, NodesFindTheirTrunks) {
  XTrunk* a = named_cube(nullptr, "a");
  int node = 0;
  // The handle is only compared as an address here, so that of a local int can stand for a node.
  a->tree_handle = &node;
  EXPECT_EQ(tree::find_trunk_by_node(view, &node), a);
  // Null must find nothing, even when some trunk has no node of its own.
  EXPECT_EQ(tree::find_trunk_by_node(view, nullptr), nullptr);
  // The root has index 0, so the first trunk made gets 1.
  EXPECT_EQ(tree::trunk_index(view, a), 1);
}

// One message value carries either a trunk's address or its index in the view's table. Zero means
// no trunk, so the root can be named by address but not by index.
TEST_F(TreeCoreTest, RefreshMessagesNameATrunkByPointerOrIndex) {
  XTrunk* a = named_cube(nullptr, "a");
  XTrunk* b = named_cube(nullptr, "b");
  EXPECT_EQ(tree::trunk_of_message(view, reinterpret_cast<std::uintptr_t>(b)), b);
  EXPECT_EQ(tree::trunk_of_message(view, reinterpret_cast<std::uintptr_t>(view.GetTrunk(0))), view.GetTrunk(0));
  EXPECT_EQ(tree::trunk_of_message(view, 1), a);
  EXPECT_EQ(tree::trunk_of_message(view, 0), nullptr);
  // The table holds the root, a and b at 0 to 2, so 3 is the first index past it.
  EXPECT_EQ(tree::trunk_of_message(view, 3), nullptr) << "past the table";
  int stranger = 0;
  // An address that belongs to none of the view's trunks gives null.
  EXPECT_EQ(tree::trunk_of_message(view, reinterpret_cast<std::uintptr_t>(&stranger)), nullptr);
}

TEST_F(TreeCoreTest, DropsGoOnlyOntoTrunksOutsideTheOwnSubtree) {
  XTrunk* a = named_cube(nullptr, "a");
  XTrunk* child = named_cube(a, "child");
  XTrunk* grandchild = named_cube(child, "grandchild");
  XTrunk* other = named_cube(nullptr, "other");
  // A drop makes the target the new parent. A target inside the moved subtree would close a loop
  // in the parent chain, so the whole subtree is barred and not just the trunk itself.
  EXPECT_TRUE(tree::drop_allowed(a, other));
  EXPECT_TRUE(tree::drop_allowed(child, view.GetTrunk(0)));
  EXPECT_FALSE(tree::drop_allowed(a, a));
  EXPECT_FALSE(tree::drop_allowed(a, child));
  EXPECT_FALSE(tree::drop_allowed(a, grandchild));
  // Null is what a drop on empty space amounts to.
  EXPECT_FALSE(tree::drop_allowed(a, nullptr));
}

// One case of the move test: the angles of the moved trunk, of its new parent and of an extra base
// rotation, which is zero unless given.
struct Placement {
  const char* what;
  ScenePoint moved_rotation;
  ScenePoint parent_rotation;
  ScenePoint base_rotation{0, 0, 0};
};

TEST_F(TreeCoreTest, MovingATrunkKeepsEveryWorldMatrixOfItsSubtree) {
  // At a y angle of 90 the other two angles turn about the same axis, so many pairs of them
  // describe one rotation. The test therefore compares world matrices and not angles.
  const Placement cases[] = {
      {"one axis", {30, 0, 0}, {0, 0, 0}},
      {"about y", {0, 25, 0}, {0, 0, 40}},
      {"two axes", {30, 0, 45}, {15, 0, 0}},
      {"three axes", {10, 20, 30}, {-35, 50, 70}},
      {"ry = 90", {0, 90, 0}, {20, 0, 10}},
      {"ry = 90 with the others", {40, 90, -30}, {0, 0, 0}},
      {"a base offset on both", {10, 20, 30}, {5, 0, 60}, {0, 0, 35}},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.what);
    XTrunk* old_parent = named_cube(nullptr, "old");
    place(old_parent, {500, -200, 100}, {0, 0, 25});
    XTrunk* moved = named_cube(old_parent, "moved");
    place(moved, {120, 340, -60}, c.moved_rotation);
    for (int k = 0; k < 3; ++k) {
      // Only the last case has a base rotation, and only there do the base positions leave zero:
      // 15, 30 and 45 here.
      moved->head_record().base_position[k] = c.base_rotation.z != 0 ? 15.0 * (k + 1) : 0;
      moved->head_record().base_rotation[k] = (&c.base_rotation.x)[k];
    }
    // The record was written directly, so the matrices must be worked out again before inner is
    // hung on them.
    moved->UpdateWorldTransforms(1);
    XTrunk* inner = named_cube(moved, "inner");
    place(inner, {300, 50, 700}, {5, 10, 15});
    XTrunk* target = named_cube(nullptr, "target");
    place(target, {-800, 900, 250}, c.parent_rotation);
    for (int k = 0; k < 3; ++k) {
      // The target's base differs from the moved trunk's, with -20, -40 and -60 and half the
      // rotation (17.5 for 35), so the two can't cancel each other.
      target->head_record().base_position[k] = c.base_rotation.z != 0 ? -20.0 * (k + 1) : 0;
      target->head_record().base_rotation[k] = (&c.base_rotation.x)[k] / 2;
    }
    target->UpdateWorldTransforms(1);

    const std::vector<XTrunk*> subtree{moved, inner};
    // The matrices are copied by value before the move, because the move changes the ones in the
    // trunks.
    std::vector<SceneMatrix> before;
    for (XTrunk* t : subtree)
      for (int i = 0; i < t->item_count(); ++i) before.push_back(t->item(i)->world);
    // Entries 12 to 14 of a world matrix hold the position. This is the point the moved trunk
    // turns about.
    const ScenePoint origin{moved->head()->world[12], moved->head()->world[13], moved->head()->world[14]};

    tree::move_trunk_keeping_place(*moved, *target);
    EXPECT_EQ(moved->parent, target);

    // Counts through the same nested walk that filled the list, so entry n belongs to the same
    // item before and after.
    std::size_t n = 0;
    for (XTrunk* t : subtree)
      for (int i = 0; i < t->item_count(); ++i, ++n) {
        const SceneMatrix& after = t->item(i)->world;
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(after[k], before[n][k], 1e-9) << "entry " << k;
        const double distance = std::hypot(before[n][12] - origin.x, before[n][13] - origin.y, before[n][14] - origin.z);
        // A tiny error in an angle shifts a point in proportion to its distance from the origin,
        // so the tolerance grows with it. Where inner lies about 763 away it is some 7.6e-7, and
        // it never drops below 1e-9.
        for (int k = 12; k < 15; ++k) EXPECT_NEAR(after[k], before[n][k], 1e-9 * std::max(1.0, distance)) << k;
      }
  }
}

TEST_F(TreeCoreTest, FillingIdsLeavesASubtreeWithIdsAlone) {
  XTrunk* a = named_cube(nullptr, "a");
  XTrunk* b = named_cube(a, "b");
  XTrunk* c = named_cube(b, "c");
  // The ids are out of order on purpose: filling must not sort or renumber them, as it looks only
  // for trunks without one.
  a->id = 4, b->id = 9, c->id = 2;
  tree::fill_missing_ids(view, *a);
  EXPECT_EQ(a->id, 4);
  EXPECT_EQ(b->id, 9);
  EXPECT_EQ(c->id, 2);
}

TEST_F(TreeCoreTest, RenumberingCountsFromAboveTheIdsOutsideTheSubtree) {
  XTrunk* outside = named_cube(nullptr, "outside");
  outside->id = 20;
  XTrunk* a = named_cube(nullptr, "a");
  XTrunk* b = named_cube(a, "b");
  XTrunk* b1 = named_cube(b, "b1");
  XTrunk* c = named_cube(a, "c");
  // The 50 lies inside the subtree and is about to be replaced, so it doesn't count. The highest
  // id outside is 20, and numbering starts at 21.
  a->id = 50, b->id = 3, b1->id = 0, c->id = 7;
  tree::renumber_ids(view, *a);
  EXPECT_EQ(a->id, 21);
  EXPECT_EQ(b->id, 22);
  EXPECT_EQ(b1->id, 23) << "children before the next sibling";
  EXPECT_EQ(c->id, 24);
  EXPECT_EQ(outside->id, 20);
  tree::clear_ids(view, *a);
  // A cleared id is 0, the same value that marks a trunk as having none.
  EXPECT_EQ(a->id + b->id + b1->id + c->id, 0);
}

TEST_F(TreeCoreTest, SortingChildrenUsesByteOrder) {
  XTrunk* top = named_cube(nullptr, "top");
  named_cube(top, "a");
  named_cube(top, "");
  named_cube(top, "B");
  named_cube(top, "C");
  tree::sort_children(*top, "#name");
  std::vector<std::string> order;
  for (int i = 0; i < top->child_count(); ++i) order.push_back(tree::node_label(*top->child(i), false, "#name"));
  // Capitals come before small letters in byte order, so B and C precede a, and an empty name
  // comes first of all.
  EXPECT_EQ(order, (std::vector<std::string>{"", "B", "C", "a"}));
  // Sorting changes the order of the children but must leave each one's link to its parent intact.
  for (int i = 0; i < top->child_count(); ++i) EXPECT_EQ(top->child(i)->parent, top);
}

TEST_F(TreeCoreTest, TheWithUnitSwitchTogglesToOneFromAnyOtherValue) {
  EXPECT_EQ(tree::toggled_with_unit(1), 0);
  EXPECT_EQ(tree::toggled_with_unit(0), 1);
  // Only 1 counts as on. Any other stored value is off, so 7 turns to 1 and not to 0.
  EXPECT_EQ(tree::toggled_with_unit(7), 1);
}

}  // namespace
