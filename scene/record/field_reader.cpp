#include "scene/record/field_reader.h"

#include <algorithm>
#include <cstring>

#include "common/text/decimal_parse.h"

namespace {

constexpr std::size_t kNumberBytes = 110;

}  // namespace

FieldReader::FieldReader(char* text, const TokSeps& separators)
    : FieldReader(text, std::strlen(text), separators) {}

FieldReader::FieldReader(char* text, std::size_t length, const TokSeps& separators)
    : text_(text), end_(text + length), separators_(separators) {
  if (*text_ == '\0') pos_ = -1;
}

// The field's length is known: its parts need not measure it again.
FieldReader FieldReader::NextParts(const TokSeps& separators) {
  std::size_t length = 0;
  char* field = Next(&length);
  return FieldReader(field, length, separators);
}

char* FieldReader::Next() {
  std::size_t length = 0;
  return Next(&length);
}

int FieldReader::NextInt(int default_value) {
  std::size_t length = 0;
  char* field = Next(&length);
  return field_int({field, length}, default_value);
}

int field_int(std::string_view field, int default_value) {
  if (field.empty()) return default_value;
  return text_to_int(field.substr(0, std::min(field.size(), kNumberBytes)));
}
