#pragma once
// Fields of the ";"-separated texts the action queues carry.

#include <string_view>
#include <vector>

namespace animation {

// Every field of the text, split at each separator (an empty text gives
// one empty field).
std::vector<std::string_view> split_fields(std::string_view text, char separator = ';');

// Field n (0-based), empty when the text has fewer.
std::string_view field_at(const std::vector<std::string_view>& fields, std::size_t n);

// The text's entries split at each "|" outside double quotes, empty ones
// left out.
std::vector<std::string_view> split_action_entries(std::string_view text);

}  // namespace animation
