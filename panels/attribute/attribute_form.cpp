/*
 * Turns the selected trunk's attributes or properties into rows of text, tracks one current cell,
 * and writes its edited text back to the model. Refresh builds the rows, and ShowCellText loads
 * the editor from the cell under the cursor. CommitEdit goes the other way and then refreshes, so
 * the list shows what the model holds afterwards. On the attribute tab row_map leads from a list
 * row to the trunk's table, so it has to be rebuilt together with rows. Line breaks are bars in
 * the model and CR LF in the editor.
 */
#include "panels/attribute/attribute_form.h"

#include <algorithm>

#include "common/text/heap_string.h"
#include "panels/attribute/cell_text.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/attributes/property_rows.h"
#include "xview/core/xview.h"

namespace attribute {

namespace {

constexpr int kWriteRow = 0, kBuildRows = 1;

// The trunk's attribute table as rows; the heap texts freed at once.
std::vector<AttributeRow> attribute_table(XTrunk& trunk) {
  char** names = nullptr;
  char** values = nullptr;
  char** units = nullptr;
  const int count = trunk.GetAttributeTable(&names, &values, &units);
  std::vector<AttributeRow> table;
  for (int i = 0; i < count; ++i)
    table.push_back({names[i] ? names[i] : "", values[i] ? values[i] : "", units[i] ? units[i] : ""});
  XTrunk::FreeAttributeTable(names, values, units, count);
  return table;
}

// Takes over both arrays: the texts are copied into rows, then the arrays are freed with
// kPropertySlots and not with count.
std::vector<AttributeRow> property_rows(char** labels, char** values, int count) {
  std::vector<AttributeRow> list;
  for (int i = 0; i < count; ++i) list.push_back({labels[i] ? labels[i] : "", values[i] ? values[i] : "", ""});
  int room = kPropertySlots;
  str_array_free(labels, &room);
  // Set again because the call above gets room by pointer and may have changed it.
  room = kPropertySlots;
  str_array_free(values, &room);
  return list;
}

}  // namespace

AttributeForm::AttributeForm(XView& view, LedgerFields ledger) : view_(view), ledger_(std::move(ledger)) {}

XTrunk* AttributeForm::Trunk() const {
  const int index = view_.selection[0];
  return index >= 0 ? view_.GetTrunk(index) : nullptr;
}

int AttributeForm::Item() const { return view_.selection[1]; }

void AttributeForm::SetTab(int new_tab) {
  if (new_tab < kAttributesTab || new_tab > kItemTab) return;
  tab = new_tab;
  Refresh(true);
}

void AttributeForm::Refresh(bool reset_cursor) {
  rows.clear();
  row_map.clear();
  XTrunk* trunk = Trunk();
  if (trunk == nullptr) return;
  if (tab == kAttributesTab) {
    std::vector<AttributeRow> table = attribute_table(*trunk);
    const std::vector<std::string>* fields = ledger_ ? ledger_() : nullptr;
    if (fields == nullptr) {
      rows = std::move(table);
      for (std::size_t i = 0; i < rows.size(); ++i) row_map.push_back(static_cast<int>(i));
    } else {
      // Rows follow the ledger's order, and names match without regard to case. With a table of A,
      // B, C and fields c, x, row_map becomes 2, -1, or just 2 when only_owned is set.
      for (const std::string& field : *fields) {
        const auto found = std::find_if(table.begin(), table.end(), [&](const AttributeRow& r) {
          return str_compare_nocase(r.name.c_str(), field.c_str()) == 0;
        });
        if (found != table.end()) {
          rows.push_back(*found);
          row_map.push_back(static_cast<int>(found - table.begin()));
        } else if (!only_owned) {
          rows.push_back({field, "", ""});
          row_map.push_back(-1);
        }
      }
    }
  } else if (tab == kTrunkTab) {
    char** labels = nullptr;
    char** values = nullptr;
    const int count = view_.TrunkPropertyList(trunk, &labels, &values, 0, 0, nullptr, kBuildRows);
    // row_map stays empty on the property tabs; only CommitAttribute reads it, and CommitEdit
    // calls that on the attribute tab alone.
    rows = property_rows(labels, values, count);
  } else {
    const int item = Item();
    if (item < 1 || item >= trunk->item_count()) return;
    char** labels = nullptr;
    char** values = nullptr;
    const int count = view_.ShapePropertyList(trunk->item(item), &labels, &values, 0, 0, nullptr, kBuildRows, nullptr);
    rows = property_rows(labels, values, std::max(count, 0));
  }
  if (reset_cursor) cursor = tab == kAttributesTab ? Cell{0, 0} : Cell{1, 1};
  ShowCellText();
}

const std::string& AttributeForm::CellText() const {
  // The result is a reference, so an absent cell needs a string that outlives the call.
  static const std::string kNone;
  if (cursor.row < 0 || cursor.row >= static_cast<int>(rows.size())) return kNone;
  const AttributeRow& r = rows[static_cast<std::size_t>(cursor.row)];
  return cursor.column == 0 ? r.name : cursor.column == 1 ? r.value : r.unit;
}

void AttributeForm::ShowCellText() {
  typed = false;
  editor = bars_to_breaks(CellText());
}

void AttributeForm::MoveCursor(CellKey key) {
  switch (key) {
    case CellKey::Left:
    case CellKey::Right:
      cursor.column += key == CellKey::Left ? -1 : 1;
      // On the property tabs the cursor stays in column 1, the values, whichever way it is moved.
      cursor.column = tab == kAttributesTab ? std::clamp(cursor.column, 0, 2) : 1;
      break;
    case CellKey::Up:
      cursor.row = std::max(cursor.row - 1, 0);
      break;
    case CellKey::Down:
    case CellKey::Enter:
      ++cursor.row;
      // Only the attribute list takes new rows: the property lists are fixed.
      if (cursor.row >= static_cast<int>(rows.size())) {
        if (tab == kAttributesTab && Trunk() != nullptr) {
          AddNewAttribute();
          return;
        }
        cursor.row = std::max(static_cast<int>(rows.size()) - 1, 0);
      }
      break;
  }
  ShowCellText();
}

bool AttributeForm::Click(int x, int y, const ListGeometry& list) {
  const Cell cell = cell_at(x, y, tab, list);
  if (cell.row < 0) {
    if (tab == kAttributesTab && cell.column == 0 && !list.rows.empty()) {
      const auto& last = list.rows.back();
      const int height = last.second - last.first;
      // A click in the band under the last row, as high as that row, adds an attribute: with a
      // last row from 40 to 60, y from 60 to 79 counts.
      if (y >= last.second && y < last.second + height) AddNewAttribute();
    }
    return false;
  }
  cursor = cell;
  ShowCellText();
  return true;
}

void AttributeForm::AddNewAttribute() {
  XTrunk* trunk = Trunk();
  if (trunk == nullptr) return;
  trunk->PutAttribute(kNewAttributeName, "-", "", 1);
  // The rows are made again first, since the cursor's row is taken from their new count.
  Refresh(false);
  cursor = {static_cast<int>(rows.size()) - 1, 0};
  ShowCellText();
}

void AttributeForm::SortUserAttributes() {
  if (XTrunk* trunk = Trunk()) trunk->SortAttributes();
  // The cursor keeps its row number, so the editor may now show another attribute.
  Refresh(false);
}

std::string AttributeForm::CopyText() const { return breaks_to_bars(editor); }

void AttributeForm::FinishPropertyCommit(XTrunk& trunk, int redraw_flag) {
  view_.MarkModified(&trunk);
  if (XTrunk* root = view_.RootTrunk()) root->UpdateWorldTransforms(1);
  view_.RefreshDisplayFlags();
  view_.Redraw(redraw_flag);
}

// Checks the edit against the trunk's current table and writes the whole row with one column
// replaced. False means nothing was written: no such row, an unchanged text or a column that may
// not be edited.
bool AttributeForm::CommitAttribute(XTrunk& trunk, const std::string& text) {
  const int row = cursor.row;
  if (row < 0 || row >= static_cast<int>(rows.size())) return false;
  const int index = row_map[static_cast<std::size_t>(row)];
  // The columns not edited come from the trunk itself, whole.
  AttributeRow current = rows[static_cast<std::size_t>(row)];
  if (index >= 0) {
    const std::vector<AttributeRow> table = attribute_table(trunk);
    if (index >= static_cast<int>(table.size())) return false;
    current = table[static_cast<std::size_t>(index)];
  }
  // List rows 0 to 9 keep their name and unit, and their value can change only while user_name is
  // empty; from row 10 on all three columns are open.
  const bool user_row = row >= kSystemRows;
  switch (cursor.column) {
    case 0:
      if (!user_row || str_compare_nocase(text.c_str(), current.name.c_str()) == 0) return false;
      current.name = text;
      break;
    case 1:
      if ((!user_row && !view_.user_name.empty()) || text == current.value) return false;
      current.value = text;
      break;
    case 2:
      if (!user_row || text == current.unit) return false;
      current.unit = text;
      break;
    default:
      return false;
  }
  // Index -1, a ledger field the trunk lacks, is passed on as it is.
  if (trunk.SetAttributeAt(index, current.name.c_str(), current.value.c_str(), current.unit.c_str()) == 1)
    view_.MarkModified(&trunk);
  // True whatever SetAttributeAt returned, so CommitEdit refreshes the list either way.
  return true;
}

bool AttributeForm::CommitEdit() {
  XTrunk* trunk = Trunk();
  if (trunk == nullptr) return false;
  const std::string text = breaks_to_bars(editor);
  if (tab == kTrunkTab) {
    view_.TrunkPropertyList(trunk, nullptr, nullptr, cursor.row, cursor.column, text.c_str(), kWriteRow);
    FinishPropertyCommit(*trunk, 1);
  } else if (tab == kItemTab) {
    const int item = Item();
    if (item >= 1 && item < trunk->item_count()) {
      view_.ShapePropertyList(trunk->item(item), nullptr, nullptr, cursor.row, 0, text.c_str(), kWriteRow, nullptr);
      FinishPropertyCommit(*trunk, 0);
    }
  } else if (!CommitAttribute(*trunk, text)) {
    return false;
  }
  Refresh(false);
  return true;
}

}  // namespace attribute
