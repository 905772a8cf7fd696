#include "scene/lines/line_builder.h"

#include <charconv>
#include <cmath>

#include "common/text/number_text.h"

LineBuilder::LineBuilder(std::string& out, const char* separator)
    : out_(out), separator_(separator != nullptr ? separator : "\t") {}

void LineBuilder::Next() {
  if (columns_++ > 0) out_.append(separator_);
}

void LineBuilder::Number(double value) {
  Next();
  append_number(out_, value);
}

void LineBuilder::Integer(int value) {
  Next();
  out_.append(std::to_string(value));
}

void LineBuilder::Text(const char* text) {
  Next();
  if (text != nullptr) append_text_field(out_, text, FieldLevel::kColumn);
}

void LineBuilder::Raw(std::string_view text) {
  Next();
  out_.append(text);
}

void append_number(std::string& out, double value) {
  // Whole numbers below 15 digits, most of a model's, give the same text
  // without the general conversion.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr;
    out.append(digits, end);
    return;
  }
  out.append(num_text(value, 1));
}
