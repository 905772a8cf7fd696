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

char* FieldReader::NextMarkedText() { return Text(true); }

char* FieldReader::Text(bool marked) {
  if (pos_ < 0) return end_;
  char* quote = text_ + pos_;
  while (*quote == ' ') ++quote;
  if (*quote != '"') return Next();
  const std::string_view rest(quote, static_cast<std::size_t>(end_ - quote));
  const std::size_t length = doubled_literal_length(rest);
  if (length == 0) return Next();
  char* after = quote + length;
  while (*after == ' ') ++after;
  std::size_t separator = separator_at(after, separators_);
  bool mark = false;
  if (marked && separator != 0) {
    mark = after[separator] == '\0';
  } else if (marked && *after == ';' && after == quote + length) {
    // Where ";" separates no fields, it marks the literal when it stands
    // right behind it and ends the field itself.
    const std::size_t next = separator_at(after + 1, separators_);
    mark = after[1] == '\0' || next != 0;
    if (mark) {
      ++after;
      separator = next;
    }
  }
  // Text after the literal makes the field a stored text.
  if (separator == 0 && after != end_) return Next();
  // Only a doubled quote inside, or where asked the mark behind it, tells
  // a written literal from a stored text between quotes, which reads
  // trimmed as it always has.
  if (!mark && rest.substr(1, length - 2).find('"') == std::string_view::npos) return Next();
  const std::size_t kept = undouble_literal(rest.substr(0, length), quote);
  quote[kept] = '\0';
  pos_ = separator == 0 || after[separator] == '\0' ? -1 : static_cast<int>(after + separator - text_);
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
