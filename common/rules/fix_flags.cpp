/*
 * Converts twelve lock flags to a compact text and back. The text holds a mode letter, a default
 * and one field per flag, left empty where the flag equals the default.
 */
#include "common/rules/fix_flags.h"

#include <string>

#include "common/text/heap_string.h"
#include "common/text/tokenizer.h"

char* fix_flags_format(int mode, const int* flags, char* text, int size) {
  int set = 0;
  for (int i = 0; i < kFixFlagCount; ++i) set += flags[i] != 0;
  std::string out;
  if (set > 0) {
    // A tie of six and six takes 1 as the default.
    const bool default_clear = set < kFixFlagCount - set;
    out = mode == 0 ? "A" : "B";
    out += default_clear ? ";0" : ";1";
    for (int i = 0; i < kFixFlagCount; ++i) {
      const bool on = flags[i] != 0;
      // Flags 0 and 2 set in mode 0 give "A;0;1;;1" followed by nine ";".
      out += (on == !default_clear) ? ";" : (on ? ";1" : ";0");
    }
  }
  str_copy_bounded(text, out.c_str(), size);
  return text;
}

void fix_flags_parse(const char* text, int* flags, int* mode) {
  *mode = 0;
  for (int i = 0; i < kFixFlagCount; ++i) flags[i] = 0;
  if (text == nullptr || text[0] == '\0') return;
  int pos = 0, len = 0;
  int next = tok_next(text, &pos, &len, {";"});
  if (len > 0 && (text[pos] == 'B' || text[pos] == 'b')) *mode = 1;
  const int all = tok_next_int(text, &next, &len, {";"}, nullptr, 0, 0);
  for (int i = 0; i < kFixFlagCount; ++i) flags[i] = all != 0;
  for (int i = 0; i < kFixFlagCount && next >= 0; ++i) {
    const int value = tok_next_int(text, &next, &len, {";"}, nullptr, 0, 0);
    // An empty or absent field keeps the default filled in above.
    if (len > 0) flags[i] = value != 0;
  }
}
