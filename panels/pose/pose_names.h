#pragma once
// Row and stage names of the pose window: names compare by their part
// before the first ":" ignoring case, lists show them sorted with one
// leading blank, and new stages take the next free "-NNN" number.

#include <string>
#include <string_view>
#include <vector>

class XView;
class XTrunk;

namespace pose {

// What the model reader keeps of a name, in bytes.
inline constexpr std::size_t kMaxNameBytes = 511;
inline constexpr const char* kDefaultStageName = "000-000:STAGE & POSE";

bool same_name(std::string_view a, std::string_view b);
// Exchange sort by the name comparison.
void sort_names(std::vector<std::string>& names);
std::string list_line(std::string_view name);
// The name as stored: cut to kMaxNameBytes at a character boundary.
std::string stored_name(std::string_view text);

// The named rows of one kind in every trunk of the table, the first of
// each name kept, sorted.
std::vector<std::string> stage_names(const XView& view, int kind);
// The names of one trunk's rows of a kind, in row order, sorted.
std::vector<std::string> row_names(const XTrunk& trunk, int kind);

// base numbered "-NNN" before its first ":" until no name in taken equals
// it; past 999 the last name tried.
std::string unique_stage_name(std::string_view base, const std::vector<std::string>& taken);

}  // namespace pose
