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
