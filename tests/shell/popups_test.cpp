// The popup menus of the 3D window: which menu opens when, what the pick
// names, how the picked trunk looks while the menu is open, and what the
// move menu's choice does.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/window/window.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/command_ids.h"
#include "shell/main_view.h"
#include "shell/tool_window_slots.h"
#include "tests/shell/tool_window_doubles.h"
#include "tests/shell/two_boxes.h"
#include "xview/core/xview.h"

namespace {

using shell_test::TwoBoxes;
namespace wm = platform::wm;

// Sends real mouse messages to the main window instead of calling handlers, so a test covers the
// whole way from message to menu. The point is already packed as the message parameter, which is
// how point_over supplies it.
class Popups : public TwoBoxes {
 protected:
  void press_right(platform::LParam point) { platform::send_message(xview().main_window, wm::right_button_down, 0, point); }
  void release_left(platform::LParam point) { platform::send_message(xview().main_window, wm::left_button_up, 0, point); }
};

TEST_F(Popups, ARightPressOpensTheObjectMenuOnlyInNavigateMode) {
  // Neither press has a scripted answer, because no menu may open in modes 2 and 3.
  xview().mouse_mode = 2;
  press_right(point_over(1));
  EXPECT_TRUE(popups.shown.empty());
  xview().mouse_mode = 3;
  press_right(point_over(1));
  EXPECT_TRUE(popups.shown.empty());

  xview().mouse_mode = 1;
  // The answer has to be queued before the press: the menu opens and closes inside send_message,
  // and the checks below run after it has returned.
  popups.answer(0);
  press_right(point_over(1));
  ASSERT_EQ(popups.shown.size(), 1u);
  EXPECT_EQ(popups.shown[0].title, "トランクの追加や削除");
  EXPECT_EQ(view().popup_pick.trunk_index, 1);
  EXPECT_EQ(view().popup_pick.item_index, 1);
  // Which face lies under the point is left open. An index from 0 up means a face was hit, while a
  // miss gives -1, as the next test shows.
  EXPECT_GE(view().popup_pick.face_index, 0);
}

TEST_F(Popups, OverEmptySpaceTheRootIsPickedAndTintedWhileTheMenuIsOpen) {
  XTrunk* root = xview().GetTrunk(0);
  const double own = root->head_record().colour.trans;
  // A start value that is no real transparency, so the 0.7 check below fails if the menu never ran
  // the callback.
  double while_open = -1;
  // The tint can be seen only from inside the menu. By the time press_right returns, the root has
  // its own value back.
  popups.while_open = [&] { while_open = xview().GetTrunk(0)->head_record().colour.trans; };
  popups.answer(0);
  press_right(point_over(0));
  EXPECT_EQ(view().popup_pick.trunk, root);
  EXPECT_EQ(view().popup_pick.trunk_index, 0);
  EXPECT_EQ(view().popup_pick.item_index, -1);
  EXPECT_EQ(view().popup_pick.face_index, -1);
  EXPECT_DOUBLE_EQ(while_open, 0.7);
  EXPECT_DOUBLE_EQ(root->head_record().colour.trans, own);
}

TEST_F(Popups, TheChosenCommandActsOnThePick) {
  popups.answer(cmd::kSelectPicked);
  press_right(point_over(2));
  // The pick's trunk and item numbers become the first two selection entries, so box 2 gives 2 and
  // 1.
  EXPECT_EQ(xview().selection[0], 2);
  EXPECT_EQ(xview().selection[1], 1);
  // Over empty space the root is what gets selected.
  popups.answer(cmd::kSelectPicked);
  press_right(point_over(0));
  EXPECT_EQ(xview().selection[0], 0);
}

// The image commands pick again at the right-click point, as the message
// carried it.
TEST_F(Popups, ImageCommandsActOnTheFaceUnderTheRightClick) {
  constexpr const char* kTile = "K:\\tile.png";
  std::snprintf(xview().drop_image_file, sizeof xview().drop_image_file, "%s", kTile);
  const platform::LParam over = point_over(1);
  // A reference to the live record, so paste_count below shows the state after each command
  // without fetching the item again.
  const COBJECTA& box = xview().GetTrunk(1)->item(1)->record();
  popups.answer(cmd::kPasteFaceImage);
  press_right(over);
  ASSERT_EQ(box.paste_count, 1);
  const XLeaf* face = xview().GetTrunk(1)->item(1)->face(view().popup_pick.face_index);
  EXPECT_STREQ(xview().StringAt(face->paste_string_index()), kTile);

  // Emptied first, so the name can come back only if the take command reads it from the face
  // pasted above.
  xview().drop_image_file[0] = '\0';
  popups.answer(cmd::kTakeFaceImage);
  press_right(over);
  EXPECT_STREQ(xview().drop_image_file, kTile);

  popups.answer(cmd::kDeleteFaceImage);
  press_right(over);
  EXPECT_EQ(box.paste_count, 0);
}

class MovePopup : public Popups {
 protected:
  void SetUp() override {
    Popups::SetUp();
    // A failed ASSERT in the base SetUp ends just that function. Without this check arm would go
    // on with a view or trunk that may not exist.
    if (!HasFatalFailure()) arm();
  }
  // Moving trunk 1 in the plane.
  void arm() {
    XView& v = xview();
    // These values are the ones the cases below alter: mode 1 navigates, kind 3 moves items, tool
    // 1 moves along x and tool 8 rotates.
    v.mouse_mode = 2;
    v.move_target_kind = 2;
    v.edit_tool = 3;
    v.SelectTrunk(1, 1, 0);
    int* fix = v.GetTrunk(1)->head_record().fix_flags;
    fix[0] = fix[1] = fix[2] = 0;
  }
};

TEST_F(MovePopup, ALeftReleaseWhileMovingATrunkInThePlaneOffersEndingOrPutting) {
  popups.answer(cmd::kMoveDone);
  release_left(point_over(1));
  ASSERT_EQ(popups.shown.size(), 1u);
  const auto items = popups.shown[0].entries;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, cmd::kMoveDone);
  EXPECT_EQ(items[0].text, "移動おわり");
  EXPECT_EQ(items[1].id, cmd::kPutOnFace);
  EXPECT_EQ(items[1].text, "ここに乗せる");
}

