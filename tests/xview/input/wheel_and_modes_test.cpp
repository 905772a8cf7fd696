// The wheel with shadows on, the mode commands through the dispatcher, the
// edit tools and the mode cursor.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input_state.h"
#include "platform/session/cursors.h"
#include "platform/window/messages.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

// Checks, mostly from tables of cases, how wheel input and window commands change the view's
// modes, and which cursor follows. Mode and tool commands go through the main window as messages,
// so the dispatcher is tested along with the setters. mouse_mode is the first choice: 1 navigates,
// 2 edits, 3 centres. navigation_mode, or edit_tool with move_target_kind, then gives the detail.
// Table rows run on one view, so each sets the fields it depends on.
class WheelAndModesTest : public ::testing::Test {
 protected:
  WheelAndModesTest() : view(owner.handle(), nullptr) {
    view.LayoutWindows(0, 640, 480);
    view.SetCamera({0, -1000, 0}, {0, 0, 0}, 55, 0);
  }
  ~WheelAndModesTest() override { platform::release_all_keys(); }
  // Sets both keys every time, so a modifier held for one row cannot leak into the next.
  void hold(bool shift, bool ctrl) {
    platform::set_key_down(platform::kVkShift, shift);
    platform::set_key_down(platform::kVkControl, ctrl);
  }
  void command(platform::Message code) { platform::send_message(view.main_window, code); }
  // Must be declared before the view, whose constructor takes its handle; it is then also
  // destroyed after the view.
  OwnerWindow owner;
  XView view;
};

TEST_F(WheelAndModesTest, ShadowWheelStepsTimeDayAndNorthAndRefreshesTheLight) {
  view.shadow.on = 1;
  const struct {
    bool shift, ctrl;
    double time;
    int day;
    double north;
    int delta;
    // Minutes drop to a full ten and then step by ten: 34 gives 30 + 10 = 40 upwards and 30 - 10 =
    // 20 downwards. They wrap within the hour, so 0:05 goes back to 0:50.
    double time_after;
    // Days count from 0 to 364 and wrap at both ends.
    int day_after;
    // North steps by 10 and wraps only beyond 360: 355 + 10 = 365 becomes 5, while 350 + 10 stays
    // 360. Below 0 it comes round, so 0 - 10 is 350.
    double north_after;
  } cases[] = {
      {true, false, 5 / 60.0, 10, 0, -120, 50 / 60.0, 10, 0},   // minutes wrap, the hour stays 0
      {true, false, 23 + 55 / 60.0, 10, 0, 120, 23, 10, 0},     // the hour stays 23
      {true, false, 12 + 34 / 60.0, 10, 0, 120, 12 + 40 / 60.0, 10, 0},
      {true, false, 12 + 34 / 60.0, 10, 0, -1, 12 + 20 / 60.0, 10, 0},
      {false, true, 12, 364, 0, 120, 12, 0, 0},
      {false, true, 12, 0, 0, -120, 12, 364, 0},
      {true, true, 12, 5, 355, 120, 12, 5, 5},
      {true, true, 12, 5, 350, 120, 12, 5, 360},  // exactly 360 stays
      {true, true, 12, 5, 0, -120, 12, 5, 350},
  };
  for (const auto& c : cases) {
    hold(c.shift, c.ctrl);
    view.shadow.time_of_day = c.time;
    view.shadow.day = c.day;
    view.shadow.north = c.north;
    // Emptied for every row, so the count of one below belongs to this wheel step alone.
    owner.received.clear();
    EXPECT_EQ(view.OnMouseWheel(0, c.delta, 0), 0);
    EXPECT_NEAR(view.shadow.time_of_day, c.time_after, 1e-9) << c.time << " " << c.delta;
    EXPECT_EQ(view.shadow.day, c.day_after);
    EXPECT_DOUBLE_EQ(view.shadow.north, c.north_after);
    EXPECT_EQ(owner.with(JCOM_REFRESH_LIGHT).size(), 1u);
  }
  // Without a modifier the wheel dollies even with shadows on.
  hold(false, false);
  view.OnMouseWheel(0, 120, 0);
  EXPECT_NEAR(view.projection->eye.y, -900, 1e-9);
  // A zero delta is ignored.
  hold(true, false);
  owner.received.clear();
  view.OnMouseWheel(0, 0, 0);
  EXPECT_TRUE(owner.with(JCOM_REFRESH_LIGHT).empty());
}

TEST_F(WheelAndModesTest, ModeCommandsSetMouseAndNavigationModes) {
  // A target left over from editing, which switching to a navigation mode must clear.
  view.move_target_kind = 3;
  command(JCOM_VIEW_WALK);
  EXPECT_EQ(view.mouse_mode, 1);
  EXPECT_EQ(view.navigation_mode, 2);
  EXPECT_EQ(view.move_target_kind, 0);
  command(JCOM_VIEW_HEAD);
  EXPECT_EQ(view.navigation_mode, 3);
  command(JCOM_VIEW_CENTER);
  EXPECT_EQ(view.mouse_mode, 3);
  EXPECT_EQ(view.navigation_mode, 3);
  // The centre command toggles. Leaving it goes to around, mode 1, and not back to the head mode
  // that was active before.
  command(JCOM_VIEW_CENTER);
  EXPECT_EQ(view.mouse_mode, 1);
  EXPECT_EQ(view.navigation_mode, 1);
  // Around is already the current mode, so head is chosen first to make the next command change
  // something.
  command(JCOM_VIEW_HEAD);
  command(JCOM_VIEW_AROUND);
  EXPECT_EQ(view.navigation_mode, 1);
}

