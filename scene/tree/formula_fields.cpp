#include "scene/tree/formula_fields.h"

#include "common/text/decimal_parse.h"
#include "common/text/number_text.h"

namespace {

std::string trimmed(std::string_view field) {
  constexpr std::string_view kTrim = " \t\"";
  const std::size_t first = field.find_first_not_of(kTrim);
  if (first == std::string_view::npos) return {};
  const std::size_t last = field.find_last_not_of(kTrim);
  return std::string(field.substr(first, last - first + 1));
}

}  // namespace

std::vector<std::string> formula_fields(std::string_view formula) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = formula.find(';', start);
    fields.push_back(trimmed(formula.substr(start, end == std::string_view::npos ? end : end - start)));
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
