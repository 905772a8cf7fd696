#include "scene/lines/line_builder.h"

#include <charconv>

#include "common/text/number_text.h"

LineBuilder::LineBuilder(std::string& out, const char* separator)
    : out_(out), separator_(separator != nullptr ? separator : "\t") {}

void LineBuilder::Next() {
  if (columns_++ > 0) out_.append(separator_);
}

void LineBuilder::Number(double value) {
  Next();
  num_append(out_, value);
}

void LineBuilder::Integer(int value) {
  Next();
  char digits[16];
  out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void LineBuilder::Text(const char* text) {
  Next();
  if (text != nullptr) append_text_field(out_, text, FieldLevel::kColumn);
}

void LineBuilder::Raw(std::string_view text) {
  Next();
  out_.append(text);
}

void append_number(std::string& out, double value) { num_append(out, value); }
