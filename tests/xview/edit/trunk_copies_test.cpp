// Trunks to the clipboard as model text, deletions by index with their
// copy and notification, the shadow switch of a subtree, and the view
// commands that reach them as messages.
#include <gtest/gtest.h>

#include <string>

#include "platform/input_state.h"
#include "scene/bridge/sub_modelar.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/edit/face_image_fixture.h"

namespace {

// Drives the view's copy, delete and shadow calls on the fixture's trunks t, u and v, first
// directly and then as window messages. A copy or a deletion by index leaves model text on the
// clipboard, which the tests compare with block_of or read back through paste_back. Deletions by
// index are also checked by the text of the owner's last notification. Trunk numbers and pointers
// may go stale after a deletion, so expected texts and names are taken beforehand.
class TrunkCopiesTest : public xview_test::FaceImageFixture {
 protected:
  COBJECTA& head(int k) { return view.GetTrunk(k)->head_record(); }
  // Gives every axis its own non-zero value, positions 100, 200, 300 and rotations 10, 20, 30, so
  // that a cleared or swapped axis shows up in the comparison.
  void place(int k) {
    for (int axis = 0; axis < 3; ++axis) {
      head(k).position[axis] = 100.0 * (axis + 1);
      head(k).rotation[axis] = 10.0 * (axis + 1);
    }
  }
  std::string block_of(XTrunk* trunk, int with_children) {
    std::string text;
    view.WriteTrunkTreeText(trunk, &text, with_children, 0);
    return text;
  }
  // Reads the clipboard's model text back; the trunk it made.
  XTrunk* paste_back() {
    // New trunks are added at the end of the table, so the old count is the number of the first
    // pasted trunk; an unchanged count means nothing was pasted and gives nullptr.
    const int before = view.trunk_count;
    view.PasteModelText();
    return view.trunk_count > before ? view.GetTrunk(before) : nullptr;
  }
};

TEST_F(TrunkCopiesTest, ACopyWithoutShiftStandsAtTheOriginWithAbsolutePaths) {
  place(t);
  // Relative paths are switched on so that the full path in the text proves the copy ignores the
  // mode; the mode must be 1 again afterwards.
  view.relative_path_mode = 1;
  view.CopyTrunkByIndex(t);
  const std::string text = clipboard_text();
  EXPECT_NE(text.find("K:\\a.png"), std::string::npos);
  EXPECT_EQ(view.relative_path_mode, 1);
  // The trunk keeps its placement; its copy has none.
  EXPECT_DOUBLE_EQ(head(t).position[1], 200);
  EXPECT_DOUBLE_EQ(head(t).rotation[2], 30);
  XTrunk* copy = paste_back();
  ASSERT_NE(copy, nullptr);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_DOUBLE_EQ(copy->head_record().position[axis], 0);
    EXPECT_DOUBLE_EQ(copy->head_record().rotation[axis], 0);
  }
  EXPECT_EQ(copy->item_count(), view.GetTrunk(t)->item_count());
}

TEST_F(TrunkCopiesTest, ACopyWithShiftKeepsThePlacementAndPastesBackToTheSameLines) {
  place(t);
  view.GetTrunk(u)->SetParent(view.GetTrunk(t));
  // Shift has to be down while the copy runs, since that is what keeps the placement. It is
  // released before pasting so the paste runs without it.
  platform::set_key_down(platform::kVkShift, true);
  view.CopyTrunkTreeByIndex(t);
  platform::release_all_keys();
  const std::string text = clipboard_text();
  XTrunk* copy = paste_back();
  ASSERT_NE(copy, nullptr);
  EXPECT_DOUBLE_EQ(copy->head_record().position[0], 100);
  EXPECT_DOUBLE_EQ(copy->head_record().rotation[1], 20);
  ASSERT_EQ(copy->child_count(), 1);
  // block_of writes with the view's current path mode, while the clipboard text holds absolute
  // paths. Both must use the same form for the texts to be equal.
  view.relative_path_mode = 0;
  EXPECT_EQ(block_of(copy, 1), text);
}

TEST_F(TrunkCopiesTest, CopiesOutsideTheTableLeaveTheClipboardAlone) {
  // The count itself is one past the last trunk, the nearest wrong index above the table.
  for (int k : {-1, view.trunk_count, 1000}) {
    view.CopyTrunkByIndex(k);
    view.CopyTrunkTreeByIndex(k);
  }
  EXPECT_EQ(clipboard_text(), "");
}

TEST_F(TrunkCopiesTest, ChildTrunksAreCopiedWithTheirSubtreesUnderTheDestination) {
  view.GetTrunk(u)->SetParent(view.GetTrunk(t));
  view.GetTrunk(v)->SetParent(view.GetTrunk(u));
  const int before = view.trunk_count;
  // Into the source itself: only what was there before is copied.
  view.CopyChildTrunks(view.GetTrunk(t), view.GetTrunk(t));
  // The chain is t, u, v, so copying t's children adds two trunks, a new u and a new v. The new u
  // comes after the old one, as child 1.
  EXPECT_EQ(view.trunk_count, before + 2);
  XTrunk* source = view.GetTrunk(t);
  ASSERT_EQ(source->child_count(), 2);
  XTrunk* copy = source->child(1);
  EXPECT_STREQ(copy->head_record().name, view.GetTrunk(u)->head_record().name);
  ASSERT_EQ(copy->child_count(), 1);
  EXPECT_EQ(copy->child(0)->item_count(), view.GetTrunk(v)->item_count());
}

