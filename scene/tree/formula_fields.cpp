/*
 * Splits formula text at its semicolons and trims each piece, so that callers can ask for a field
 * by number. formula_fields returns strings of its own, while formula_kind returns a view that
 * lasts only as long as the text behind it. Through formula_field, a missing field and an empty
 * one read the same.
 */
#include "scene/tree/formula_fields.h"

#include <algorithm>

#include "common/text/decimal_parse.h"
#include "common/text/number_text.h"

namespace {

// Only the ends are trimmed; blanks and quotes inside a field stay.
std::string_view trimmed(std::string_view field) {
  constexpr std::string_view kTrim = " \t\"";
  const std::size_t first = field.find_first_not_of(kTrim);
  if (first == std::string_view::npos) return {};
  const std::size_t last = field.find_last_not_of(kTrim);
  return field.substr(first, last - first + 1);
}

}  // namespace

std::string_view formula_kind(std::string_view formula) { return trimmed(formula.substr(0, formula.find(';'))); }

// An empty piece keeps its place: "sum;;price" gives "sum", "" and "price", and empty text gives
// one empty field.
std::vector<std::string> formula_fields(std::string_view formula) {
  std::vector<std::string> fields;
  // Formulas are split for every share of a total: one allocation for the list.
  fields.reserve(static_cast<std::size_t>(std::count(formula.begin(), formula.end(), ';')) + 1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = formula.find(';', start);
    fields.emplace_back(trimmed(formula.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

std::string formula_field(const std::vector<std::string>& fields, std::size_t i) {
  return i < fields.size() ? fields[i] : std::string();
}

int formula_decimals(const std::string& field) { return field.empty() ? 99 : text_to_int(field); }

std::string format_decimals(int decimals, double value) {
  char text[400];
  num_format_decimals(decimals, value, text, sizeof text);
  return text;
}
