#pragma once
// Building and taking apart model lines in tests.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace scene_test {

// The raw columns of the line's last line (after its leading lines),
// split at separators outside double quotes.
std::vector<std::string> split_columns(std::string_view line, char separator = '\t');

// A line of the kind word and 39 TAB-separated columns, the given ones set.
std::string make_line(std::string_view kind, const std::map<int, std::string>& columns);

}  // namespace scene_test
