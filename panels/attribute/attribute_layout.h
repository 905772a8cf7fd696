#pragma once
// The attribute window's geometry without its widgets: which cell lies
// under a point, the help page of a cell, and the column widths and editor
// pane height kept in the settings.

#include <array>
#include <string>
#include <vector>

namespace attribute {

inline constexpr int kMinEditorHeight = 10;

// The list as drawn: each column's left edge and width taken on the first
// row, and each row's top and bottom.
struct ListGeometry {
  std::array<int, 3> left{}, width{};
  std::vector<std::pair<int, int>> rows;
};

struct Cell {
  int row = -1, column = 0;
  bool operator==(const Cell&) const = default;
};

// The cell under (x, y) on a tab; row -1 when no row holds y strictly.
Cell cell_at(int x, int y, int tab, const ListGeometry& list);

// The help page of a cell: "page#anchor" or the page alone.
std::string help_page(int tab, int row, int column);

// Pixel widths per tab and column, with the editor pane's height.
struct ColumnWidths {
  std::array<std::array<int, 3>, 3> width{{{100, 300, 64}, {100, 300, 64}, {100, 300, 64}}};
  int editor_height = 32;

  // From the settings file's "PropColmn" section, defaults for what is
  // missing.
  static ColumnWidths Load();
  void Save() const;
};

}  // namespace attribute
