/*
 * Exercises how the store reserves room ahead of need: lists in steps of ten, points in steps of a
 * hundred. AddStrokeList makes room for the list at index count(), add_point appends to that list,
 * and commit closes it and returns its index, so one list takes the three calls in that order.
 */
#include <gtest/gtest.h>

#include "scene/text/stroke_list_store.h"

namespace {

TEST(StrokeListStore, ListsGrowByTenWhenCountPlusTwoReachesTheCapacity) {
  StrokeListStore store;
  EXPECT_EQ(store.capacity(), 0);
  // The result is the point room of the list about to be filled: 0 + 10 reaches the empty room of
  // 0, so a first hundred is added.
  EXPECT_EQ(store.AddStrokeList(), 100);
  EXPECT_EQ(store.capacity(), 10);
  const StrokeList& fresh = store.list(9);
  EXPECT_EQ(fresh.colour, 0xffffff);
  EXPECT_EQ(fresh.width, 1);
  EXPECT_EQ(fresh.ambient, 1.0);
  EXPECT_EQ(fresh.transparency, 0.0);
  EXPECT_EQ(fresh.point_count, 0);
  EXPECT_EQ(fresh.point_capacity(), 0);

  for (int i = 0; i < 7; ++i) EXPECT_EQ(store.commit(), i);
  store.AddStrokeList();  // 7 + 2 < 10
  EXPECT_EQ(store.capacity(), 10);
  EXPECT_EQ(store.commit(), 7);
  store.AddStrokeList();  // 8 + 2 reaches 10
  EXPECT_EQ(store.capacity(), 20);
  EXPECT_EQ(store.list(19).colour, 0xffffff);
  EXPECT_EQ(store.list(5).point_capacity(), 0) << "only the list being filled gets points";

  store.FreeStrokeLists();
  EXPECT_EQ(store.count(), 0);
  EXPECT_EQ(store.capacity(), 0);
}

TEST(StrokeListStore, PointsGrowByAHundredWhenCountPlusTenReachesTheRoom) {
  StrokeListStore store;
  store.AddStrokeList();
  for (int i = 0; i < 89; ++i) store.add_point({double(i), 0, 0});
  EXPECT_EQ(store.AddStrokeList(), 100);  // 89 + 10 < 100
  store.add_point({89, 0, 0});
  EXPECT_EQ(store.AddStrokeList(), 200);  // 90 + 10 reaches 100
  // Index count() is one past the committed lists, which is where the list still being filled can
  // be inspected before commit.
  const StrokeList& filling = store.list(store.count());
  EXPECT_EQ(filling.point_count, 90);
  EXPECT_EQ(filling.points[89].x, 89);
  EXPECT_EQ(filling.points[150].x, 0) << "new room is zeroed";

  // A caller that skipped the room still appends safely.
  for (int i = 90; i < 250; ++i) store.add_point({double(i), 1, 2});
  EXPECT_EQ(store.list(store.count()).point_count, 250);
  EXPECT_EQ(store.list(store.count()).points[249].x, 249);
  EXPECT_EQ(store.commit(), 0);
  EXPECT_EQ(store.count(), 1);
}

}  // namespace
