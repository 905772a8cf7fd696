// Moves and turns of an item within its locks, on its placement or its
// base, and points in an item's own coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/select/select_fixture.h"

namespace {

using xview_test::SelectFixture;
using Triple = std::array<double, 3>;

// Checks MoveItemBy, RotateItemBy, WorldToLeaves and MouseToVertical on a view that holds a box
// trunk. The constructor keeps the trunk's number in index, and item() and position() go through
// the view on each call, so a reading shows the record as the last move left it. Tests set locks,
// limits or the base switch directly, call the view, then compare the fields.
class ItemMovesTest : public SelectFixture {
 protected:
  ItemMovesTest() { index = box_trunk({0, 0, 100}, 200); }
  XLeaves& item() { return *view.GetTrunk(index)->item(1); }
  Triple position() { return {item().record().position[0], item().record().position[1], item().record().position[2]}; }
  int index = 0;
};

TEST_F(ItemMovesTest, MovesLeaveLockedAxesAlone) {
  const struct {
    std::array<int, 3> locks;
    int moved;
    Triple change;
  } cases[] = {
      {{1, 1, 1}, 0, {0, 0, 0}},
      {{1, 1, 0}, 1, {0, 0, 30}},
      {{0, 1, 1}, 1, {10, 0, 0}},
      {{0, 0, 0}, 1, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    for (int k = 0; k < 3; ++k) item().record().fix_flags[k] = c.locks[k];
    // The item is not put back between cases, so each change is measured from its own start: the
    // third case begins where the second left z, 30 higher.
    const Triple before = position();
    EXPECT_EQ(view.MoveItemBy(&item(), 10, 20, 30), c.moved);
    const Triple after = position();
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(after[k] - before[k], c.change[k]) << k;
  }
  for (int& lock : item().record().fix_flags) lock = 0;
  EXPECT_EQ(view.MoveItemBy(&item(), 0, 0, 0), 0);
}

TEST_F(ItemMovesTest, BaseEditingMovesAndTurnsTheBase) {
  view.base_editing = 1;
  const Triple before = position();
  EXPECT_EQ(view.MoveItemBy(&item(), 5, 0, 0), 1);
  EXPECT_EQ(position(), before);
  EXPECT_DOUBLE_EQ(item().record().base_position[0], 5);
  // This lock drops the 45 from the turn (10, 0, 45), which still returns 1 for its 10; (0, 0, 45)
  // alone then changes nothing and returns 0.
  item().record().fix_flags[5] = 1;  // rz
  EXPECT_EQ(view.RotateItemBy(&item(), 10, 0, 45), 1);
  EXPECT_DOUBLE_EQ(item().record().base_rotation[0], 10);
  EXPECT_DOUBLE_EQ(item().record().base_rotation[2], 0);
  EXPECT_DOUBLE_EQ(item().record().rotation[0], 0);
  EXPECT_EQ(view.RotateItemBy(&item(), 0, 0, 45), 0);
}

TEST_F(ItemMovesTest, MovesAreClampedToTheItemsLimits) {
  item().EnsureParamLimitTable()[1] = {1, -50, 1, 50};
  item().record().fix_flags[0] = 0;
  // A move past the limit stops at the bound of 50 and is not refused.
  view.MoveItemBy(&item(), 400, 0, 0);
  EXPECT_DOUBLE_EQ(item().record().position[0], 50.0);
}

TEST_F(ItemMovesTest, WorldPointsInAnItemsOwnCoordinates) {
  ScenePoint before{0, 0, 0};
  ASSERT_EQ(view.WorldToLeaves({150, 0, 0}, index, 1, &before), 1);
  view.MoveItemBy(&item(), 100, 0, 0);
  view.GetTrunk(index)->UpdateWorldTransforms(1);
  ScenePoint local{0, 0, 0};
  ASSERT_EQ(view.WorldToLeaves({150, 0, 0}, index, 1, &local), 1);
  EXPECT_NEAR(local.x, before.x - 100, 1e-9);
  ScenePoint back{0, 0, 0};
  mat4_transform_point(&back, local, item().world);
  EXPECT_NEAR(back.x, 150, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  // A failed conversion leaves x at 0, which is also a valid coordinate, so only the return value
  // tells failure from success.
  EXPECT_EQ(view.WorldToLeaves({1, 2, 3}, 0, 1, &local), 0);
  EXPECT_EQ(local.x, 0);
  EXPECT_EQ(view.WorldToLeaves({1, 2, 3}, index, -1, &local), 0);
}

TEST_F(ItemMovesTest, TheVerticalDragWritesOnlyTheHeightOfItsDelta) {
  const double reference[3] = {0, 0, 100};
  std::copy(reference, reference + 3, view.drag_reference[0]);
  ScenePoint delta{7, 8, 9};
  view.MouseToVertical(screen_of({0, 0, 300}), &delta);
  EXPECT_EQ(delta.x, 7);
  EXPECT_EQ(delta.y, 8);
  EXPECT_NEAR(delta.z, 200, 2);
  // The reference follows the pointer from 100 to 300, so the next delta counts from there.
  EXPECT_NEAR(view.drag_reference[0][2], 300, 2);
}

}  // namespace
