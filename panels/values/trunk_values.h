#pragma once
// The values that the visible trunks have for one attribute key, as the
// interference dialog and the search window offer them.

#include <string>
#include <string_view>
#include <vector>

class XTrunk;
class XView;

// A trunk's value of key (compared with case): the ten system keys from
// the trunk itself ("#id", "#sw", "#sysf" as numbers), any other key the
// first non-empty value of the attribute rows of that name; "" for none.
std::string trunk_key_value(XTrunk& trunk, std::string_view key);

// Every visible trunk's value of key, the root included, empty values
// left out, sorted by bytes without duplicates.
std::vector<std::string> visible_trunk_values(const XView& view, std::string_view key);

// Index of the last entry equal to text without regard to ASCII case; -1
// when none.
int find_last_nocase(const std::vector<std::string>& list, std::string_view text);
// Index of the first entry that begins with text (ASCII case ignored); -1
// when none.
int find_first_prefix_nocase(const std::vector<std::string>& list, std::string_view text);
