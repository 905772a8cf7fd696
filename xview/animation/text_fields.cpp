/*
 * Cuts action texts into entries and fields without copying: the results are views into the
 * caller's text, which must outlive them.
 */
#include "xview/animation/text_fields.h"

namespace animation {

std::vector<std::string_view> split_fields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

std::string_view field_at(const std::vector<std::string_view>& fields, std::size_t n) {
  return n < fields.size() ? fields[n] : std::string_view{};
}

std::vector<std::string_view> split_action_entries(std::string_view text) {
  std::vector<std::string_view> entries;
  bool quoted = false;
  std::size_t start = 0;
  // Runs one step past the end so that the last entry is closed like the others. A quoted bar does
  // not split: a|"b|c" gives two entries, with the quotes kept.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '"') quoted = !quoted;
    if (i < text.size() && (text[i] != '|' || quoted)) continue;
    if (i > start) entries.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return entries;
}

}  // namespace animation
