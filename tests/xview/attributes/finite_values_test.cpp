// Numbers that are not finite, typed into the attribute window or sent in
// a client program's rows, are read as the bad numbers they are: 0; finite
// ones that would place something beyond the finite numbers are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/text/heap_string.h"
#include "platform/clipboard/clipboard.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/bridge/sub_modelar.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/finite_item.h"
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

// Every number field of every row; the same rows with 1e308, finite, place
// items beyond what a double holds: trunk 2 and its item "arm" at 1e308
// each, trunk 3 below trunk 2 too.
TEST_F(FiniteValues, RemoteRowsLeaveModelAndCameraFinite) {
  XTrunk* third = t.Add("t3", second);
  XLeaves* leg = AddBox(third, "leg");
  for (const std::string v : {"nan", "inf", "1e309", "1e308"}) {
    SCOPED_TRACE(v);
    for (XTrunk* trunk : {first, second, third}) trunk->head_record().position[0] = 0;
    arm->SetParam(1, 0);
    leg->SetParam(1, 0);
    // Turns would carry the place anywhere: 1e308 goes to the places only.
    const std::string turn = v == "1e308" ? "0" : v;
    const std::string six = v + "," + v + "," + v + "," + turn + "," + turn + "," + turn + ",";
    const std::string rows = "Move,1," + six + "|x|sa,arm;dx;" + v + ";|sa,arm;w;" + v + ";|\r\nMove,2," + six +
                             "|x|sa,leg;dx;" + v + ";|\r\nMove,3," + six + "|\r\nAtr," + v + ",w," + v + ",,|\r\nDelete," +
                             v + "\r\nMakeMatrix\r\nExelData," + v + "\r\n";
    int a = 0, b = 0;
    t.view.ApplySpreadsheetData(rows.c_str(), &a, &b);
    for (XTrunk* trunk : {first, second, third})
      for (int i = 0; i < trunk->item_count(); ++i) {
        EXPECT_TRUE(item_is_finite(*trunk->item(i))) << trunk->head_record().name << " " << i;
      }
    std::string written;
    t.view.WriteTrunkTreeText(t.view.root, &written, 1, 1);
    for (const char* word : {"nan", "inf"}) EXPECT_EQ(written.find(word), std::string::npos) << written;
    t.view.MeasureModel();
    t.view.ApplyCameraToModel(0);
    _R3idCamera camera;
    t.view.bridge->Modelar()->GetCamera(camera);
    for (double c : {camera.eye.x, camera.eye.y, camera.eye.z, camera.target.x, camera.target.y, camera.target.z,
                     camera.fieldOfView, camera.nearClip, camera.farClip, camera.aspect})
      EXPECT_TRUE(std::isfinite(c)) << camera.nearClip << " " << camera.farClip;
  }
  // 1e308 is taken where the place it makes is finite: trunk 1 and the arm
  // (trunk 2 at 0); trunk 2 at 1e308 would put the arm at 2e308, so that
  // row is refused whole, the leg's move with it; trunk 3 alone is placed.
  EXPECT_EQ(first->head_record().position[0], 1e308);
  EXPECT_EQ(arm->record().position[0], 1e308);
  EXPECT_EQ(second->head_record().position[0], 0);
  EXPECT_EQ(leg->record().position[0], 0);
  EXPECT_EQ(third->head_record().position[0], 1e308);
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
