#pragma once
// Writing text fields so that the readers give them back in their own
// column, list entry or part. A text holding a separator of its level
// (outside its two-byte characters) is written between double quotes,
// which every reader honours; bytes a line
// cannot carry (CR, LF, a double quote at either end, an odd number of
// double quotes, any double quote inside a quoted text, since the
// reader's quote toggle would let its separators out) are written as
// blanks and counted; at either end of the text such blanks are left out
// with the bytes the reader trims there, so a written text reads back as
// written. Other texts are written exactly as they stand.

#include <string>
#include <string_view>

enum class FieldLevel {
  kColumn,    // a column of a line: TAB and comma separate
  kListPart,  // a part of a paste entry or trunk attribute: also "|" and ";"
};

void append_text_field(std::string& out, std::string_view text, FieldLevel level);
// Always between double quotes (trunk attribute values).
void append_quoted_field(std::string& out, std::string_view text);

// Bytes written as blanks since the program started.
long long blanked_field_bytes();
