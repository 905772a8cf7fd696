#pragma once
// Walks the fields of a private, writable copy of a line or list with the
// common tokenizer. Each field is ended in place by a NUL written just
// behind its trimmed bytes (never into a later field), so nested readers
// can take a field apart in turn and the shared cut stack is never used.

#include <string_view>

#include "common/text/decimal_parse.h"
#include "common/text/field_scan.h"
#include "common/text/tokenizer.h"

class FieldReader {
 public:
  FieldReader(char* text, const TokSeps& separators);

  // The next field, trimmed as the tokenizer trims; "" once the text is
  // used up.
  char* Next();
  // The next field as a text: a doubled literal (common/text/quoted_literal.h)
  // that holds a doubled quote gives back the text it stands for, blanks at
  // its ends included; any other field reads as Next reads it.
  char* NextText();
  // The next field as a text its writer may mark: a doubled literal
  // followed by the mark, ";" that ends the field (where ";" separates
  // parts, an empty last part), gives back the text it stands for as well,
  // blanks and TABs at its ends included; any other field reads as
  // NextText reads it.
  char* NextMarkedText();
  // Reads the next field as a number (text that is no number reads as 0,
  // an empty field as the default). Inline with Next: a line runs it for
  // most of its fields.
  double NextDouble(double default_value = 0);
  int NextInt(int default_value = 0);
  // A reader over the next field's parts, the field ended in place.
  FieldReader NextParts(const TokSeps& separators);
  // True when no field is left.
  bool Done() const { return pos_ < 0; }

 private:
  FieldReader(char* text, std::size_t length, const TokSeps& separators);
  char* Text(bool marked);
  // The next field as Next ends it, with its length.
  char* Next(std::size_t* length);
  char* text_;
  char* end_;  // the text's NUL: an always-empty field
  const TokSeps& separators_;
  int pos_ = 0;
};

// A number field read whole: the writers put magnitudes of 1e100 and more
// in full decimal form, longer than the tokenizer's 110-byte number reads,
// and they must read back as written.
inline double field_double(std::string_view field, double default_value = 0) {
  return field.empty() ? default_value : text_to_double(field);
}
int field_int(std::string_view field, int default_value = 0);

inline char* FieldReader::Next(std::size_t* length) {
  *length = 0;
  if (pos_ < 0) return end_;
  int start = pos_;
  int len = 0;
  pos_ = field_scan::cuts(separators_) ? field_scan::cut_single_bytes(text_, &start, &len, separators_)
                                        : tok_next_span(text_, &start, &len, separators_);
  char* field = text_ + start;
  field[len] = '\0';
  *length = static_cast<std::size_t>(len);
  return field;
}

// Numbers take the field's length from the tokenizer rather than measure it.
inline double FieldReader::NextDouble(double default_value) {
  std::size_t length = 0;
  char* field = Next(&length);
  return field_double({field, length}, default_value);
}
