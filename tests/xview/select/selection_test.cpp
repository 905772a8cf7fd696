// The selection, its refresh request and marks, hiding by layer and
// attribute, the search and trunk ids.
#include <gtest/gtest.h>

#include <string>

#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "common/text/heap_string.h"
#include "tests/xview/select/select_fixture.h"

namespace {

using xview_test::SelectFixture;

// Five boxes of side 100 stand in a row along x at -1000, -500, 0, 500 and 1000. Their centres
// have y 0, so the faces towards the eye lie at y -50, which is why picks below aim at points such
// as {-1000, -50, 100}. The base fixture is built first, so the camera is set before the boxes are
// made. Tests reach box i through trunk(i); a bare number given to SelectTrunk is a table index
// instead.
class SelectionTest : public SelectFixture {
 protected:
  SelectionTest() {
    for (int i = 0; i < 5; ++i) trunks[i] = box_trunk({-1000.0 + 500 * i, 0, 100}, 100);
  }
  XTrunk* trunk(int i) { return view.GetTrunk(trunks[i]); }
  int trunks[5] = {};
};

TEST_F(SelectionTest, SelectingAnotherTrunkDropsThePlaceholderRowAndAsksForTheRefresh) {
  view.SelectTrunk(3, 1, 0);
  view.GetTrunk(3)->PutAttribute("#new item", "", nullptr, 1);
  ASSERT_NE(view.GetTrunk(3)->GetAttributeText("#new item"), nullptr);
  // Drops what the first selection sent, so the single notification expected below can only come
  // from the second one.
  owner.received.clear();
  view.SelectTrunk(5, 0, 0);
  EXPECT_EQ(view.GetTrunk(3)->GetAttributeText("#new item"), nullptr);
  const auto sent = owner.with(JCOM_NOTIFY);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].text, "21779,5,0,21778,21777,0,0,0,0,0");
  EXPECT_EQ(view.GetSelectedTrunk(), view.GetTrunk(5));
}

TEST_F(SelectionTest, OutOfRangeIndicesClearOrFallBackToTheHeadItem) {
  // Item 7 is past the box trunk's items and becomes 0, the head item, while face 4 is kept as
  // given.
  view.SelectTrunk(2, 7, 4);
  EXPECT_EQ(view.selection[0], 2);
  EXPECT_EQ(view.selection[1], 0);
  EXPECT_EQ(view.selection[2], 4);
  // trunk_count is one past the last index, so the trunk becomes -1 and the item goes back to 0
  // although 1 was asked for.
  view.SelectTrunk(view.trunk_count, 1, 1);
  EXPECT_EQ(view.selection[0], -1);
  EXPECT_EQ(view.selection[1], 0);
  EXPECT_EQ(view.GetSelectedTrunk(), nullptr);
}

TEST_F(SelectionTest, TheStatusTextNamesTheSelectedItemsModelLineAndTheTextureCount) {
  // CP932 " [行=4]".
  const std::string line_four = " [\x8d\x73=4]";
  // Stops before the digits, so a search for it finds the mark with whatever line number follows.
  const std::string any_line = " [\x8d\x73=";
  view.ParseModelText("trunk,0,0,0,,,,,,,,,,,,,,,,,,,,,,,,,,A\r\nbox,0,0,0\r\n// note\r\nbox,5,0,0\r\n");
  const int read = view.current_trunk;
  ASSERT_EQ(view.GetTrunk(read)->item_count(), 3);
  view.SelectTrunk(read, 2, 0);
  std::string status = view.StatusText(nullptr);
  EXPECT_NE(status.find(line_four), std::string::npos) << status;
  EXPECT_TRUE(status.ends_with(" img=0")) << status;
  view.SelectTrunk(read, 1, 0);
  EXPECT_NE(std::string(view.StatusText(nullptr)).find(" [\x8d\x73=2]"), std::string::npos);
  // Items made by commands carry no line; no selection shows none either.
  view.SelectTrunk(trunks[0], 1, 0);
  EXPECT_EQ(std::string(view.StatusText(nullptr)).find(any_line), std::string::npos);
  // Selects an item that has a line first, so the mark is missing afterwards because the selection
  // was cleared, not because the previous item had none.
  view.SelectTrunk(read, 2, 0);
  view.SelectTrunk(-1, 0, 0);
  status = view.StatusText(nullptr);
  EXPECT_EQ(status.find(any_line), std::string::npos) << status;
}

