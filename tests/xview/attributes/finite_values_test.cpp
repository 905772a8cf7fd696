// Numbers that are not finite, typed into the attribute window or sent in
// a client program's rows, are read as the bad numbers they are: 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/text/heap_string.h"
#include "platform/clipboard/clipboard.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/attributes/attribute_tree.h"

namespace {

constexpr const char* kNotFinite[] = {"nan", "inf", "-nan", "1e309"};

class FiniteValues : public ::testing::Test {
 protected:
  FiniteValues() { platform::set_clipboard_store(platform::make_memory_clipboard_store()); }
  XLeaves* AddBox(XTrunk* trunk, const char* name) {
    COBJECTA* record = t.view.NewObjectRecord(nullptr, trunk);
    record->ParseLine("box,5,5,5,,,,,,,,,,10,10,10");
    record->name.Set(name);
    const int index = t.view.AddLeavesFromRecord(trunk->number, record, 0);
    XView::DeleteObjectRecord(record);
    return trunk->item(index);
  }

  xview_test::AttributeTree t;
  XTrunk* first = t.Add("t1");
  XTrunk* second = t.Add("t2");
  XLeaves* arm = AddBox(second, "arm");
};

TEST_F(FiniteValues, SpreadsheetMoveRowsReadThemAsZero) {
  for (const std::string v : kNotFinite) {
    SCOPED_TRACE(v);
    const std::string row = "Move,1," + v + ",2," + v + "," + v + ",5," + v + ",|x|sa,arm;dx;" + v + ";|\r\n";
    int a = 0, b = 0;
    t.view.ApplySpreadsheetData(row.c_str(), &a, &b);
    const COBJECTA& head = first->head_record();
    EXPECT_EQ(head.position[0], 0);
    EXPECT_EQ(head.position[1], 2);
    EXPECT_EQ(head.position[2], 0);
    EXPECT_EQ(head.rotation[0], 0);
    EXPECT_EQ(head.rotation[1], 5);
    EXPECT_EQ(head.rotation[2], 0);
    EXPECT_EQ(arm->record().position[0], 0);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(first->item(0)->world[i])) << i;
  }
}

TEST_F(FiniteValues, TypedPropertyValuesReadThemAsZero) {
  for (const std::string v : kNotFinite) {
    SCOPED_TRACE(v);
    // Item rows: placement x, a size and the translucency.
    for (int row : {1, 13, 28}) {
      EXPECT_GT(t.view.ShapePropertyList(arm, nullptr, nullptr, row, 0, "7", 0, nullptr), 0);
      t.view.ShapePropertyList(arm, nullptr, nullptr, row, 0, v.c_str(), 0, nullptr);
    }
    EXPECT_EQ(arm->record().position[0], 0);
    EXPECT_EQ(arm->record().sizes[0], 0);
    EXPECT_EQ(arm->record().colour.trans, 0);
    // Trunk rows: placement z.
    t.view.TrunkPropertyList(second, nullptr, nullptr, 2, 1, "7", 0);
    EXPECT_EQ(second->head_record().position[2], 7);
    t.view.TrunkPropertyList(second, nullptr, nullptr, 2, 1, v.c_str(), 0);
    EXPECT_EQ(second->head_record().position[2], 0);
  }
}

}  // namespace
