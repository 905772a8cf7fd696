/*
 * Exercises ShapePropertyList in its three uses: building the label and value lists, reading one
 * row as text, and writing one row from text. The fixture makes items by parsing a record line,
 * and Labels, Read and Write each wrap one use. The tests write a row, then look at the row text,
 * the item's record or its face_area. Writes add up on the same item, so their order within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "platform/text_codec.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/attributes/attribute_tree.h"

namespace {

class ItemPropertyList : public ::testing::Test {
 protected:
  XLeaves* AddItem(const char* line) {
    // The record only carries the parsed line. AddLeavesFromRecord returns the index that item()
    // takes, and the record is deleted before the item is handed out.
    COBJECTA* record = t.view.NewObjectRecord(nullptr, trunk);
    record->ParseLine(line);
    const int index = t.view.AddLeavesFromRecord(trunk->number, record, 0);
    XView::DeleteObjectRecord(record);
    return trunk->item(index);
  }
  std::vector<std::string> Labels(XLeaves* item) {
    char** labels = nullptr;
    char** values = nullptr;
    // The argument before the last picks the use: 1 builds both lists, 2 reads a row into the last
    // argument and 0 writes the text. The answer is the row count, 40.
    EXPECT_EQ(t.view.ShapePropertyList(item, &labels, &values, 0, 0, nullptr, 1, nullptr), 40);
    std::vector<std::string> out(labels, labels + 40);
    EXPECT_EQ(labels[40], nullptr);
    // The arrays have more slots than the 40 rows, so they are freed with 48. The count goes by
    // address and is therefore set anew for the second array.
    int count = 48;
    str_array_free(labels, &count);
    count = 48;
    str_array_free(values, &count);
    return out;
  }
  std::string Read(XLeaves* item, int row) {
    // A heap string goes in because the call may put another in its place. A row that is not
    // handled leaves "old", so a caller can tell it from an empty value.
    char* value = str_set(nullptr, "old");
    EXPECT_EQ(t.view.ShapePropertyList(item, nullptr, nullptr, row, 0, nullptr, 2, &value), 40);
    std::string text = value;
    std::free(value);
    return text;
  }
  int Write(XLeaves* item, int row, const char* text) {
    return t.view.ShapePropertyList(item, nullptr, nullptr, row, 0, text, 0, nullptr);
  }

  xview_test::AttributeTree t;
  XTrunk* trunk = t.Add("t");
};

TEST_F(ItemPropertyList, LabelsAndTheOutlineHintByKind) {
  XLeaves* box = AddItem("box,0,0,0,,,,,,,,,,10,10,10");
  XLeaves* cylinder = AddItem("cylinder,0,0,0,,,,,,,,,,10,10,10");
  const std::vector<std::string> labels = Labels(box);
  // A label starts with the row number and its spreadsheet column letter, counted from A = 0: row
  // 25 is Z, and row 33 is 26 + 7, so AH.
  EXPECT_EQ(labels[1], platform::utf8_to_cp932(" 1 B 配置　Ｘ(dx)"));
  EXPECT_EQ(labels[25], platform::utf8_to_cp932("25  Z 反射率　環境(0-1-3)"));
  EXPECT_EQ(labels[39].rfind(platform::utf8_to_cp932("39 AN 影;ヒット"), 0), 0u);
  EXPECT_EQ(labels[33], platform::utf8_to_cp932("33 AH ２Ｄポリゴン(x;y;x;y...|x;y;z;x;y;z)後半は法線"));
  EXPECT_EQ(Labels(cylinder)[33], platform::utf8_to_cp932("33 AH 曲がる円柱なら(magari;<半径>;<角度>;<分轄数>|"));
  EXPECT_EQ(t.view.ShapePropertyList(nullptr, nullptr, nullptr, 0, 0, nullptr, 1, nullptr), -1);
}

TEST_F(ItemPropertyList, TranslucencyRowSetsOnlyTheParameter) {
  XLeaves* box = AddItem("box,0,0,0,,,,,,,,,,10,10,10");
  // -1 is an area no rebuild gives, so it stays only while the item's shape is left alone. Row 28
  // also answers 39 where row 13 answers 40.
  box->face_area = -1;
  EXPECT_EQ(Write(box, 28, Read(box, 28).c_str()), 39);
  EXPECT_EQ(box->face_area, -1) << "nothing rebuilt";
  EXPECT_EQ(Write(box, 28, "0.25"), 39);
  EXPECT_EQ(box->record().colour.trans, 0.25);
  EXPECT_EQ(box->face_area, -1);
  EXPECT_EQ(Write(box, 13, "20"), 40);
  EXPECT_GT(box->face_area, 0) << "other rows rebuild the item";
  EXPECT_EQ(Read(box, 13), "20");
}

TEST_F(ItemPropertyList, WallThicknessRow) {
  XLeaves* box = AddItem("box,0,0,0,,,,,,,,,,10,10,10");
  const struct {
    const char* text;
    // All cases run on one box, so the empty text also has to clear the 50;30 before it. Without a
    // first number the second is dropped, as in ";7".
    const char* shown;
  } cases[] = {{"50", "50"}, {"50;30", "50;30"}, {"", ""}, {";7", ""}, {"8;", "8"}};
  for (const auto& c : cases) {
    Write(box, 38, c.text);
    EXPECT_EQ(Read(box, 38), c.shown) << c.text;
  }
  Write(box, 38, "50");
  EXPECT_EQ(box->record().thickness[1], 50) << "one number sets both";
}

TEST_F(ItemPropertyList, GroupsKindAndRenames) {
  XLeaves* arm = AddItem("box,0,0,0,,,,,,,,,,10,10,10,5;1;2;3;4");
  AddItem("box,0,0,0,,,,,,,,,,10,10,10,,,,,,,,,,,,,,hand,arm");
  // The second item names "arm" as its elder, so the first must bear that name before the rename
  // to "limb" can carry the link along.
  Write(arm, 29, "arm");
  Write(arm, 16, "9");
  EXPECT_EQ(Read(arm, 16), "9") << "the further top values are cleared";
  Write(arm, 29, "limb");
  EXPECT_EQ(Read(arm, 29), "limb");
  EXPECT_STREQ(trunk->item(2)->record().elder_name, "limb") << "the elder link follows the rename";
  Write(arm, 0, "cylinder");
  EXPECT_EQ(Read(arm, 0), "cylinder");
  Write(arm, 23, "200");
  EXPECT_EQ(Read(arm, 23), "200");
  // Green is the second byte of the packed colour, hence the shift by 8.
  EXPECT_EQ((arm->record().colour.rgb >> 8) & 0xFF, 200) << "the packed colour follows";
  Write(arm, 39, "1;-1");
  EXPECT_EQ(Read(arm, 39), "1;-1");
  EXPECT_EQ(Read(arm, 40), "old") << "a row past the list leaves the string";
}

}  // namespace
