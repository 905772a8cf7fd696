// Property rows of an item read back as texts: every row shows the value of
// the item line's column of the same number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

// Builds an item from a line of forty comma-separated columns and reads each property row back as
// text. Values with several parts use semicolons, so commas only separate columns. The record is
// parsed, turned into leaves of a new trunk and deleted before the first text is read, so the
// texts must come from the item itself.
TEST(ItemPropertyText, RowsShowTheColumnsOfTheItemLine) {
  xview_test::OwnerWindow owner;
  XView view{owner.handle(), nullptr};
  // Columns missing from the table stay empty but keep their comma, so a column's position still
  // equals its row number.
  std::vector<std::string> columns(40);
  const struct {
    int row;
    const char* written;
    const char* shown;
  } rows[] = {
      {0, "cylinder", "cylinder"},
      {1, "1.5", "1.5"},
      {6, "-30", "-30"},
      {9, "7", "7"},
      {15, "300", "300"},
      {16, "5;0;0;0;1", "5;0;0;0;1"},
      {17, "4", "4"},  // members all 0: the first value alone
      {18, "8", "8"},
      {19, "-1;30", "-1;30"},
      {20, "0", "0"},
      {22, "255", "255"},
      {24, "0", "0"},
      {28, "0.5", "0.5"},
      {29, "pipe", "pipe"},
      {30, "base", "base"},
      {34, "a;rx;-10;90;", "a;rx;-10;90;"},
      {37, "note", "note"},
      {38, "10;12", "10;12"},
      {39, "1;-1", "1;-1"},
  };
  columns[0] = "cylinder";
  for (const auto& r : rows) columns[static_cast<std::size_t>(r.row)] = r.written;
  std::string line;
  for (const std::string& c : columns) line += c + ",";
  COBJECTA* record = view.NewObjectRecord(nullptr, view.root);
  record->ParseLine(line.c_str());
  const int trunk = view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "t");
  view.AddLeavesFromRecord(trunk, record, -1);
  XView::DeleteObjectRecord(record);
  XLeaves* item = view.GetTrunk(trunk)->item(1);
  ASSERT_NE(item, nullptr);

  for (const auto& r : rows) EXPECT_EQ(view.ShapePropertyText(item, r.row), r.shown) << r.row;
  EXPECT_EQ(view.ShapePropertyText(item, 38).empty(), false);
  // Changes the item, so it has to follow the loop above. Row 38 shows two thicknesses only while
  // they differ.
  item->record().thickness[1] = item->record().thickness[0];
  EXPECT_EQ(view.ShapePropertyText(item, 38), "10");  // one thickness for both
  item->record().thickness_switch = 0;
  EXPECT_EQ(view.ShapePropertyText(item, 38), "");  // no wall
  // Rows run from 0 to 39, and these are the nearest numbers outside.
  for (const int outside : {-1, 40}) EXPECT_EQ(view.ShapePropertyText(item, outside), "") << outside;
  EXPECT_EQ(view.ShapePropertyText(nullptr, 1), "");
}

}  // namespace
