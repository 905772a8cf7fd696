// Drag steps: the tool the locks leave, Shift for up and down, and turning
// a pasted image.
#include <gtest/gtest.h>

#include <string>

#include "platform/input_state.h"
#include "scene/faces/xleaf.h"
#include "scene/leaves/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/trunk/xtrunk.h"
#include "tests/xview/select/select_fixture.h"

namespace {

using xview_test::SelectFixture;

class DragTest : public SelectFixture {
 protected:
  DragTest() {
    index = box_trunk({0, 0, 400}, 400);
    view.SelectTrunk(index, 1, 0);
    view.move_target_kind = 2;
  }
  ~DragTest() override { platform::release_all_keys(); }
  XTrunk& trunk() { return *view.GetTrunk(index); }
  COBJECTA& head() { return trunk().head_record(); }
  int drag(int dx, int dy) {
    const std::int64_t from = screen_of({0, -200, 400});
    view.SetEditReferenceAt(from);
    const int x = static_cast<int>(from & 0xFFFFFFFF), y = static_cast<int>(from >> 32);
    return view.DragSelected(&trunk(), from, at(x + dx, y + dy));
  }
  int index = 0;
};

TEST_F(DragTest, AHeadLockedButForZTurnsAboutZWhateverTheTool) {
  for (int k : {0, 1, 2, 3, 4}) head().fix_flags[k] = 1;
  for (int tool : {1, 3, 8, 48}) {
    view.edit_tool = tool;
    const double before = head().rotation[2];
    EXPECT_EQ(drag(15, 7), 1);
    EXPECT_DOUBLE_EQ(head().rotation[2] - before, 15) << tool;
    EXPECT_DOUBLE_EQ(head().rotation[0], 0);
    EXPECT_DOUBLE_EQ(head().position[0], 0);
  }
}

TEST_F(DragTest, ShiftMakesEveryMoveVertical) {
  platform::set_key_down(platform::kVkShift, true);
  for (int tool : {1, 2, 3}) {
    view.edit_tool = tool;
    const double x = head().position[0], y = head().position[1], z = head().position[2];
    drag(25, -30);
    EXPECT_DOUBLE_EQ(head().position[0], x) << tool;
    EXPECT_DOUBLE_EQ(head().position[1], y);
    EXPECT_GT(head().position[2], z + 1);  // the mouse went up
  }
}

TEST_F(DragTest, PlaneMovesFollowTheMouseInTheGroundPlane) {
  view.edit_tool = 3;
  drag(40, 0);
  EXPECT_GT(head().position[0], 1);
  EXPECT_NEAR(head().position[2], 0, 1e-9);
  view.edit_tool = 8;
  drag(0, 12);
  EXPECT_DOUBLE_EQ(head().rotation[0], 12);
}

TEST_F(DragTest, DraggingAnImageTurnsItByTheLongerStepAndWrapsTheAngle) {
  XLeaves& item = *trunk().item(1);
  const int face = 2;
  const int number = item.face(face)->face_number;
  const auto paste = [&](double angle) {
    const std::string n = std::to_string(number);
    item.record().ParsePasteList(("A;" + n + "-" + n + ";photo.png;;;;;;0;0;" + std::to_string(angle) + ";;;|").c_str());
  };
  view.move_target_kind = 4;
  view.edit_tool = 32;
  view.selection[2] = face;
  const struct {
    double start;
    int dx, dy;
    double angle;
  } cases[] = {{0, 30, -10, 30}, {350, 20, 0, 10}, {0, 5, -25, 335}};
  for (const auto& c : cases) {
    paste(c.start);
    const std::int64_t from = at(300, 200);
    EXPECT_EQ(view.DragSelected(&trunk(), from, at(300 + c.dx, 200 + c.dy)), 1);
    ASSERT_EQ(item.record().paste_count, 1);
    EXPECT_DOUBLE_EQ(item.record().paste_items[0].numbers[4], c.angle) << c.start << " " << c.dx;
  }
  // A face without an image entry changes nothing.
  view.selection[2] = face + 1;
  EXPECT_EQ(view.DragSelected(&trunk(), at(300, 200), at(330, 200)), 0);
}

}  // namespace
