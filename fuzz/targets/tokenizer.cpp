// The field tokenizer and line scanning over one text.
#include <string>

#include "common/text/text_lines.h"
#include "common/text/tokenizer.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text = fuzz::as_text(data, size);
  const TokSeps seps("\t", ",");
  char field[64];
  // Each pass asks for a string, an int and a double in turn, so "a,1,2.5" takes one pass. The
  // guard ends the loop after size + 1 passes even if the position stops advancing.
  for (int pos = 0, len = 0, guard = 0; guard <= static_cast<int>(text.size()); ++guard) {
    if (tok_next_string(text.c_str(), &pos, &len, seps, field, sizeof field) < 0) break;
    tok_next_int(text.c_str(), &pos, &len, seps);
    tok_next_double(text.c_str(), &pos, &len, seps);
  }
  for (int pos = 0, len = 0; pos >= 0 && pos < static_cast<int>(text.size());) {
    const int next = text_next_line(text.c_str(), pos, &len);
    // A next line that is not further on would repeat forever.
    if (next <= pos) break;
    pos = next;
  }
  // These calls edit in place, each working on what the one before left.
  std::string copy = text;
  tok_split_first(copy.data(), field, sizeof field, seps);
  str_trim_separators(copy.data());
  str_trim_blanks_quotes(copy.data());
  return 0;
}
