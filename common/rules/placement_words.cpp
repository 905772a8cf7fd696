/*
 * Translates the words of an action text into numbers: parameter names into indexes, and value
 * words into doubles taken from the limits or the current value that the caller supplies.
 */
#include "common/rules/placement_words.h"

#include <string_view>

#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"

namespace {

struct Name {
  const char* text;
  int index;
};

constexpr Name kNames[] = {
    {"dx", 1},  {"dy", 2},  {"dz", 3},  {"rx", 4},   {"ry", 5},    {"rz", 6},
    {"odx", 7}, {"ody", 8}, {"odz", 9}, {"orx", 10}, {"ory", 11}, {"orz", 12},
    {"#shadow_tukihi", 43}, {"#shadow_jikoku", 44}, {"fw", 41}, {"light", 42},
};

int find_name(const char* name, bool grouped) {
  for (const Name& n : kNames) {
    bool in_group = n.text[0] == 'd' || n.text[0] == 'r' || n.text[0] == 'o' || n.text[0] == '#';
    // For grouped names the first letter must match exactly before the comparison without case:
    // "dX" gives 1, but "Dx" is never compared with "dx".
    if (in_group != grouped || (grouped && n.text[0] != name[0])) continue;
    if (str_compare_nocase(n.text, name) == 0) return n.index;
  }
  return -1;
}

// Three letters decide, so "maximum" counts as "max".
bool word_is(const char* text, const char* word) { return str_compare_nocase_n(text, word, 3) == 0; }

}  // namespace

int attr_index_by_name(const char* name) {
  if (name == nullptr) return 0;
  const char first = name[0];
  if (first == 'd' || first == 'r' || first == 'o' || first == '#') {
    int index = find_name(name, true);
    return index < 0 ? 0 : index;
  }
  int index = find_name(name, false);
  if (index >= 0) return index;
  // Reached only by names outside the group letters: "7" gives 7, while "45" is out of range and
  // gives 0.
  int number = text_to_int(name);
  return (number >= 0 && number <= 44) ? number : 0;
}

double value_word_parse(const char* text, double minimum, double maximum, double current,
                        int* now_flag) {
  if (now_flag != nullptr) *now_flag = 0;
  if (text == nullptr) return 0.0;
  if (word_is(text, "min")) return minimum;
  if (word_is(text, "max")) return maximum;
  if (word_is(text, "now")) {
    // The flag lets the caller tell "now" from a number that happens to equal the current value.
    if (now_flag != nullptr) *now_flag = 1;
    return current;
  }
  return text_to_double(text);
}

double value_word_parse_add(const char* text, double minimum, double maximum, double current,
                            double base, int* now_flag) {
  if (text != nullptr && !word_is(text, "min") && !word_is(text, "max") && !word_is(text, "now") &&
      word_is(text, "add")) {
    if (now_flag != nullptr) *now_flag = 0;
    // With base 10, "add5" gives 15; the three letters are skipped before the number is read.
    return base + text_to_double(std::string_view(text).substr(3));
  }
  return value_word_parse(text, minimum, maximum, current, now_flag);
}
