#pragma once
// The word a model line begins with, as the reader matches it, and what
// the "notreal" and "real" words among kept lines leave the flag at.

#include <span>
#include <string>
#include <string_view>

class TokSeps;

// A model line's fields: TAB or comma separated.
const TokSeps& line_field_seps();

struct LineWord {
  const char* start = nullptr;  // after leading TABs, blanks and commas
  std::string_view word;        // the first field, trimmed of blanks and quotes
  const char* after = nullptr;  // past the field's separator; the line's end without one
  bool separated = false;       // a separator follows the field
};

LineWord line_word(const char* line);

// Whether the word is the keyword, letter case ignored, whole.
bool is_word(std::string_view word, std::string_view keyword);

// The not-real flag after the lines are read, given it before them: their
// last "notreal" or "real" line decides. References among them, whose
// files may turn it as well, are not followed.
bool not_real_after(bool before, std::span<const std::string> lines);

// Kept lines may hold a reference whose file, read among them, turned the
// flag off: read again, they leave it off though their last "notreal"
// says on. Whether the earlier lines followed by the later ones still do
// so: a "notreal" or "real" among the later ones decides afresh.
bool turn_real_after(bool earlier_turn_real, std::span<const std::string> later, bool later_turn_real);
