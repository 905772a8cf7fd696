/*
 * Feeds rows of spreadsheet text to ApplySpreadsheetData and checks what they change in a small
 * tree. The first word of a row picks the action, and the fields after it mostly start with a
 * trunk number. Two numbers come back through pointers, which Run returns as a pair. The last test
 * sends its text by the clipboard instead and reads the answer from the messages its requester
 * window received.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"
#include "platform/window/registered_names.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "tests/xview/attributes/attribute_tree.h"

namespace {

using xview_test::AttributeTree;

// Trunks t1-t8 under the root and t9 under t5; t2 has an item "arm".
class SpreadsheetRows : public ::testing::Test {
 protected:
  SpreadsheetRows() { platform::set_clipboard_store(platform::make_memory_clipboard_store()); }
  void SetUp() override {
    for (int i = 1; i <= 8; ++i) t.Add(("t" + std::to_string(i)).c_str());
    // Added last, t9 gets number 9 although it hangs under t5. Number 0 is the root, so the named
    // trunks start at 1.
    t.Add("t9", t.view.GetTrunk(5));
    XTrunk* t2 = t.view.GetTrunk(2);
    const int arm = t2->AddItem();
    t2->item(arm)->record().name.Set("arm");
  }
  std::pair<int, int> Run(const char* text) {
    // Both start at 0, so a -1 in the result was written by the call.
    int first = 0, second = 0;
    t.view.ApplySpreadsheetData(text, &first, &second);
    return {first, second};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 1; i < t.view.TrunkCount(); ++i) names.emplace_back(t.view.GetTrunk(i)->head_record().name);
    return names;
  }
  double ArmParam(int number) {
    XTrunk* t2 = t.view.GetTrunk(2);
    // The item is looked up by name at each call, so no pointer is held while rows change the
    // tree.
    return t2->item(t2->FindItemByName("arm", 1))->GetParam(number);
  }

  AttributeTree t;
};

TEST_F(SpreadsheetRows, ModelTextAnswersTheFirstTrunkItMade) {
  // The pair is the number after ExelData and the number of the first trunk made: with the root
  // and nine trunks in place, the next free number is 10. Without a new trunk the second is -1.
  EXPECT_EQ(Run("ExelData,7,\r\ntrunk,name=new\r\nbox,name=lid\r\nAtr,1,|x,1,,\r\n"), std::pair(7, 10));
  XTrunk* made = t.view.GetTrunk(10);
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->head_record().name, "new");
  EXPECT_EQ(made->item_count(), 2);
  EXPECT_EQ(t.view.GetTrunk(1)->GetAttributeText("x"), nullptr) << "lines after ExelData are model text";
  EXPECT_EQ(Run("ExelData,7,\r\n// no trunk here\r\n"), std::pair(7, -1));
  EXPECT_EQ(Run("Delete,3,\r\n"), std::pair(-1, -1));
}

TEST_F(SpreadsheetRows, MarkedTrunksGoWithTheirDescendants) {
  // The root's 0, a negative number and 99 mark nothing. The count of 10 is the root and nine
  // trunks. After Disp, t9 is gone too, because its parent t5 was marked.
  Run("Delete,5,\r\nDelete,6,\r\nDelete,0,\r\nDelete,-2,\r\nDelete,99,\r\n");
  EXPECT_EQ(t.view.TrunkCount(), 10) << "marks alone delete nothing";
  Run("Disp,\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"t1", "t2", "t3", "t4", "t7", "t8"}));
}

TEST_F(SpreadsheetRows, AttributeGroupsStayOnTheirLine) {
  // The group for b ends at the line end without its formula field, so a reader that ran on would
  // take the Atr of the next row. Trunks -1 and 10 do not exist: 10 is one past the last.
  Run("Atr,1,|a,1,,|b,2\r\nAtr,3,|c,3,=sum;;c,|,4,\r\nAtr,-1,|d,1,,\r\nAtr,10,|d,1,,");
  XTrunk* t1 = t.view.GetTrunk(1);
  EXPECT_STREQ(t1->GetAttributeText("a"), "1");
  EXPECT_STREQ(t1->GetAttributeText("b"), "2");
  EXPECT_EQ(t1->attributes.count(), 2) << "nothing taken from the next row";
  XTrunk* t3 = t.view.GetTrunk(3);
  ASSERT_EQ(t3->attributes.count(), 1) << "a group without a name stores nothing";
  EXPECT_EQ(t3->attributes.at(0).formula, "=sum;;c");
  EXPECT_EQ(t3->modified, 1);
}

TEST_F(SpreadsheetRows, MovePlacesTheTrunkAndSetsItemsOfTheNext) {
  t.view.GetTrunk(1)->modified = 0;
  // After the trunk number come three positions and three rotations, then a section that is passed
  // over, then the sa sections with item, parameter and value. These go to the trunk numbered one
  // higher, so the row for trunk 1 reaches arm in t2. The name is matched without regard to case,
  // as ARM shows. dx is parameter 1, dy 2, dz 3 and fw 41.
  Run("Move,1,10,20,30,0,0,90,|unread|sa,arm;dx;100;|hit,x|sa,ARM;fw;7;|sa,none;dy;5;|sa,arm;bad;5;\r\n"
      "Move,2,1,2,3,4,5,6,|x|sa,arm;dz;-8;|");
  const COBJECTA& head = t.view.GetTrunk(1)->head_record();
  EXPECT_EQ(head.position[0], 10);
  EXPECT_EQ(head.position[2], 30);
  EXPECT_EQ(head.rotation[2], 90);
  EXPECT_EQ(t.view.GetTrunk(1)->modified, 0) << "placing alone does not mark";
  EXPECT_EQ(ArmParam(1), 100);
  EXPECT_EQ(ArmParam(41), 7);
  EXPECT_EQ(ArmParam(2), -7) << "fw walks the item along its heading; the unknown item set nothing";
  EXPECT_EQ(ArmParam(3), 0) << "a row for trunk 2 sets items of trunk 3";
  EXPECT_EQ(t.view.GetTrunk(2)->head_record().rotation[2], 6) << "the last line without a line end is run";
  // The last trunk has none after it: its sections are read and set nothing.
  Run("Move,9,5,5,5,0,0,0,|x|sa,arm;dx;1;|");
  EXPECT_EQ(t.view.GetTrunk(9)->head_record().position[0], 5);
  Run("Move,-1,5,5,5,0,0,0,|x|sa,arm;dx;1;|\r\nMove,10,1,1,1,1,1,1\r\n");
  EXPECT_EQ(ArmParam(1), 100);
}

TEST_F(SpreadsheetRows, ClipClearEmptiesTheClipboard) {
  ASSERT_TRUE(platform::clipboard_open());
  // The two bytes are the x and its closing zero. The block is unlocked before it is handed to the
  // clipboard, and the test does not free it afterwards.
  const auto block = platform::mem_alloc(platform::kMemMoveable, 2);
  std::memcpy(platform::mem_lock(block), "x", 2);
  platform::mem_unlock(block);
  ASSERT_TRUE(platform::clipboard_set_data(platform::kClipText, block));
  platform::clipboard_close();
  Run("clipclear,\r\n");
  EXPECT_TRUE(platform::clipboard_formats().empty());
}

TEST_F(SpreadsheetRows, ScreenTextTakesTheRestOfTheWholeText) {
  // The 4 before the colon picks the text slot. Trunk 3 is already marked when the command starts,
  // so a Disp run as a row of its own would leave eight names, not nine.
  Run("Delete,3\r\nJimaku,4:first line\r\nDisp\r\n");
  const ScreenTextSlot& slot = t.view.bridge->ScreenText(4);
  EXPECT_EQ(slot.text.rfind("first line", 0), 0u) << slot.text;
  EXPECT_NE(slot.text.find("Disp"), std::string::npos) << "later rows belong to the command";
  EXPECT_EQ(Names().size(), 9u) << "the Disp row inside the command deletes nothing";
}

TEST_F(SpreadsheetRows, ExchangeAnswersMoveTextsFirstThenRunsThem) {
  xview_test::OwnerWindow requester{10, 10};
  const std::string text = "Move,1,7,0,0,0,0,0,\r\n";
  ASSERT_TRUE(platform::clipboard_open());
  const auto block = platform::mem_alloc(platform::kMemMoveable, text.size() + 1);
  std::memcpy(platform::mem_lock(block), text.c_str(), text.size() + 1);
  platform::mem_unlock(block);
  // The format name ends in the same 3 that is passed to ExchangeSpreadsheetData. The two must
  // agree for the text to be found.
  ASSERT_TRUE(platform::clipboard_set_data(platform::register_name("exeldata-3"), block));
  platform::clipboard_close();
  t.view.ExchangeSpreadsheetData(requester.handle(), 3);
  const auto answers = requester.with(JCOM_EXCEL_DATA);
  ASSERT_EQ(answers.size(), 1u);
  // A Move text has no ExelData number and makes no trunk, so both halves of the single answer are
  // -1.
  EXPECT_EQ(static_cast<int>(answers[0].w), -1);
  EXPECT_EQ(answers[0].l, -1);
  EXPECT_EQ(t.view.GetTrunk(1)->head_record().position[0], 7);
}

}  // namespace