TEST_F(WheelAndModesTest, EditToolCommandsSetToolAndTargetAndCombineTrunkRotations) {
  // Tools are bit sets: 1, 2 and 4 move, while 8, 16 and 32 rotate about x, y and z. Pairs add up,
  // so 3 is 1 + 2 and 40 is 8 + 32. Target 2 is the trunk and 3 the item.
  const struct {
    platform::Message code;
    int tool, target;
  } tools[] = {{0x5741, 1, 2}, {0x5742, 2, 2}, {0x5743, 4, 2}, {0x5744, 3, 2}, {0x5749, 16, 2},
               {0x574B, 24, 2}, {0x574C, 40, 2}, {0x574D, 48, 2}, {0x5751, 1, 3}, {0x5752, 2, 3},
               {0x5753, 4, 3}, {0x5754, 3, 3}, {0x5758, 8, 3}, {0x5759, 16, 3}, {0x575A, 32, 3},
               {0x575B, 24, 3}, {0x575C, 40, 3}, {0x575D, 48, 3}};
  for (const auto& t : tools) {
    view.mouse_mode = 1;
    command(t.code);
    EXPECT_EQ(view.mouse_mode, 2) << std::hex << t.code;
    EXPECT_EQ(view.edit_tool, t.tool) << std::hex << t.code;
    EXPECT_EQ(view.move_target_kind, t.target) << std::hex << t.code;
  }
  // For trunks, 0x5748 (x, 8) and 0x574A (z, 32) depend on the tool before them, so the table
  // above leaves them out. One after the other gives 8 + 32 = 40 in either order; after any other
  // tool tried here the new one replaces it.
  const struct {
    platform::Message before, after;
    int tool;
  } pairs[] = {{0x574A, 0x5748, 40}, {0x5748, 0x574A, 40}, {0x5749, 0x5748, 8}, {0x5741, 0x574A, 32},
               {0x575A, 0x5758, 8}};  // items never combine
  for (const auto& p : pairs) {
    command(p.before);
    command(p.after);
    EXPECT_EQ(view.edit_tool, p.tool) << std::hex << p.before << " " << p.after;
  }
  // Codes between the tools are not tools.
  view.mouse_mode = 1;
  EXPECT_EQ(view.SetEditTool(0x5745), 0);
  EXPECT_EQ(view.mouse_mode, 1);
}

TEST_F(WheelAndModesTest, CursorFollowsTheModes) {
  // Hover kinds are tried in navigation mode. Combined rotations such as 24 have no cursor of
  // their own and show the arrow, as do target 4 and mouse mode 0.
  const struct {
    int mouse, navigation, tool, target, hover;
    const char* cursor;
    platform::CursorShape shape;
  } cases[] = {
      {3, 1, 3, 0, 0, "CURSOR_CENTER", platform::CursorShape::cross},
      {1, 1, 3, 0, 0, "CURSOR_AROUND", platform::CursorShape::orbit},
      {1, 2, 3, 0, 0, "CURSOR_WALK", platform::CursorShape::walk},
      {1, 3, 3, 0, 0, "CURSOR_HEAD", platform::CursorShape::turn_head},
      {1, 1, 3, 0, 1, "CURSOR_FINGER_ONE", platform::CursorShape::action_one},
      {1, 1, 3, 0, 4, "CURSOR_FINGER_MOVE", platform::CursorShape::action_link},
      {1, 1, 3, 0, 7, "arrow", platform::CursorShape::arrow},
      {2, 1, 3, 1, 0, "CURSOR_MOVE_TRUNK", platform::CursorShape::size_all},
      {2, 1, 3, 3, 0, "CURSOR_MOVE_LEAVES", platform::CursorShape::size_all},
      {2, 1, 4, 2, 0, "CURSOR_MOVE_UPDOWN_TRUNK", platform::CursorShape::up_down},
      {2, 1, 8, 3, 0, "CURSOR_ROTATE_X_LEAVES", platform::CursorShape::rotate},
      {2, 1, 16, 2, 0, "CURSOR_ROTATE_Y_TRUNK", platform::CursorShape::rotate},
      {2, 1, 32, 3, 0, "CURSOR_ROTATE_Z_LEAVES", platform::CursorShape::rotate},
      {2, 1, 24, 2, 0, "arrow", platform::CursorShape::arrow},
      {2, 1, 3, 4, 0, "arrow", platform::CursorShape::arrow},
      {0, 1, 3, 0, 0, "arrow", platform::CursorShape::arrow},
  };
  for (const auto& c : cases) {
    view.mouse_mode = c.mouse;
    view.navigation_mode = c.navigation;
    view.edit_tool = c.tool;
    view.move_target_kind = c.target;
    view.cursor_kind = c.hover;
    view.UpdateModeCursor();
    EXPECT_STREQ(view.mode_cursor, c.cursor) << c.mouse << " " << c.tool << " " << c.target;
    EXPECT_EQ(platform::current_cursor(), c.shape) << c.cursor;
  }
  // Hit actions switched off show the arrow over an action item.
  view.mouse_mode = 1;
  view.cursor_kind = 1;
  view.actions_off = 1;
  view.UpdateModeCursor();
  EXPECT_STREQ(view.mode_cursor, "arrow");
  // With Shift held the key-down's cursor stays.
  view.cursor_kind = 0;
  // The modes now call for CURSOR_AROUND, so a cursor still at CURSOR_WALK proves that the update
  // left it alone.
  view.SetModeCursor("CURSOR_WALK");
  platform::set_key_down(platform::kVkShift, true);
  view.UpdateModeCursor();
  EXPECT_STREQ(view.mode_cursor, "CURSOR_WALK");
}

}  // namespace
