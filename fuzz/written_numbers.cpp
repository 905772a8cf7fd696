#include "fuzz/written_numbers.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xview/core/xview.h"

namespace fuzz {
namespace {

// Columns of a trunk or item line (the kind word is column 0).
constexpr int kLastNumberColumn = 28;
constexpr int kPolygonDataColumn = 33;
constexpr int kCameraColumn = 36;
constexpr int kThicknessColumn = 38;

// The columns of a line at TAB and ",", double-quoted texts kept whole.
std::vector<std::string_view> Columns(std::string_view line) {
  std::vector<std::string_view> columns;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] == '"') quoted = !quoted;
    if (i == line.size() || (!quoted && (line[i] == '\t' || line[i] == ','))) {
      columns.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return columns;
}

// Numbers are digits, signs, points, exponents and the "d" mark of a dtop
// group: the letters of "nan" and "inf" only come from a value that is
// not finite ("%lf" writes them so).
bool SpellsNotFinite(std::string_view field) {
  for (std::size_t i = 0; i + 3 <= field.size(); ++i) {
    std::string word(field.substr(i, 3));
    for (char& c : word) c = static_cast<char>(c | 0x20);
    if (word == "nan" || word == "inf") return true;
  }
  return false;
}

bool LineHasNotFinite(std::string_view line, PolygonData polygon_data) {
  const std::vector<std::string_view> columns = Columns(line);
  if (columns.empty()) return false;
  if (columns[0] == "set") {
    // Every "set" line but the light file's path holds numbers only.
    if (columns.size() < 2 || columns[1] == "last_light_path") return false;
    for (std::size_t i = 2; i < columns.size(); ++i)
      if (SpellsNotFinite(columns[i])) return true;
    return false;
  }
  const std::string_view word = columns[0];
  if (word.empty() || word == "atr" || word == "pose3" || word == "stage3" ||
      word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string_view::npos)
    return false;
  // Trunk and item lines: as many columns as a written one has.
  if (columns.size() <= kLastNumberColumn) return false;
  for (int i = 1; i <= kLastNumberColumn; ++i)
    if (SpellsNotFinite(columns[i])) return true;
  for (int i : {kCameraColumn, kThicknessColumn})
    if (static_cast<std::size_t>(i) < columns.size() && SpellsNotFinite(columns[i])) return true;
  return polygon_data == PolygonData::kNumbers && columns.size() > kPolygonDataColumn &&
         SpellsNotFinite(columns[kPolygonDataColumn]);
}

}  // namespace

void require_finite_numbers(std::string_view model_text, PolygonData polygon_data) {
  std::size_t start = 0;
  while (start < model_text.size()) {
    std::size_t end = model_text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = model_text.size();
    const std::string_view line = model_text.substr(start, end - start);
    if (LineHasNotFinite(line, polygon_data)) {
      std::fprintf(stderr, "a number that is not finite was written: %.*s\n", static_cast<int>(line.size()),
                   line.data());
      std::abort();
    }
    start = end + 1;
  }
}

void require_finite_model(XView& view, PolygonData polygon_data) {
  std::string written;
  view.WriteSettingLines(&written, "\t");
  view.WriteTrunkTreeText(view.root, &written, 1, 1);
  require_finite_numbers(written, polygon_data);
}

}  // namespace fuzz