TEST_F(TrunkCopiesTest, DeletingTheRootsTreeEmptiesTheModelAndLeavesItOnTheClipboard) {
  // Taken before the deletion, because the tree it describes is gone afterwards.
  const std::string expected = block_of(view.root, 1);
  view.DeleteTrunkTreeByIndex(0);
  // Deleting the root's tree still leaves a root, without children, so the count ends at 1 and not
  // 0.
  EXPECT_EQ(view.trunk_count, 1);
  ASSERT_NE(view.root, nullptr);
  EXPECT_EQ(view.root->child_count(), 0);
  EXPECT_EQ(clipboard_text(), expected);
  ASSERT_FALSE(owner.with(JCOM_NOTIFY).empty());
  EXPECT_EQ(owner.with(JCOM_NOTIFY).back().text, "21779,0,2,0,0,0,0,0,0,0");
}

TEST_F(TrunkCopiesTest, DeletingATrunkAloneHandsItsChildrenToItsParent) {
  view.GetTrunk(u)->SetParent(view.GetTrunk(t));
  const std::string expected = block_of(view.GetTrunk(t), 0);
  // The name is copied because u's number may change when t leaves the table; the search under the
  // root then goes by name.
  const std::string u_name = view.GetTrunk(u)->head_record().name.get();
  view.DeleteTrunkByIndex(t);
  EXPECT_EQ(view.trunk_count, 3);
  EXPECT_EQ(clipboard_text(), expected);
  EXPECT_EQ(owner.with(JCOM_NOTIFY).back().text, "21779,0,2,0,0,0,0,0,0,0");
  bool under_root = false;
  for (int i = 0; i < view.root->child_count(); ++i)
    under_root = under_root || u_name == view.root->child(i)->head_record().name.get();
  EXPECT_TRUE(under_root);
}

TEST_F(TrunkCopiesTest, TheRootAndNoSelectionAreNeitherDeletedNorCopied) {
  const int count = view.trunk_count;
  // The root is refused here, although the tree deletion accepts index 0 and empties the model.
  view.DeleteTrunkByIndex(0);
  view.DeleteTrunkTreeByIndex(count);
  view.SelectTrunk(-1, -1, -1);
  EXPECT_EQ(view.DeleteSelectedTrunk(), 0);
  EXPECT_EQ(view.trunk_count, count);
  EXPECT_EQ(clipboard_text(), "");
  // Other notifications may arrive, for instance from the selection call, so the test only
  // requires that the last one is not the deletion's text.
  EXPECT_TRUE(owner.with(JCOM_NOTIFY).empty() ||
              owner.with(JCOM_NOTIFY).back().text != "21779,0,2,0,0,0,0,0,0,0");
}

TEST_F(TrunkCopiesTest, DeletingTheSelectedTrunkLeavesTheClipboardAlone) {
  view.SelectTrunk(v, 1, 0);
  EXPECT_EQ(view.DeleteSelectedTrunk(), 1);
  EXPECT_EQ(view.trunk_count, 3);
  EXPECT_LT(view.selection[0], 1);
  EXPECT_EQ(clipboard_text(), "");
}

TEST_F(TrunkCopiesTest, TheShadowSwitchGoesDownTheSubtreeOnly) {
  view.GetTrunk(u)->SetParent(view.GetTrunk(t));
  // The value 2 differs from both settings used below, so a write of 0 or 1 to any head is
  // visible; v hangs outside t's subtree and must keep its 2.
  for (int k : {t, u, v}) head(k).shadow = 2;
  view.SetShadowOfTrunkTree(t, 0);
  EXPECT_EQ(head(t).shadow, 0);
  EXPECT_EQ(head(u).shadow, 0);
  EXPECT_EQ(head(v).shadow, 2);
  view.SetShadowOfTrunkTree(t, 1);
  EXPECT_EQ(head(u).shadow, 1);
  // The shapes follow: no shadow from U's item now.
  EXPECT_NE(view.bridge->Modelar()->GetDrawMode(view.GetTrunk(u)->item(1)->primitive) & 8, 0);
  for (int k : {-1, view.trunk_count}) view.SetShadowOfTrunkTree(k, 0);
  EXPECT_EQ(head(u).shadow, 1);
}

TEST_F(TrunkCopiesTest, TrunkCommandsArriveAsMessages) {
  // The trunks go in the order v, u, t, so the count runs 4, 3, 2, 1, and the numbers t and u must
  // still name their trunks after the earlier deletions.
  platform::send_message(view.main_window, JCOM_COPY_TRUNK, static_cast<platform::WParam>(u), 0);
  EXPECT_NE(clipboard_text().find("K:\\a.png"), std::string::npos);
  platform::send_message(view.main_window, JCOM_SET_SHADOW_TREE, static_cast<platform::WParam>(v), 1);
  EXPECT_EQ(head(v).shadow, 1);
  view.SelectTrunk(v, 1, 0);
  EXPECT_EQ(platform::send_message(view.main_window, JCOM_DELETE_SELECTED, 0, 0), 1);
  EXPECT_EQ(view.trunk_count, 3);
  platform::send_message(view.main_window, JCOM_DELETE_TRUNK_TREE, static_cast<platform::WParam>(u), 0);
  EXPECT_EQ(view.trunk_count, 2);
  // Parameter 0 is the root: its tree can be copied, and the image path is found because t still
  // hangs below it.
  platform::send_message(view.main_window, JCOM_COPY_TRUNK_TREE, 0, 0);
  EXPECT_NE(clipboard_text().find("K:\\a.png"), std::string::npos);
  platform::send_message(view.main_window, JCOM_DELETE_TRUNK, static_cast<platform::WParam>(t), 0);
  EXPECT_EQ(view.trunk_count, 1);
  // A CAD paste under a trunk outside the table does nothing.
  platform::send_message(view.main_window, JCOM_PASTE_UNDER, 7, 0);
  EXPECT_EQ(view.trunk_count, 1);
}

}  // namespace
