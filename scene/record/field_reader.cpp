#include "scene/record/field_reader.h"

#include <algorithm>
#include <cstring>

#include "common/text/decimal_parse.h"

namespace {

constexpr std::size_t kNumberBytes = 110;

}  // namespace

FieldReader::FieldReader(char* text, const TokSeps& separators)
    : text_(text), end_(text + std::strlen(text)), separators_(separators) {
  if (*text_ == '\0') pos_ = -1;
}

char* FieldReader::Next(std::size_t* length) {
  *length = 0;
  if (pos_ < 0) return end_;
  int start = pos_;
  int len = 0;
  pos_ = tok_next(text_, &start, &len, separators_);
  char* field = text_ + start;
  field[len] = '\0';
  *length = static_cast<std::size_t>(len);
  return field;
}

char* FieldReader::Next() {
  std::size_t length = 0;
  return Next(&length);
}

// Numbers take the field's length from the tokenizer rather than measure it.
double FieldReader::NextDouble(double default_value) {
  std::size_t length = 0;
  char* field = Next(&length);
  return field_double({field, length}, default_value);
}

int FieldReader::NextInt(int default_value) {
  std::size_t length = 0;
  char* field = Next(&length);
  return field_int({field, length}, default_value);
}

double field_double(std::string_view field, double default_value) {
  if (field.empty()) return default_value;
  return text_to_double(field);
}

int field_int(std::string_view field, int default_value) {
  if (field.empty()) return default_value;
  return text_to_int(field.substr(0, std::min(field.size(), kNumberBytes)));
}
