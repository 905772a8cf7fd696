/*
 * Cuts the first field off a model line and works out from such words how "notreal" and "real"
 * lines leave a flag. Both flag functions go through line_word and is_word, so they match words
 * alike.
 */
#include "xview/document/line_word.h"

#include <algorithm>
#include <cstring>

#include "common/text/heap_string.h"
#include "common/text/tokenizer.h"

const TokSeps& line_field_seps() {
  static const TokSeps seps("\t", ",");
  return seps;
}

// The result points into the given line, which must outlive it. For TAB, notreal, comma, 1 the
// word is notreal and after points at the 1.
LineWord line_word(const char* line) {
  LineWord cut;
  cut.start = line;
  while (*cut.start == '\t' || *cut.start == ' ' || *cut.start == ',') ++cut.start;
  int pos = 0, len = 0;
  // A line of nothing but separators skips the tokenizer and yields an empty word.
  const int rest = *cut.start != '\0' ? tok_next(cut.start, &pos, &len, line_field_seps()) : -1;
  cut.word = std::string_view(cut.start + pos, static_cast<std::size_t>(len));
  cut.separated = rest >= 0;
  cut.after = rest >= 0 ? cut.start + rest : cut.start + std::strlen(cut.start);
  return cut;
}

bool is_word(std::string_view word, std::string_view keyword) {
  return word.size() == keyword.size() &&
         str_compare_nocase_n(word.data(), keyword.data(), static_cast<int>(word.size())) == 0;
}

bool not_real_after(bool before, std::span<const std::string> lines) {
  bool on = before;
  for (const std::string& line : lines) {
    const std::string_view word = line_word(line.c_str()).word;
    if (is_word(word, "notreal")) on = true;
    if (is_word(word, "real")) on = false;
  }
  return on;
}

bool turn_real_after(bool earlier_turn_real, std::span<const std::string> later, bool later_turn_real) {
  const bool flag_word_later = std::any_of(later.begin(), later.end(), [](const std::string& line) {
    const std::string_view word = line_word(line.c_str()).word;
    return is_word(word, "notreal") || is_word(word, "real");
  });
  // An earlier true survives only if no later line is a flag word; a later true wins regardless.
  return later_turn_real || (earlier_turn_real && !flag_word_later);
}
