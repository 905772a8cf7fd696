// The mouse in edit mode and the Alt tools: selecting and dragging a
// trunk, refusing a locked one, clearing on empty space, the one-shot edit
// and the hide tool under the cursor.
#include <gtest/gtest.h>

#include "platform/input_state.h"
#include "platform/window/messages.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/scripted_prompter.h"
#include "tests/xview/select/select_fixture.h"
#include "xview/select/pick_point.h"

namespace {

// Presses, moves and releases the left button at points computed from world positions, then checks
// selection, trunk position and drag state. The fixture puts a small box in front of a large one
// and selects a trunk-moving tool, which also puts the view in edit mode. A press picks the trunk
// and starts the drag, a move shifts it, and the release ends the drag and notifies the owner.
// Each step relies on the state left by the one before.
class EditMouseTest : public xview_test::SelectFixture {
 protected:
  EditMouseTest() {
    front = box_trunk({0, -600, 400}, 200);
    back = box_trunk({0, 600, 400}, 1200);
    platform::send_message(view.main_window, 0x5744);  // the trunk moves in the plane
  }
  ~EditMouseTest() override { platform::release_all_keys(); }
  platform::LParam at(const ScenePoint& world) {
    const std::int64_t s = screen_of(world);
    return platform::pack_point(pick_point_x(s), pick_point_y(s));
  }
  test_support::ScriptedPrompter prompts;
  int front = 0, back = 0;
};

TEST_F(EditMouseTest, APressSelectsTheTrunkAndADragMovesIt) {
  ASSERT_EQ(view.mouse_mode, 2);
  // The front box is centred at y = -600 with size 200, so this point lies on its near face: -600
  // - 100 = -700.
  const platform::LParam p = at({0, -700, 400});
  view.OnLButtonDown(p);
  EXPECT_EQ(view.selection[0], front);
  EXPECT_EQ(view.drag_state, 1);
  const double x = view.GetTrunk(front)->head_record().position[0];
  EXPECT_EQ(view.press_placement[0], x);
  // x sits in the low half of the packed point, so adding 30 moves the mouse 30 pixels sideways.
  view.OnMouseMove(p + 30);
  EXPECT_NE(view.GetTrunk(front)->head_record().position[0], x);
  EXPECT_EQ(view.GetTrunk(front)->modified, 1);
  owner.received.clear();
  view.OnLButtonUp(p + 30);
  // drag_state is 1 during a drag and 2 when none is running.
  EXPECT_EQ(view.drag_state, 2);
  EXPECT_EQ(owner.with(JCOM_REFRESH_ATTR).size(), 1u);
  EXPECT_EQ(owner.with(JCOM_REFRESH_TREE).size(), 1u);
  EXPECT_EQ(view.mouse_mode, 2);
}

TEST_F(EditMouseTest, AOneShotEditReturnsToNavigateOnRelease) {
  view.one_shot_edit_kind = 1;
  const platform::LParam p = at({0, -700, 400});
  view.OnLButtonDown(p);
  view.OnLButtonUp(p);
  EXPECT_EQ(view.mouse_mode, 1);
  EXPECT_EQ(view.one_shot_edit_kind, -1);
}

TEST_F(EditMouseTest, EmptySpaceClearsTheSelection) {
  view.SelectTrunk(front, 1, 0);
  view.OnLButtonDown(platform::pack_point(320, 5));
  EXPECT_EQ(view.selection[0], -1);
}

TEST_F(EditMouseTest, LockedTrunksAreRefusedWithTheHoldersMessage) {
  view.GetTrunk(front)->lock_holder = "#read_only";
  prompts.expect("\x88\xda\x93\xae\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1",
                 "\x93\xc7\x82\xdd\x8e\xe6\x82\xe8\x90\xea\x97\x70\x82\xc5\x82\xb7\x81\x42", platform::kIdOk);
  // With another trunk selected first, the -1 below shows that a refused press also clears the old
  // selection.
  view.SelectTrunk(back, 1, 0);
  const platform::LParam p = at({0, -700, 400});
  view.OnLButtonDown(p);
  EXPECT_EQ(view.selection[0], -1);
  EXPECT_EQ(view.drag_state, 2);
  const double x = view.GetTrunk(front)->head_record().position[0];
  view.OnMouseMove(p + 30);
  EXPECT_EQ(view.GetTrunk(front)->head_record().position[0], x);

  view.GetTrunk(front)->lock_holder = "tanaka";
  prompts.expect("\x88\xda\x93\xae\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1", "tanaka\r\n\x82\xaa\x83\x8d\x83\x62\x83\x4e",
                 platform::kIdOk);
  view.OnLButtonDown(p);
  EXPECT_EQ(view.selection[0], -1);
}

TEST_F(EditMouseTest, AltPressWithTheTreeToolHidesTheTrunkUnderTheCursorAndStartsNoDrag) {
  view.mouse_mode = 1;
  view.current_tool = 0x5762;
  platform::set_key_down(platform::kVkMenu, true);
  const ScenePoint eye = view.projection->eye;
  view.OnLButtonDown(at({0, -700, 400}));
  EXPECT_EQ(view.GetTrunk(front)->display, 0);
  EXPECT_EQ(view.GetTrunk(back)->display, 1);
  EXPECT_EQ(view.drag_state, 2);
  view.OnMouseMove(at({0, -700, 400}) + 20);
  // In mouse mode 1 a running drag would turn the camera, so an unchanged eye shows that none
  // began.
  EXPECT_EQ(view.projection->eye.x, eye.x);
}

}  // namespace
