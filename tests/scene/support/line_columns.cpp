/*
 * Splits a model line into raw columns and builds one from a column map, with column 0 holding the
 * kind word.
 */
#include "tests/scene/support/line_columns.h"

namespace scene_test {

std::vector<std::string> split_columns(std::string_view line, char separator) {
  const std::size_t last_break = line.rfind('\n');
  if (last_break != std::string_view::npos) line.remove_prefix(last_break + 1);
  std::vector<std::string> columns(1);
  bool quoted = false;
  for (char c : line) {
    // Quotes stay in the column's text; they just switch splitting off and on.
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) columns.emplace_back();
    else columns.back().push_back(c);
  }
  return columns;
}

std::string make_line(std::string_view kind, const std::map<int, std::string>& columns) {
  std::string line(kind);
  // Unset columns stay empty and keys outside 1 to 39 are ignored.
  for (int i = 1; i <= 39; ++i) {
    line.push_back('\t');
    const auto found = columns.find(i);
    if (found != columns.end()) line.append(found->second);
  }
  return line;
}

}  // namespace scene_test
