/*
 * Writes row texts so that they read back whole, and reads a row piece field by field. RowFields
 * keeps the caller's pointer, which must outlive it, and one position that Text, Number and
 * Integer each move on, so calls must follow the order of the fields.
 */
#include "xview/document/row_fields.h"

#include "common/text/quoted_literal.h"
#include "common/text/tokenizer.h"
#include "xview/document/line_word.h"

namespace {

// The tokenizer trims the blanks at a field's ends.
bool BlankAtEnd(std::string_view text) { return !text.empty() && (text.front() == ' ' || text.back() == ' '); }

}  // namespace

bool holds_row_mark(std::string_view text) {
  for (const EntryMarkers* marks : {&kAttributeMarkers, &kPoseMarkers})
    if (find_first_marker(text, *marks).at != std::string_view::npos) return true;
  return false;
}

void append_row_text(std::string& out, std::string_view text) {
  if (text.find_first_of("\t,\"\r\n") == std::string_view::npos && !BlankAtEnd(text) && !holds_row_mark(text))
    out.append(text);
  else
    append_row_literal(out, text);
}

void append_row_piece_text(std::string& out, std::string_view text) {
  if (text.empty())
    append_row_literal(out, text);
  else
    append_row_text(out, text);
}

// On false neither the text nor pos_ has changed, so Text can cut the same field with the
// tokenizer.
bool RowFields::Literal(std::string* text) {
  const char* quote = text_ + pos_;
  while (*quote == ' ') ++quote;
  if (*quote != '"') return false;
  const std::string_view rest(quote);
  const std::size_t length = row_literal_length(rest);
  if (length == 0) return false;
  const char* after = quote + length;
  while (*after == ' ') ++after;
  // Text after the closing quote makes the field a stored text.
  if (*after != '\0' && *after != '\t' && *after != ',') return false;
  // Sized to the whole literal first as room to decode into, then cut to the length decoded.
  text->resize(length);
  text->resize(unrow_literal(rest.substr(0, length), text->data()));
  // With "a,b",5 the comma after the literal is at 5, so pos_ becomes 6; a separator that ends the
  // text opens no further field.
  pos_ = *after == '\0' || after[1] == '\0' ? -1 : static_cast<int>(after + 1 - text_);
  return true;
}

std::string RowFields::Text() {
  std::string text;
  spanned_ = false;
  // A literal returns with spanned_ still false, even with separators inside it.
  if (pos_ < 0 || Literal(&text)) return text;
  int start = pos_, len = 0;
  pos_ = tok_next(text_, &start, &len, line_field_seps());
  text.assign(text_ + start, static_cast<std::size_t>(len));
  spanned_ = text.find_first_of("\t,") != std::string::npos;
  return text;
}

// Moves a local position only, so the next read is unaffected.
int RowFields::FieldsLeft() const {
  int count = 0;
  for (int pos = pos_; pos >= 0; ++count) {
    int len = 0;
    pos = tok_next_span(text_, &pos, &len, line_field_seps());
  }
  return count;
}

double RowFields::Number() {
  int len = 0;
  return tok_next_double(text_, &pos_, &len, line_field_seps());
}

int RowFields::Integer() {
  int len = 0;
  return tok_next_int(text_, &pos_, &len, line_field_seps());
}
