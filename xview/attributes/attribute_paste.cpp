// Attribute tables to and from the clipboard: rows keyed by "#id" go to the
// trunk of that id, other rows to the trunks below the selection whose
// first column matches.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/attributes/table_clipboard.h"
#include "xview/attributes/table_text.h"
#include "xview/core/xview.h"

namespace {

// Copying writes the attribute_columns header and then the rows to the clipboard as one text, so
// the columns have to be filled before. Pasting reads a header back into attribute_columns, which
// replaces the view's list, and then takes the lines one by one. The first column decides the path
// for the whole table: "#id" finds one trunk per row, and another name walks the trunks from the
// first selected one.
bool is_id_column(const std::string& name) { return str_compare_nocase(name.c_str(), "#id") == 0; }

}  // namespace

int XView::CopyAttributeTable(XTrunk* trunk, int all) {
  std::string text = AttributeTableHeader();
  WriteAttributeRows(&text, trunk, all);
  return put_table_text(text) ? 1 : 0;
}

void XView::ApplyAttributeRowByKey(XTrunk* trunk, const std::vector<std::string>& names,
                                   const std::vector<std::string>& values, int count) {
  if (count <= 0 || names.empty() || values.empty()) return;
  // The smallest of the three keeps i within both lists when a row is shorter than the header.
  const std::size_t used = std::min({static_cast<std::size_t>(count), names.size(), values.size()});
  const ReferHoldersKept kept(this);
  // A reference's own trunks take no rows through it.
  walk_trunks(trunk, [&](XTrunk* t) {
    if (t == root) return true;
    const char* own = t->GetAttributeText(names[0].c_str());
    const std::string mine = own != nullptr ? own : "";
    // An empty key matches trunks whose attribute is absent or empty; otherwise the texts are
    // compared ignoring case.
    const bool matches = (mine.empty() && values[0].empty()) ||
                         (!mine.empty() && str_compare_nocase(mine.c_str(), values[0].c_str()) == 0);
    if (matches)
      for (std::size_t i = 1; i < used; ++i)
        if (!is_id_column(names[i]))
          t->SetAttribute(names[i].c_str(), values[i].c_str(), "");
    return t->IsRefer() == 0;
  });
}

int XView::PasteAttributeTable() {
  const std::optional<std::string> text = take_table_text();
  if (!text) return 1;
  int id_column = -1;
  const int header = ReadAttributeHeader(text->c_str(), &id_column);
  if (header < 0) return 1;
  const std::vector<std::string> columns = attribute_columns;
  const bool by_id = is_id_column(columns.front());
  std::vector<std::string> row;
  for (const std::string_view line : table_lines(*text)) {
    // The lines are views into text, so the header line is known by its address.
    if (line.data() == text->data() + header) continue;
    const int cells = SplitAttributeRow(std::string(line).c_str(), &row);
    const int used = std::min(cells, static_cast<int>(columns.size()));
    // A blank line gives no cells; past this test row[0] exists.
    if (used <= 0) continue;
    if (!by_id) {
      XTrunk* selected = GetTrunk(selection[0]);
      if (selected == nullptr) continue;
      ApplyAttributeRowByKey(selected, columns, row, used);
      MarkModified(selected);
      continue;
    }
    XTrunk* trunk = FindTrunkById(text_to_int(row[0]));
    if (trunk == nullptr) continue;
    for (int i = 0; i < used; ++i)
      trunk->SetAttribute(columns[i].c_str(), row[i].c_str(), "");
    MarkModified(trunk);
  }
  return 1;
}