// The count is of the bridge's textures: two pastes of one text share one.
TEST_F(SelectionTest, TheStatusTextCountsTheModelsTextures) {
  // The first box pastes "one" and "two" and the second box pastes "one" again: three pastes but
  // two texts, so the count is 2. The sharing therefore reaches across items.
  const std::string pastes = "C;5000;[text=one];;;;;;0;0;0;0;0;0|C;6000;[text=two];;;;;;0;0;0;0;0;0|";
  const std::string model = "trunk,0,0,0,,,,,,,,,,,,,,,,,,,,,,,,,,T\r\nbox" + std::string(31, ',') + pastes +
                            "\r\nbox" + std::string(31, ',') + "C;5000;[text=one];;;;;;0;0;0;0;0;0|\r\n";
  view.ParseModelText(model.c_str());
  const std::string status = view.StatusText(nullptr);
  EXPECT_TRUE(status.ends_with(" img=2")) << status;
}

// The cases write the selection fields directly, because SelectTrunk would correct bad indices
// before HasSelectedFace saw them. On item 1 of trunk 1, faces 1 and 5 pass while 0 and 6 fail;
// trunk 0 and item 0 fail even with a valid face.
TEST_F(SelectionTest, ASelectedFaceNeedsIndicesAboveZeroInsideTheirRanges) {
  const struct {
    int trunk, item, face;
    bool expected;
  } cases[] = {{1, 1, 1, true}, {1, 1, 0, false}, {1, 1, 5, true}, {1, 1, 6, false}, {0, 1, 1, false}, {1, 0, 1, false}};
  for (const auto& c : cases) {
    view.selection[0] = c.trunk, view.selection[1] = c.item, view.selection[2] = c.face;
    EXPECT_EQ(view.HasSelectedFace(), c.expected) << c.trunk << " " << c.item << " " << c.face;
  }
}

// Boxes 0 to 3 form a chain and box 4 stays outside it. With box 1 selected, the one above it gets
// 2, the two below get 1, and the selected box and box 4 stay at 0. The root keeps 0 although it
// is above them all.
TEST_F(SelectionTest, MarksGoToDescendantsAndAncestorsBelowTheRoot) {
  trunk(1)->SetParent(trunk(0));
  trunk(2)->SetParent(trunk(1));
  trunk(3)->SetParent(trunk(2));
  EXPECT_EQ(view.MarkDescendantsOnly(trunk(0)), 1);
  EXPECT_EQ(trunk(3)->family_mark, 1);
  view.colouring_mode = 3;
  view.SelectTrunk(trunks[1], 0, 0);
  view.ApplySelectionColor();
  EXPECT_EQ(trunk(0)->family_mark, 2);
  EXPECT_EQ(trunk(1)->family_mark, 0);
  EXPECT_EQ(trunk(2)->family_mark, 1);
  EXPECT_EQ(trunk(3)->family_mark, 1);
  EXPECT_EQ(trunk(4)->family_mark, 0);
  EXPECT_EQ(view.root->family_mark, 0);
}

TEST_F(SelectionTest, HidingByLayerAndByAttributeValue) {
  COBJECTA& a = trunk(0)->head_record();
  a.layer = str_set(a.layer, "Walls");
  COBJECTA& b = trunk(1)->head_record();
  b.layer = str_set(b.layer, "walls");
  view.HideLayer(view.root, "WALLS");
  EXPECT_EQ(trunk(0)->display, 0);
  EXPECT_EQ(trunk(1)->display, 0);
  EXPECT_EQ(trunk(2)->display, 1);
  // An empty name hides what has no layer, the root included.
  view.HideLayer(view.root, "");
  EXPECT_EQ(trunk(2)->display, 0);
  EXPECT_EQ(view.root->display, 0);

  // Shows the boxes again, so that a display of 0 below is the work of the attribute search and
  // not left over from the layers. Box 2 has no maker and must stay shown.
  for (int i = 0; i < 5; ++i) trunk(i)->SetVisible(1, 0);
  trunk(3)->PutAttribute("maker", "Acme", nullptr, 1);
  trunk(4)->PutAttribute("maker", "ACME", nullptr, 1);
  view.HideByAttributeValue(view.root, "maker", "acme");
  EXPECT_EQ(trunk(2)->display, 1);
  EXPECT_EQ(trunk(3)->display, 0);
  EXPECT_EQ(trunk(4)->display, 0);
}

