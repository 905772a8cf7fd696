/*
 * Maps points to cells and cells to help pages, and keeps column widths and the editor height in
 * the settings. cell_at works only from the drawn geometry passed to it. Load and Save share one
 * section and the same keys, so what one writes the other finds.
 */
#include "panels/attribute/attribute_layout.h"

#include <algorithm>
#include <cstdio>

#include "shell/settings_file.h"

namespace attribute {

namespace {

constexpr char kSection[] = "PropColmn";
constexpr char kEditorHeightKey[] = "m_edit_h";

// Tab 1, column 2 gives the key "12".
std::string width_key(int tab, int column) { return std::to_string(tab) + std::to_string(column); }

}  // namespace

Cell cell_at(int x, int y, int tab, const ListGeometry& list) {
  Cell cell;
  for (int c = 0; c < 3; ++c) {
    const int w = list.width[static_cast<std::size_t>(c)];
    // A width outside 1 to 32000 ends the search and leaves column 0.
    if (w < 1 || w > 32000) break;
    // With left edges 0, 100, 400 and widths 100, 300, 64, x = 250 fails 100 > 250 and passes 400
    // > 250: column 1.
    if (list.left[static_cast<std::size_t>(c)] + w > x) {
      cell.column = c;
      break;
    }
  }
  for (std::size_t r = 0; r < list.rows.size(); ++r) {
    if (y > list.rows[r].first && y < list.rows[r].second) {
      cell.row = static_cast<int>(r);
      break;
    }
  }
  if (cell.row >= 0) cell.column = tab == 0 ? std::clamp(cell.column, 0, 2) : 1;
  return cell;
}

std::string help_page(int tab, int row, int column) {
  row = std::max(row, 0);
  if (tab == 0) {
    static constexpr const char* kAnchors[3] = {"item", "contents", "unit"};
    return std::string("700_calc.html#") + kAnchors[std::clamp(column, 0, 2)];
  }
  if (tab == 1) return "function.html";
  std::string anchor;
  // Row 0 gives A, 25 gives Z, 26 gives AA; from 51 on it stays at AZ.
  if (row < 26) {
    anchor = std::string(1, static_cast<char>('A' + row));
  } else {
    anchor = std::string("A") + static_cast<char>('A' + std::min(row - 26, 25));
  }
  return "300_making.html#" + anchor;
}

ColumnWidths ColumnWidths::Load() {
  ColumnWidths widths;
  SettingsFile settings;
  for (int t = 0; t < 3; ++t)
    for (int c = 0; c < 3; ++c) {
      int& w = widths.width[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)];
      // w is both target and default, so a missing key keeps the built-in width.
      settings.ini.GetInt(width_key(t, c).c_str(), &w, kSection, w);
    }
  settings.ini.GetInt(kEditorHeightKey, &widths.editor_height, kSection, widths.editor_height);
  widths.editor_height = std::max(widths.editor_height, kMinEditorHeight);
  return widths;
}

void ColumnWidths::Save() const {
  SettingsFile settings;
  for (int t = 0; t < 3; ++t)
    for (int c = 0; c < 3; ++c)
      settings.ini.SetDouble(width_key(t, c).c_str(), width[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)],
                             kSection);
  settings.ini.SetDouble(kEditorHeightKey, editor_height, kSection);
  settings.Write();
}

}  // namespace attribute
