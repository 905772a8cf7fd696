#pragma once
// The goods browser's file list without its widgets: which files of a
// folder are listed, the texts of their columns and their order.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct GoodsRow {
  std::string name;  // Shift-JIS
  std::filesystem::path host;
  std::uint64_t size = 0;
  std::time_t modified = 0;
  bool is_folder = false;
  bool read_only = false;

  std::string SizeText() const;
  std::string TypeText() const;
  std::string DateText() const;
  std::string AttributeText() const;
};

inline constexpr std::string_view kGoodsFilter = "fig;figa";

// Whether the name's extension (after its last dot) equals, ASCII case
// ignored, one of the ";"-separated filter entries; an empty filter passes
// everything.
bool PassesFilter(std::string_view name, std::string_view filter);

// "0KB" for an empty file, else size / 1024 + 1 followed by "KB".
std::string SizeText(std::uint64_t size);

// The rows of a folder's files that pass the filter. Hidden entries (a
// name beginning with ".") and names that Shift-JIS cannot write are left
// out.
std::vector<GoodsRow> ListGoodsFolder(const std::filesystem::path& folder, std::string_view filter);

enum class GoodsColumn { Name = 0, Size = 1, Type = 2, Date = 3, Attributes = 4 };

// Folders first, then by the column; descending negates the whole order.
int CompareGoodsRows(const GoodsRow& a, const GoodsRow& b, int column, bool descending);

// The list's sort column and direction: the first click on a column sorts
// ascending, the next descending. A folder shown later keeps the order the
// user sees, so the direction does not flip behind the user's back.
class GoodsSortState {
 public:
  int column() const { return column_; }
  bool descending() const { return descending_; }
  // A click on a column: the order to sort by now.
  void Click(int column);
  // Sorts by the current column and direction.
  void Sort(std::vector<GoodsRow>& rows) const;

 private:
  int column_ = 0;
  bool descending_ = false;
  bool next_descending_ = false;
};
