/*
 * Checks where trunks and items land in the world when placed by position, turn, base, elder and
 * camera. Tests build trunks and records, call UpdateWorldTransforms and map known points through
 * the resulting matrices; a changed record shows in them after the next update. Elders are found
 * by name, with the head item as fallback, and cycles are cut. The camera test runs
 * UpdateCameraFixedTransforms after the world update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/plan/projection.h"
#include "tests/scene/tree/scene_fixture.h"
#include "tests/support/cpu_time.h"

namespace {

using scene_test::image;
using scene_test::SceneFixture;

// The tolerance is needed because a turn of 90 degrees goes through sines and cosines that are not
// exact.
void expect_point(const ScenePoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(TrunkPlacement, HeadPositionAndTurnMapThePoint) {
  SceneFixture s;
  // The turn comes before the move: (1, 0, 0) turns to (0, 1, 0) and then moves by 10 to (10, 1,
  // 0).
  XTrunk* t = s.NewTrunk("t", {10, 0, 0}, {0, 0, 90});
  s.root->UpdateWorldTransforms(1);
  expect_point(image({1, 0, 0}, t->head()->world), 10, 1, 0);
  // The inverse takes it back.
  expect_point(image({10, 1, 0}, t->head()->inverse_world()), 1, 0, 0);
}

TEST(TrunkPlacement, AnUnknownElderHangsOnTheHeadItem) {
  SceneFixture s;
  XTrunk* parent = s.NewTrunk("p", {100, 0, 0});
  SceneFixture::AddItem(parent, "arm", nullptr, {0, 50, 0});
  XTrunk* child = s.NewTrunk("c", {1, 0, 0});
  child->SetParent(parent);
  // The parent has no item of this name, so the elder index falls back to 0, the head, and the
  // child lands at 100 + 1.
  child->head_record().elder_name = str_set(nullptr, "leg");
  s.root->UpdateWorldTransforms(1);
  EXPECT_EQ(child->GetElderIndex(), 0);
  expect_point(image({0, 0, 0}, child->head()->world), 101, 0, 0);

  // str_set is given the old string and returns the pointer to keep, so its result must be stored
  // back. "ARM" finds "arm" despite the case, and the arm's 50 along y is added.
  child->head_record().elder_name = str_set(child->head_record().elder_name, "ARM");
  s.root->UpdateWorldTransforms(1);
  EXPECT_EQ(child->GetElderIndex(), 1);
  EXPECT_EQ(child->elder_index_cache, 1);
  expect_point(image({0, 0, 0}, child->head()->world), 101, 50, 0);
}

TEST(TrunkPlacement, BasePositionMovesItemsButNotChildrenOnTheHead) {
  SceneFixture s;
  XTrunk* parent = s.NewTrunk("p");
  // The base is taken off for items, so the box lands at 0 - 5 = -5. A child hung on the head uses
  // the head's frame without base and stays at 0.
  parent->head_record().base_position[0] = 5;
  XLeaves* item = SceneFixture::AddItem(parent, "box");
  XTrunk* child = s.NewTrunk("c");
  child->SetParent(parent);
  s.root->UpdateWorldTransforms(1);
  expect_point(image({0, 0, 0}, child->head()->world), 0, 0, 0);
  expect_point(image({0, 0, 0}, item->world), -5, 0, 0);
}

// The frames without base are worked out from the kept matrices when
// asked: after a move they follow it, and a child hung on an item is
// placed through them.
TEST(TrunkPlacement, FramesWithoutBaseFollowAMovedElder) {
  SceneFixture s;
  XTrunk* parent = s.NewTrunk("p", {100, 0, 0}, {0, 0, 90});
  parent->head_record().base_position[0] = 5;
  XLeaves* a = SceneFixture::AddItem(parent, "a", nullptr, {10, 0, 0});
  XLeaves* b = SceneFixture::AddItem(parent, "b", "a", {0, 5, 0});
  // Gives b a base offset and turn that must show in its full matrix but in neither its frame
  // without base nor a child hung on it.
  b->record().base_position[0] = 1;
  b->record().base_rotation[2] = 30;
  XTrunk* child = s.NewTrunk("c", {1, 0, 0});
  child->SetParent(parent);
  child->head_record().elder_name = str_set(nullptr, "b");
  s.root->UpdateWorldTransforms(1);
  // (10, 5) in the head's frame, less the head's base of 5, turned a
  // quarter and moved by 100.
  expect_point(image({0, 0, 0}, b->world_no_base()), 95, 5, 0);

  // Parameter 1 is the x position. With a at 20, b is at (20, 5), less the base (15, 5), turned
  // (-5, 15), and moved to (95, 15).
  a->SetParam(1, 20);
  s.root->UpdateWorldTransforms(1);
  expect_point(image({0, 0, 0}, b->world_no_base()), 95, 15, 0);
  expect_point(image({95, 15, 0}, b->inverse_world_no_base()), 0, 0, 0);
  // The full matrix, with b's base offset and turn of 30 degrees, must also be undone by its
  // inverse.
  expect_point(image(image({3, -4, 7}, b->world), b->inverse_world()), 3, -4, 7);
  // The child's own (1, 0, 0) is turned by the parent's quarter only, giving (0, 1, 0) on top of
  // (95, 15, 0). Had b's base turn leaked in, the result would be off by 30 degrees.
  expect_point(image({0, 0, 0}, child->head()->world), 95, 16, 0);
  expect_point(image({95, 16, 0}, child->head()->inverse_world()), 0, 0, 0);
  expect_point(image({0, 0, 0}, parent->head()->world_no_base()), 100, 0, 0);
  expect_point(image({100, 0, 0}, parent->head()->inverse_world_no_base()), 0, 0, 0);
}

// Flags 0 to 2 lock the position components and 3 to 5 the rotation ones, so flag 4 guards
// rotation[1]. SetPlacement keeps a locked component's old value and takes the others from its
// arguments.
TEST(TrunkPlacement, FixFlagsLockComponents) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t", {1, 1, 1}, {1, 1, 1});
  t->head_record().fix_flags[0] = 1;  // dx
  t->head_record().fix_flags[4] = 1;  // ry
  const ScenePoint p{9, 9, 9};
  const ScenePoint r{8, 8, 8};
  t->SetPlacement(&p, &r);
  const COBJECTA& h = t->head_record();
  EXPECT_EQ(h.position[0], 1);
  EXPECT_EQ(h.position[1], 9);
  EXPECT_EQ(h.position[2], 9);
  EXPECT_EQ(h.rotation[0], 8);
  EXPECT_EQ(h.rotation[1], 1);
  EXPECT_EQ(h.rotation[2], 8);
}

TEST(TrunkPlacement, ElderChainsComposeAndCyclesBreak) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  SceneFixture::AddItem(t, "a", nullptr, {10, 0, 0});
  XLeaves* b = SceneFixture::AddItem(t, "b", "a", {0, 5, 0});
  t->UpdateWorldTransforms(0);
  expect_point(image({0, 0, 0}, b->world), 10, 5, 0);
  // Item 0 is the head, so item(1) is a, the first one added.
  EXPECT_EQ(b->frame_item, t->item(1));

  // x and y name each other, so neither can be placed first. The update has to clear one of the
  // two elder names; the test accepts either, but exactly one.
  XLeaves* x = SceneFixture::AddItem(t, "x", "y", {1, 0, 0});
  XLeaves* y = SceneFixture::AddItem(t, "y", "x", {0, 1, 0});
  t->UpdateWorldTransforms(0);
  const bool x_lost = x->record().elder_name == nullptr || x->record().elder_name[0] == '\0';
  const bool y_lost = y->record().elder_name == nullptr || y->record().elder_name[0] == '\0';
  EXPECT_NE(x_lost, y_lost);
  XLeaves* loose = x_lost ? x : y;
  // The item that lost its elder hangs on the head, like one that never had any.
  EXPECT_EQ(loose->frame_item, t->head());
  // Another update changes nothing further.
  t->UpdateWorldTransforms(0);
  EXPECT_EQ(x_lost, x->record().elder_name == nullptr || x->record().elder_name[0] == '\0');
  EXPECT_EQ(y_lost, y->record().elder_name == nullptr || y->record().elder_name[0] == '\0');
}

// Many items naming elders: found as one by one, whatever the letter case,
// the first of two alike names, never the item itself; a cycle still breaks.
TEST(TrunkPlacement, ManyEldersAreFoundAsOneByOne) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  constexpr int kChain = 40;
  std::vector<XLeaves*> chain;
  for (int k = 0; k < kChain; ++k) {
    // Names use a small n and elders a capital one, so each link is found only if case is ignored.
    // For k = 0 the elder string is built but not passed.
    const std::string name = "n" + std::to_string(k), elder = "N" + std::to_string(k - 1);
    chain.push_back(SceneFixture::AddItem(t, name.c_str(), k > 0 ? elder.c_str() : nullptr, {1, 0, 0}));
  }
  // A second n5, far off at 100. An item naming N5 must land on the first, at (6, 1, 0), and not
  // at (100, 1, 0).
  SceneFixture::AddItem(t, "n5", nullptr, {100, 0, 0});
  XLeaves* on_first = SceneFixture::AddItem(t, "z", "N5", {0, 1, 0});
  // Names itself in the other case; that must count as having no elder, so the head is its frame.
  XLeaves* self = SceneFixture::AddItem(t, "s", "S", {0, 0, 1});
  XLeaves* x = SceneFixture::AddItem(t, "x", "y", {1, 0, 0});
  XLeaves* y = SceneFixture::AddItem(t, "y", "x", {0, 1, 0});
  t->UpdateWorldTransforms(0);
  // Each link adds 1 along x, so item k of the chain stands at k + 1.
  for (int k = 0; k < kChain; ++k) expect_point(image({0, 0, 0}, chain[k]->world), k + 1, 0, 0);
  expect_point(image({0, 0, 0}, on_first->world), 6, 1, 0);
  EXPECT_EQ(self->frame_item, t->head());
  expect_point(image({0, 0, 0}, self->world), 0, 0, 1);
  const bool x_lost = x->record().elder_name == nullptr || x->record().elder_name[0] == '\0';
  const bool y_lost = y->record().elder_name == nullptr || y->record().elder_name[0] == '\0';
  EXPECT_NE(x_lost, y_lost);
}

// Placing a trunk's items takes time in proportion to them: 100,000 boxes
// in one trunk once took a minute.
TEST(TrunkPlacement, AHundredThousandItemsArePlacedAtOnce) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  constexpr int kItems = 100'000;
  for (int k = 0; k < kItems; ++k) {
    const std::string name = "b" + std::to_string(k), elder = "b" + std::to_string(k - 1);
    // Odd items hang on the even one before them, so half of the items need a lookup by name while
    // chains stay two long.
    SceneFixture::AddItem(t, name.c_str(), k % 2 == 1 ? elder.c_str() : nullptr, {1, 0, 0});
  }
  // Started after the items are built, so only the placing is timed.
  const test_support::CpuStopwatch stopwatch;
  t->UpdateWorldTransforms(0);
  EXPECT_LT(stopwatch.seconds(), 10.0);
  // With the head at 0, item kItems is the last one added, b99999. It is odd, so it stands 1
  // beyond its elder at 1.
  expect_point(image({0, 0, 0}, t->item(kItems)->world), 2, 0, 0);
}

TEST(TrunkPlacement, ItemBoundsFollowWorldPositions) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  SceneFixture::AddItem(t, "a", nullptr, {1, 2, 3});
  t->UpdateWorldTransforms(0);
  BoundingBox box{{-9, -9, -9}, {9, 9, 9}};
  ScenePoint last{0, 0, 0};
  // With restart set, the old box of -9 to 9 is dropped. The head counts too: it makes the result
  // 2 and puts the lower corner at the origin. last receives the position of the last item.
  EXPECT_EQ(t->GetItemBounds(&last, &box, 1), 2);
  expect_point(box.min, 0, 0, 0);
  expect_point(box.max, 1, 2, 3);
  expect_point(last, 1, 2, 3);
  // Without restart the box given is widened.
  box = BoundingBox{{-9, 0, 0}, {0, 0, 0}};
  // last may be null when it is not wanted.
  t->GetItemBounds(nullptr, &box, 0);
  expect_point(box.min, -9, 0, 0);
  expect_point(box.max, 1, 2, 3);
}

// A camera: the view frame turned about z and moved.
void set_camera(ViewProjection* vp, double degrees, ScenePoint eye) {
  SceneMatrix turn, move;
  mat4_rotation(&turn, 'Z', -degrees, 1.0);
  mat4_translation(&move, &eye, -1.0);
  mat4_multiply(&vp->model_to_view, move, turn);
  mat4_rotation(&turn, 'Z', degrees, 1.0);
  mat4_translation(&move, &eye, 1.0);
  mat4_multiply(&vp->view_to_model, turn, move);
}

ScreenPoint screen_of(const ViewProjection* vp, const ScenePoint& world) {
  ScenePoint view;
  proj_model_to_view(vp, &world, &view);
  ScreenPoint out{};
  proj_to_screen(vp, 1, &view, &out);
  return out;
}

TEST(TrunkPlacement, CameraFixedTrunksStayOnScreen) {
  SceneFixture s;
  view_projection_set_screen(&s.host.projection, 200, 200);
  XTrunk* menu = s.NewTrunk("menu", {0, 0, -100});
  menu->head_record().camera_flags = kFunctionCameraFixed;
  XTrunk* child = s.NewTrunk("label", {0, 300, 0});
  child->SetParent(menu);
  XTrunk* plain = s.NewTrunk("plain", {500, 0, 0});

  ScreenPoint seen[2][2];
  ScenePoint plain_world[2];
  const ScenePoint ahead{0, 1000, 0};
  for (int k = 0; k < 2; ++k) {
    // The first round has the camera unturned at the origin, the second turned by 35 degrees and
    // moved. A fixed trunk must look the same in both.
    set_camera(&s.host.projection, k == 0 ? 0 : 35, k == 0 ? ScenePoint{0, 0, 0} : ScenePoint{300, -200, 50});
    s.root->UpdateWorldTransforms(1);
    // Run in each round after the world update, as the camera has changed since the last one.
    s.root->UpdateCameraFixedTransforms(1);
    EXPECT_EQ(menu->camera_pass, 1);
    // The label has no camera flag of its own; it takes part because its parent does.
    EXPECT_EQ(child->camera_pass, 1);
    EXPECT_EQ(plain->camera_pass, 0);
    ScenePoint view;
    const ScenePoint world = image(ahead, menu->head()->world);
    proj_model_to_view(&s.host.projection, &world, &view);
    // (x, y, depth): 1000 ahead of the eye and 100 below it.
    EXPECT_NEAR(view.x, 0, 1e-6);
    EXPECT_NEAR(view.y, -100, 1e-6);
    EXPECT_NEAR(view.z, 1000, 1e-6);
    seen[k][0] = screen_of(&s.host.projection, image(ahead, menu->head()->world));
    // The label sits 300 further ahead than the menu, so its point is at depth 1300 instead of
    // 1000.
    seen[k][1] = screen_of(&s.host.projection, image(ahead, child->head()->world));
    plain_world[k] = image({0, 0, 0}, plain->head()->world);
  }
  // Equal up to the truncation of nearly equal reals to pixels.
  for (int j = 0; j < 2; ++j) {
    EXPECT_NEAR(seen[0][j].x, seen[1][j].x, 1);
    EXPECT_NEAR(seen[0][j].y, seen[1][j].y, 1);
  }
  // The point ahead of the camera lies below the screen centre.
  EXPECT_NEAR(seen[0][0].x, 100, 1);
  // Screen y grows downwards: 100 below the eye at depth 1000 comes to 10 pixels under the centre
  // at 100. The label's point, at depth 1300, is only about 8 pixels under it, hence the smaller y
  // expected next.
  EXPECT_NEAR(seen[0][0].y, 110, 1);
  EXPECT_GT(seen[0][0].y, seen[0][1].y);
  // Trunks not fixed to the camera keep their world place.
  expect_point(plain_world[1], 500, 0, 0);
}

}  // namespace
