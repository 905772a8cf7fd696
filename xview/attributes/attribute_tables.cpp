// The view's attribute column list and attribute tables of a subtree: one
// row per trunk, one TAB-ended cell per column, CR LF after each row.
#include <algorithm>
#include <string>
#include <utility>

#include "common/text/heap_string.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/attributes/table_text.h"
#include "xview/core/xview.h"

namespace {

// Fills the column list either from the names found in a subtree or from a pasted header line, and
// writes rows whose cells follow that list. attribute_columns is the shared state: collecting adds
// to it, reading a header replaces it, sorting reorders it. Header and rows go through the list in
// the same order, so it must not change between AttributeTableHeader and WriteAttributeRows.
bool same_nocase(const std::string& a, const std::string& b) { return str_compare_nocase(a.c_str(), b.c_str()) == 0; }

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return same_nocase(n, name); });
}

// Appends the cell of one column: a system key's value, or the user
// attribute's value followed by the quoted unit when the column is
// "<name>.unit" (a unit cell carries its own quotes).
void append_cell(std::string& out, const XTrunk& trunk, const std::string& column) {
  const int key = system_key_index(column.c_str());
  if (key >= 0) {
    append_table_cell(out, system_key_value(trunk, key));
    return;
  }
  const int row = trunk.attributes.Find(column.c_str());
  std::string cell = row >= 0 ? trunk.attributes.at(row).value : std::string();
  // The unit is the attribute's formula text. With W of value 100 and formula mm, column W gives
  // 100 and column W.unit gives "mm" in quotes, as long as no attribute is itself named W.unit.
  for (int i = 0; i < trunk.attributes.count(); ++i) {
    const AttributeRow& r = trunk.attributes.at(i);
    if (!same_nocase(column, r.name + ".unit")) continue;
    out += cell + '"' + r.formula + '"';
    return;
  }
  append_table_cell(out, cell);
}

}  // namespace

// Adds to the columns already there and skips names listed before, ignoring case. References give
// no names, but the walk goes on below them.
int XView::CollectAttributeNames(XTrunk* trunk) {
  const auto room = [this] { return attribute_columns.size() < static_cast<std::size_t>(kAttributeColumnMax); };
  walk_trunks(trunk, [&](XTrunk* t) {
    t->UpdateComputedAttributes();
    if (!room()) return false;
    if (t->display == 1 && t->IsRefer() == 0) {
      for (int i = 0; i < t->attributes.count() && room(); ++i) {
        const std::string& name = t->attributes.at(i).name;
        if (listed(attribute_columns, name)) continue;
        attribute_columns.push_back(name);
        // With one slot left the name takes it and its unit column is dropped.
        if (m_up_atr_with_unit == 1 && room()) attribute_columns.push_back(name + ".unit");
      }
    }
    return true;
  });
  return trunk != nullptr && !room() ? kAttributeColumnMax : static_cast<int>(attribute_columns.size());
}

std::string XView::AttributeTableHeader() const {
  std::string text;
  for (const std::string& column : attribute_columns) {
    append_table_cell(text, column);
    text += '\t';
  }
  return text + "\r\n";
}

int XView::WriteAttributeRows(std::string* text, XTrunk* trunk, int all) {
  if (text == nullptr) return 0;
  walk_trunks(trunk, [&](XTrunk* t) {
    if (t->display == 1 && (all != 0 || t->IsRefer() == 0)) {
      // Recalculated before the cells are read, so that the row shows current values.
      t->RecalculateAttributes();
      for (const std::string& column : attribute_columns) {
        append_cell(*text, *t, column);
        *text += '\t';
      }
      *text += "\r\n";
    }
    return true;
  });
  return 0;
}

// Each line tried overwrites attribute_columns, so after -1 they hold the cells of the last line
// tried. The result is a byte offset: for "Parts", CR LF, "#id" it is 7.
int XView::ReadAttributeHeader(const char* text, int* id_column) {
  if (text == nullptr) return -1;
  const std::string_view whole(text);
  for (const std::string_view line : table_lines(whole)) {
    attribute_columns = table_cells(line, kAttributeColumnMax);
    for (std::size_t i = 0; i < attribute_columns.size(); ++i) {
      if (attribute_columns[i].size() != 3 || str_compare_nocase(attribute_columns[i].c_str(), "#id") != 0) continue;
      if (id_column != nullptr) *id_column = static_cast<int>(i);
      return static_cast<int>(line.data() - whole.data());
    }
  }
  return -1;
}

int XView::SplitAttributeRow(const char* row, std::vector<std::string>* cells) {
  if (cells == nullptr) return 0;
  *cells = table_cells(row != nullptr ? row : "", kTableRowCellMax);
  return static_cast<int>(cells->size());
}

// Columns before first stay in place: with first 1, #id W D H becomes #id D H W. Testing k + 1 < n
// keeps an empty list from wrapping below zero.
void XView::SortAttributeColumns(int first) {
  const std::size_t n = attribute_columns.size();
  for (std::size_t k = static_cast<std::size_t>(std::max(first, 0)); k + 1 < n; ++k)
    for (std::size_t l = k + 1; l < n; ++l)
      if (str_compare_nocase(attribute_columns[l].c_str(), attribute_columns[k].c_str()) < 0)
        std::swap(attribute_columns[k], attribute_columns[l]);
}

// count is read as well as written: hits go in from *count on, so the caller sets it first, and
// output needs trunk_count slots.
void XView::CollectTrunksByAttributes(XTrunk* trunk, int* count, const char* const* items, int item_count,
                                      XTrunk** output) {
  if (count == nullptr || output == nullptr) return;
  walk_trunks(trunk, [&](XTrunk* t) {
    bool found = false;
    for (int k = 0; k < item_count && !found; ++k) {
      const int key = system_key_index(items[k]);
      if (items[k] == nullptr || (key >= 0 && key != kKeySysf)) continue;
      found = t->attributes.Find(items[k]) >= 0;
    }
    if (found && *count < trunk_count) output[(*count)++] = t;
    return true;
  });
}