TEST_F(SelectionTest, HidingThePickedTrunkAndInvertingTheRest) {
  EXPECT_EQ(view.HideTrunkAt(screen_of({-1000, -50, 100})), 1);
  EXPECT_EQ(view.current_tool, 0x5763);
  EXPECT_EQ(trunk(0)->display, 0);
  // A point near the window's corner, away from the row of boxes, picks nothing and the call
  // returns 0.
  EXPECT_EQ(view.HideTrunkAt(at(5, 5)), 0);
  // Box 0 was the only hidden one, so inverting shows it and hides box 1. The root is left out of
  // the inversion and stays displayed.
  view.InvertVisibility();
  EXPECT_EQ(trunk(0)->display, 1);
  EXPECT_EQ(trunk(0)->shown, 1);
  EXPECT_EQ(trunk(1)->display, 0);
  EXPECT_EQ(view.root->display, 1);
}

TEST_F(SelectionTest, SearchVisitsTheMatchesInTableOrderThenStartsAgain) {
  for (int i : {1, 2, 4}) trunk(i)->PutAttribute("room", "A", nullptr, 1);
  view.search_name = "room";
  view.search_value = "A";
  // Three trunks match, so the fourth step has to come round to the first match again.
  const int expected[] = {trunks[1], trunks[2], trunks[4], trunks[1]};
  for (int k : expected) {
    view.HandleViewMessage(view.main_window, JCOM_SEARCH_NEXT, 0, 0);
    EXPECT_EQ(view.selection[0], k);
    EXPECT_EQ(view.selection[2], 0);
  }
  // A search without a match leaves the selection on the trunk found last.
  view.search_value = "none";
  view.SearchNext();
  EXPECT_EQ(view.selection[0], trunks[1]);
  EXPECT_EQ(view.search_position, 1);
  // The third argument is the first index looked at: starting one past trunks[2] skips that match
  // and finds trunks[4].
  EXPECT_EQ(view.FindTrunkByAttribute("room", "A", trunks[2] + 1), trunks[4]);
  EXPECT_EQ(view.FindTrunkByAttribute("room", "B", 0), -1);
}

// Numbers go only to trunks whose id is 0. Box 1 keeps its 7 and uses up no number, so boxes 0, 2,
// 3 and 4 get 1 to 4 and the caller's counter ends at 5. A counter of 0 instead clears the ids,
// the preset 7 included.
TEST_F(SelectionTest, IdsFillTheGapsAndZeroClearsThem) {
  for (int i = 1; i < 5; ++i) trunk(i)->SetParent(trunk(0));
  trunk(1)->id = 7;
  int next = 1;
  view.AssignTrunkIds(trunk(0), &next, 1);
  EXPECT_EQ(trunk(0)->id, 1);
  EXPECT_EQ(trunk(1)->id, 7);
  EXPECT_EQ(trunk(2)->id, 2);
  EXPECT_EQ(trunk(4)->id, 4);
  EXPECT_EQ(next, 5);
  next = 0;
  view.AssignTrunkIds(trunk(0), &next, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(trunk(i)->id, 0);
}

}  // namespace

namespace {

TEST_F(SelectionTest, HidingByThePickedTrunksLayerOrAttribute) {
  for (int i : {0, 2}) {
    COBJECTA& head = trunk(i)->head_record();
    head.layer = str_set(head.layer, "posts");
  }
  EXPECT_EQ(view.HideLayerAt(screen_of({-1000, -50, 100})), 1);
  EXPECT_EQ(view.current_tool, 0x5761);
  EXPECT_EQ(trunk(0)->display, 0);
  EXPECT_EQ(trunk(1)->display, 1);
  EXPECT_EQ(trunk(2)->display, 0);

  trunk(1)->PutAttribute("maker", "Acme", nullptr, 1);
  trunk(4)->PutAttribute("maker", "acme", nullptr, 1);
  // The picked box 1 supplies the value to hide by, "Acme", which also matches "acme" on box 4.
  // Box 3 has no such attribute and stays shown.
  EXPECT_EQ(view.HideByAttributeOfPicked(screen_of({-500, -50, 100}), "maker"), 1);
  EXPECT_EQ(trunk(1)->display, 0);
  EXPECT_EQ(trunk(3)->display, 1);
  EXPECT_EQ(trunk(4)->display, 0);
  EXPECT_EQ(view.HideByAttributeOfPicked(at(3, 3), "maker"), 0);

  trunk(4)->SetParent(trunk(3));
  // Box 4 was hidden by the attribute step, so it is shown again; otherwise its final display of 0
  // would not prove that hiding box 3 reaches its child.
  trunk(4)->SetVisible(1, 0);
  EXPECT_EQ(view.HideTrunkTreeAt(screen_of({500, -50, 100})), 1);
  EXPECT_EQ(view.current_tool, 0x5762);
  EXPECT_EQ(trunk(3)->display, 0);
  EXPECT_EQ(trunk(4)->display, 0);
}

}  // namespace
