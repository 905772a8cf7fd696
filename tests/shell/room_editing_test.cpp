// The sample room in the real program: the table is picked with a double
// click, named by its model line in the status bar, dragged in edit mode
// and deleted with the Delete key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"
#include "xview/input/input_point.h"
#include "xview/input/key_codes.h"

namespace {

namespace wm = platform::wm;

class RoomEditing : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(start({sample("room.fig")}), 1);
    table = named("table");
    ASSERT_NE(table, nullptr);
  }
  XTrunk* named(const std::string& name) const {
    for (int i = 1; i < xview().trunk_count; ++i) {
      XTrunk* trunk = xview().GetTrunk(i);
      if (trunk != nullptr && trunk->head_record().name != nullptr && name == trunk->head_record().name.get()) return trunk;
    }
    return nullptr;
  }
  // A window point where the table's box shows in front of everything.
  platform::LParam point_over_table() {
    const platform::WindowRect r = platform::window_rect(xview().main_window);
    for (int y = 2; y < r.height; y += 4)
      for (int x = 2; x < r.width; x += 4) {
        int t = -1, i = -1, f = -1;
        ScenePoint hit{};
        xview().PickAt(pick_point_of(platform::pack_point(x, y)), &t, &i, &f, 1, 0, &hit);
        if (t == table->number && i == 1 && f >= 0) return platform::pack_point(x, y);
      }
    ADD_FAILURE() << "the table is nowhere to be picked";
    return 0;
  }
  void send(platform::Message message, platform::LParam point) {
    platform::send_message(xview().main_window, message, 0, point);
  }
  XTrunk* table = nullptr;
};

TEST_F(RoomEditing, DoubleClickSelectsTheTableThenADragMovesItAndDeleteRemovesIt) {
  const platform::LParam point = point_over_table();
  send(wm::left_button_down, point);
  send(wm::left_button_up, point);
  send(wm::left_button_double_click, point);
  EXPECT_EQ(xview().selection[0], table->number);
  EXPECT_EQ(xview().selection[1], 1);
  // The table's box is line 4 of the file.
  EXPECT_NE(frame().status_text().find(" [\x8d\x73=4]"), std::string::npos) << frame().status_text();

  ASSERT_TRUE(frame().commands().Run(cmd::kMoveTrunk));
  ASSERT_TRUE(frame().commands().Run(cmd::kToolPlane));
  const double before[2] = {table->head_record().position[0], table->head_record().position[1]};
  const int x = platform::point_x(point), y = platform::point_y(point);
  send(wm::left_button_down, point);
  for (int step = 1; step <= 4; ++step) send(wm::mouse_move, platform::pack_point(x + 10 * step, y));
  popups.answer(0);  // the release offers to put the table on a face: dismissed
  send(wm::left_button_up, platform::pack_point(x + 40, y));
  const double moved = std::abs(table->head_record().position[0] - before[0]) +
                       std::abs(table->head_record().position[1] - before[1]);
  EXPECT_GT(moved, 10) << "the drag moves the table in the floor plane";
  EXPECT_EQ(xview().selection[0], table->number);
  EXPECT_GT(table->modified, 0);

  const int trunks = xview().trunk_count;
  platform::send_message(frame().window(), wm::key_down, kVkDelete, 0);
  EXPECT_EQ(named("table"), nullptr);
  EXPECT_EQ(xview().trunk_count, trunks - 1);
  EXPECT_EQ(xview().selection[0], -1);
}

}  // namespace
