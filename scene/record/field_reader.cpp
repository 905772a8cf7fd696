#include "scene/record/field_reader.h"

#include <algorithm>
#include <cstring>

#include "common/text/decimal_parse.h"
#include "common/text/quoted_literal.h"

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

namespace {

// The length of the separator at p, 0 when none of them starts there.
std::size_t separator_at(const char* p, const TokSeps& separators) {
  for (int k = 0; k < separators.count(); ++k) {
    const std::string_view sep = separators[k];
    if (!sep.empty() && std::strncmp(p, sep.data(), sep.size()) == 0) return sep.size();
  }
  return 0;
}

}  // namespace

char* FieldReader::NextText() { return Text(false); }

char* FieldReader::NextLastText() { return Text(true); }

char* FieldReader::Text(bool before_empty_part) {
  if (pos_ < 0) return end_;
  char* quote = text_ + pos_;
  while (*quote == ' ') ++quote;
  if (*quote != '"') return Next();
  const std::string_view rest(quote, static_cast<std::size_t>(end_ - quote));
  const std::size_t length = doubled_literal_length(rest);
  if (length == 0) return Next();
  char* after = quote + length;
  while (*after == ' ') ++after;
  const std::size_t separator = separator_at(after, separators_);
  // Text after the literal makes the field a stored text.
  if (separator == 0 && after != end_) return Next();
  const bool empty_part_after = separator != 0 && after[separator] == '\0';
  // Only a doubled quote inside, or where asked an empty part behind it,
  // tells a written literal from a stored text between quotes, which
  // reads trimmed as it always has.
  if (rest.substr(1, length - 2).find('"') == std::string_view::npos && !(before_empty_part && empty_part_after))
    return Next();
  const std::size_t kept = undouble_literal(rest.substr(0, length), quote);
  quote[kept] = '\0';
  pos_ = separator == 0 || empty_part_after ? -1 : static_cast<int>(after + separator - text_);
  return quote;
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
