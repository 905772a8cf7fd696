/*
 * Gathers pieces in a fixed buffer and moves them to the caller's string. Whatever bypasses the
 * buffer is appended through Flush, so the earlier pieces go first and the order holds.
 */
#include "scene/lines/line_builder.h"

#include <charconv>

#include "common/text/number_text.h"
#include "scene/record/model_number.h"

// Only references are kept: the string and the separator text must both outlive the builder. A
// null separator means TAB.
LineBuilder::LineBuilder(std::string& out, const char* separator)
    : out_(out), separator_(separator != nullptr ? separator : "\t") {}

std::string& LineBuilder::Flush() {
  out_.append(buffer_, used_);
  used_ = 0;
  return out_;
}

LineBuilder& LineBuilder::AddNumber(double number) {
  // num_chars writes straight into the buffer, so room for the longest number is made first; a
  // null result leaves the number to append_model_number.
  if (kBufferSize - used_ < kNumberCharsMax) Flush();
  if (const char* end = num_chars(number, buffer_ + used_)) used_ = static_cast<std::size_t>(end - buffer_);
  else append_model_number(Flush(), number);
  return *this;
}

LineBuilder& LineBuilder::AddLong(std::string_view text) {
  Flush().append(text);
  return *this;
}

void LineBuilder::Integer(int value) {
  Column();
  char digits[16];
  Add(std::string_view(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)));
}

void LineBuilder::Text(const char* text) {
  Column();
  if (text != nullptr && *text != '\0') append_text_field(Flush(), text, FieldLevel::kColumn);
}

void LineBuilder::Name(const char* text) {
  Column();
  if (text != nullptr && *text != '\0') append_name_field(Flush(), text);
}

void append_number(std::string& out, double value) { append_model_number(out, value); }