TEST_F(MovePopup, NoMenuUnlessEveryConditionHolds) {
  // Each entry breaks one condition of the state that arm sets up. The lambdas capture nothing, so
  // they convert to plain function pointers.
  const struct {
    const char* what;
    void (*change)(XView&);
  } cases[] = {
      {"navigate mode", [](XView& v) { v.mouse_mode = 1; }},
      {"no trunk selected", [](XView& v) { v.SelectTrunk(-1, -1, -1); }},
      {"the root selected", [](XView& v) { v.SelectTrunk(0, -1, -1); }},
      {"moving items", [](XView& v) { v.move_target_kind = 3; }},
      {"moving along x", [](XView& v) { v.edit_tool = 1; }},
      {"rotating", [](XView& v) { v.edit_tool = 8; }},
      {"a fixed trunk", [](XView& v) {
         int* fix = v.GetTrunk(1)->head_record().fix_flags;
         fix[0] = fix[1] = fix[2] = 1;
       }},
  };
  const platform::LParam over = point_over(1);
  for (const auto& c : cases) {
    // Undoes the previous case. Otherwise every case after the first would still be in navigate
    // mode and would pass for that reason alone.
    arm();
    c.change(xview());
    release_left(over);
    EXPECT_TRUE(popups.shown.empty()) << c.what;
  }
  // A reference trunk is moved like a trunk.
  arm();
  xview().move_target_kind = 1;
  popups.answer(0);
  release_left(over);
  EXPECT_EQ(popups.shown.size(), 1u);
}

// Both choices are live (the scripted menu refuses greyed items, as the
// real one does); only putting moves the trunk and tells the tool windows.
TEST_F(MovePopup, EndingLeavesTheTrunkWherePuttingPlacesItOnTheFaceUnderTheMouse) {
  // Must come before Show, so that the tree slot is filled with a recording window instead of the
  // real one.
  shell_test::ToolWindowMakers makers{kSlotTree};
  view().tool_windows().Show(kSlotTree, 1);
  shell_test::RecordingToolWindow* tree = shell_test::recording_window(view(), kSlotTree);
  ASSERT_NE(tree, nullptr);
  XTrunk* left = xview().GetTrunk(1);
  // Points into the trunk's record and so follows every move, while before is a copy that keeps
  // the starting place.
  const double* place = left->head_record().position;
  const std::vector<double> before(place, place + 3);
  // The last mouse point is over the top of the other box.
  const platform::LParam over_right = point_over(2);
  xview().current_point = over_right;
  // Drops the messages that opening the window caused, so the counts below come from the two
  // releases.
  tree->seen.clear();

  popups.answer(cmd::kMoveDone);
  release_left(over_right);
  ASSERT_EQ(popups.shown.size(), 1u);
  EXPECT_EQ(std::vector<double>(place, place + 3), before);
  // The release itself refreshes the tree; the standard broadcast rebuilds it.
  const auto rebuilds = [tree] {
    return std::count_if(tree->seen.begin(), tree->seen.end(), [](const shell_test::SeenMessage& m) {
      return m.message == JCOM_REFRESH_TREE && m.l == 2;
    });
  };
  EXPECT_EQ(rebuilds(), 0);

  popups.answer(cmd::kPutOnFace);
  release_left(over_right);
  EXPECT_EQ(popups.shown.size(), 2u);
  EXPECT_NE(std::vector<double>(place, place + 3), before);
  EXPECT_EQ(rebuilds(), 1);
  view().tool_windows().Show(kSlotTree, 0);
}

}  // namespace
