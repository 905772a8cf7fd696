#pragma once
// The texts of the rows a trunk's block ends with ("atr", "pose3",
// "stage3"). A name, value, formula or row or entry name that a plain
// field would not carry (a TAB, comma, double quote, CR or LF, or a row
// mark) is written as an escaped literal (common/text/quoted_literal.h);
// the readers take a literal that opens a field whole, marks and
// separators inside it included. Every other text stands as it is, and is
// read as the tokenizer cuts it, so stored rows read as they always have.

#include <string>
#include <string_view>

#include "xview/document/marker_split.h"

inline constexpr EntryMarkers kAttributeMarkers = {"[a]", "[A]", "<a>", "<A>"};
inline constexpr EntryMarkers kPoseMarkers = {"[p]", "[P]", "<p>", "<P>"};

void append_row_text(std::string& out, std::string_view text);

// Reads the fields of one row piece (or a row's header) in order.
class RowFields {
 public:
  explicit RowFields(const char* text) : text_(text) {}

  // The next field as a text; "" when it is longer than max - 1 bytes.
  std::string Text(std::size_t max);
  double Number();
  int Integer();
  // Where the next field starts; -1 when none is left.
  int position() const { return pos_; }

 private:
  bool Literal(std::size_t max, std::string* text);
  const char* text_;
  int pos_ = 0;
};
