#pragma once
// The attribute window without its widgets: the rows of the shown tab
// (attributes, trunk properties or one item's properties) with the map to
// the trunk's attribute table, the cell cursor, the editor's text and the
// rules by which an edited cell is written back.

#include <functional>
#include <string>
#include <vector>

#include "panels/attribute/attribute_layout.h"

class XView;
class XTrunk;

namespace attribute {

inline constexpr int kAttributesTab = 0, kTrunkTab = 1, kItemTab = 2;
// List rows below this are the system keys.
inline constexpr int kSystemRows = 10;
inline constexpr const char* kNewAttributeName = "#new item";

struct AttributeRow {
  std::string name, value, unit;
  bool operator==(const AttributeRow&) const = default;
};

enum class CellKey { Left, Right, Up, Down, Enter };

class AttributeForm {
 public:
  // The current ledger's fields, or null when no ledger is chosen.
  using LedgerFields = std::function<const std::vector<std::string>*()>;

  AttributeForm(XView& view, LedgerFields ledger);

  int tab = kAttributesTab;
  bool only_owned = false;  // with a ledger: only the fields the trunk has
  std::vector<AttributeRow> rows;
  // Per row: its index in the trunk's attribute table, -1 for a ledger
  // field the trunk lacks.
  std::vector<int> row_map;
  Cell cursor;
  std::string editor;  // the editor's text, line breaks as CR LF
  bool typed = false;  // something typed since the cell's text was shown

  XTrunk* Trunk() const;
  int Item() const;

  void SetTab(int new_tab);
  // Rows made again from the model; with reset the cursor goes to the
  // tab's first cell. The editor shows the current cell.
  void Refresh(bool reset_cursor);
  const std::string& CellText() const;
  void ShowCellText();
  // The cell cursor moved by a key; past the last row a new attribute.
  void MoveCursor(CellKey key);
  // A click in the list; true when a cell became current.
  bool Click(int x, int y, const ListGeometry& list);
  // Writes the editor's text back at the cursor; true when the window
  // refreshed (the tree is then told).
  bool CommitEdit();
  void AddNewAttribute();
  // "更新": the user attributes sorted by name.
  void SortUserAttributes();
  // The editor's text with bars for line breaks, for the clipboard.
  std::string CopyText() const;

 private:
  bool CommitAttribute(XTrunk& trunk, const std::string& text);
  void FinishPropertyCommit(XTrunk& trunk, int redraw_flag);

  XView& view_;
  LedgerFields ledger_;
};

}  // namespace attribute
