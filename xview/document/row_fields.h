#pragma once
// The texts of the rows a trunk's block ends with ("atr", "pose3",
// "stage3"). A name, value, formula or row or entry name that a plain
// field would not carry whole (a TAB, comma, double quote, CR or LF, a row
// mark, or a blank at an end) is written as a row literal
// (common/text/quoted_literal.h); the readers take a literal that opens a
// field and closes at its end whole, marks and separators inside it
// included. Every other field is read as the tokenizer cuts it (quotes and
// blanks at its ends trimmed, backslashes standing), so stored rows read
// as they always have. Texts of any length are read whole.

#include <string>
#include <string_view>

#include "xview/document/marker_split.h"

inline constexpr EntryMarkers kAttributeMarkers = {"[a]", "[A]", "<a>", "<A>"};
inline constexpr EntryMarkers kPoseMarkers = {"[p]", "[P]", "<p>", "<P>"};

void append_row_text(std::string& out, std::string_view text);
// The same for the field a row piece starts with: the reader passes over
// the separators ahead of a piece, so an empty text there is written as an
// empty literal, which it reads as one.
void append_row_piece_text(std::string& out, std::string_view text);

// Reads the fields of one row piece (or a row's header) in order.
class RowFields {
 public:
  explicit RowFields(const char* text) : text_(text) {}

  std::string Text();
  double Number();
  int Integer();
  // Where the next field starts; -1 when none is left.
  int position() const { return pos_; }
  // Whether the last text read ran over a separator: a quote in it paired
  // with one in a later field, as no writer of rows puts it.
  bool Spanned() const { return spanned_; }
  // How many fields are left to read.
  int FieldsLeft() const;

 private:
  bool Literal(std::string* text);
  const char* text_;
  int pos_ = 0;
  bool spanned_ = false;
};

// Whether a text holds one of the row marks.
bool holds_row_mark(std::string_view text);
