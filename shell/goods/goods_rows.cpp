/*
 * Reads a folder into rows, gives the texts of their columns and orders them. ListGoodsFolder
 * decides what is listed, and the name it stores is Shift-JIS while the host path stays as the
 * file system gave it. GoodsSortState turns header clicks into a column and a direction and sorts
 * through CompareGoodsRows. Rows keep raw sizes and times, so those columns sort by value and not
 * by their displayed text.
 */
#include "shell/goods/goods_rows.h"

#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/folder_tree.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Only A to Z are folded; other bytes must be equal as they stand.
bool EqualNocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "a.b.fig" gives "fig"; a name without a dot and one ending in a dot both give an empty view.
std::string_view Extension(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

template <typename T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

bool PassesFilter(std::string_view name, std::string_view filter) {
  if (filter.empty()) return true;
  // A name without a dot has no extension and so matches no entry.
  if (name.find('.') == std::string_view::npos) return false;
  // For "box.FIGA" and "fig;figa" the first pass compares with "fig" and fails on length, the
  // prefix "fig;" is removed, and the second pass matches "figa".
  const std::string_view extension = Extension(name);
  while (true) {
    const auto cut = filter.find(';');
    // At the last entry cut is npos, and substr then takes the whole rest.
    if (EqualNocase(extension, filter.substr(0, cut))) return true;
    if (cut == std::string_view::npos) return false;
    filter.remove_prefix(cut + 1);
  }
}

std::string SizeText(std::uint64_t size) {
  if (size == 0) return "0KB";
  // Not a plain rounding up: 1 and 1023 bytes give "1KB", but 1024 bytes already give "2KB".
  return std::to_string(size / 1024 + 1) + "KB";
}

std::string GoodsRow::SizeText() const { return is_folder ? std::string() : ::SizeText(size); }

std::string GoodsRow::TypeText() const {
  if (is_folder) return platform::utf8_to_cp932("ファイル フォルダー");
  std::string upper(Extension(name));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return platform::utf8_to_cp932(upper.empty() ? "ファイル" : upper + " ファイル");
}

std::string GoodsRow::DateText() const {
  std::tm local{};
  if (!localtime_r(&modified, &local)) return {};
  char text[128];
  // strftime returns 0 when the text does not fit, which leaves the column empty.
  const std::size_t n = std::strftime(text, sizeof text, "%c", &local);
  return std::string(text, n);
}

std::string GoodsRow::AttributeText() const { return read_only ? "R" : ""; }

std::vector<GoodsRow> ListGoodsFolder(const fs::path& folder, std::string_view filter) {
  std::vector<GoodsRow> rows;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty range and so an empty list
  // instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string utf8 = entry.path().filename().string();
    if (utf8.empty() || utf8[0] == '.') continue;
    const std::string name = platform::utf8_to_cp932(utf8);
    // The conversion there and back must reproduce the name; otherwise the Shift-JIS form would
    // stand for a different name.
    if (platform::cp932_to_utf8(name) != utf8) continue;
    // Folders are filtered by name as well, so one is listed only when its own name ends in a
    // matching extension.
    if (!PassesFilter(name, filter)) continue;
    const auto status = platform::file_status(entry.path());
    if (!status) continue;
    GoodsRow row;
    row.name = name;
    row.host = entry.path();
    row.is_folder = status->is_directory;
    // A folder's size stays 0, and SizeText shows it as empty.
    if (!row.is_folder) row.size = status->size;
    row.modified = std::chrono::system_clock::to_time_t(status->modified);
    row.read_only = platform::is_read_only(entry.path());
    rows.push_back(std::move(row));
  }
  return rows;
}

int CompareGoodsRows(const GoodsRow& a, const GoodsRow& b, int column, bool descending) {
  int result = 0;
  if (a.is_folder != b.is_folder) {
    result = a.is_folder ? -1 : 1;
  } else {
    switch (static_cast<GoodsColumn>(column)) {
      case GoodsColumn::Size: result = Order(a.size, b.size); break;
      case GoodsColumn::Type: result = str_compare_nocase(a.TypeText().c_str(), b.TypeText().c_str()); break;
      case GoodsColumn::Date: result = Order(a.modified, b.modified); break;
      case GoodsColumn::Attributes: result = Order(a.read_only, b.read_only); break;
      default: result = str_compare_nocase(a.name.c_str(), b.name.c_str()); break;
    }
  }
  // The text comparison may return any magnitude; reduced to -1, 0 or 1 it can be negated without
  // overflow.
  result = result < 0 ? -1 : (result > 0 ? 1 : 0);
  // The negation covers the folder rule too, so descending puts folders last.
  return descending ? -result : result;
}

void GoodsSortState::Click(int column) {
  // A new column starts ascending. Clicking Size, Size, Name from the initial state gives Size
  // ascending, Size descending, Name ascending.
  if (column != column_) next_descending_ = false;
  column_ = column;
  descending_ = next_descending_;
  next_descending_ = !next_descending_;
}

void GoodsSortState::Sort(std::vector<GoodsRow>& rows) const {
  // The sort is stable: rows equal in the clicked column keep the order they had, so sorting by
  // name and then by type leaves the names ordered within a type.
  std::stable_sort(rows.begin(), rows.end(), [this](const GoodsRow& a, const GoodsRow& b) {
    return CompareGoodsRows(a, b, column_, descending_) < 0;
  });
}
