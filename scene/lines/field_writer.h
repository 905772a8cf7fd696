#pragma once
// Writing text fields so that the readers give them back in their own
// column, list entry or part. A text holding a separator of its level
// (outside its two-byte characters) is written between double quotes,
// which every reader honours. A text whose double quotes would not read
// back (one left unpaired, one at an end, any inside such quotes) is
// written as a doubled literal (common/text/quoted_literal.h), which the
// field readers give back as it stood and which a reader toggling at
// every quote still ends in place. CR and LF, which no line can carry,
// are written as blanks and counted, and then the blanks the reader trims
// at either end are left out, so a written text reads back as written.
// Other texts are written exactly as they stand; backslashes always are.

#include <string>
#include <string_view>

enum class FieldLevel {
  kColumn,    // a column of a line: TAB and comma separate
  kListPart,  // a part of a paste entry or trunk attribute: also "|" and ";"
};

void append_text_field(std::string& out, std::string_view text, FieldLevel level);
// Always between double quotes (trunk attribute values, the last part of
// their entry), and then ";" when the text holds a double quote or starts
// or ends with a blank or TAB, which the entry readers take as the sign to
// read it whole (FieldReader::NextMarkedText). CR and LF are written as
// blanks, the blanks at its ends kept.
void append_quoted_field(std::string& out, std::string_view text);

// A name as a column (trunk and item names, "pushref" lines): one that
// starts or ends with a blank or TAB is written as append_quoted_field
// writes it, so it reads back whole (FieldReader::NextMarkedText); any
// other as append_text_field writes it.
void append_name_field(std::string& out, std::string_view text);

// A stored relative path: the readers trim blanks and TABs at a path's
// start, and ".\" before such a path keeps them and names the same file.
std::string path_kept_whole(std::string path);

// Bytes written as blanks since the program started.
long long blanked_field_bytes();
