/*
 * Cuts the text at each bar and the matching item at each semicolon, using views into the caller's
 * text without copying. The first item that begins with the word settles the answer: if its
 * numbers are unusable, later items are not tried.
 */
#include "scene/generators/bend_item.h"

#include <cmath>

#include "common/text/decimal_parse.h"
#include "scene/generators/generator_numbers.h"

namespace {

// Only the text is lowered, so the word must be given in lower case.
bool starts_with_nocase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
  }
  return true;
}

// The next ";"-closed field, blanks trimmed.
std::string_view next_field(std::string_view& text) {
  // Without a semicolon the whole rest is the field and the text becomes empty, so further calls
  // return empty fields.
  const std::size_t end = text.find(';');
  std::string_view field = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
  return field;
}

}  // namespace

std::optional<BendItem> find_bend_item(std::string_view poldat) {
  while (!poldat.empty()) {
    const std::size_t bar = poldat.find('|');
    std::string_view item = poldat.substr(0, bar);
    poldat = bar == std::string_view::npos ? std::string_view{} : poldat.substr(bar + 1);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    if (!starts_with_nocase(item, "magari")) continue;
    next_field(item);  // the word itself
    const double radius = text_to_double(next_field(item));
    const double angle = text_to_double(next_field(item));
    int per_turn = text_to_int(next_field(item));
    if (per_turn == 0) per_turn = 24;
    // The negated comparisons also reject NaN, which a plain "<= 0" would let through.
    if (!(radius > 0) || !(angle > 0) || per_turn <= 1 || !std::isfinite(radius) || !std::isfinite(angle))
      return std::nullopt;
    // Rounds to the nearest whole section: 90 degrees at 24 per turn is 90 / 15 = 6. An angle of 5
    // rounds to 0 and is raised to 1 below.
    const int sections = generator_numbers::truncate_to_int(angle / (360.0 / per_turn) + 0.5);
    return BendItem{radius, angle, sections < 1 ? 1 : sections};
  }
  return std::nullopt;
}
