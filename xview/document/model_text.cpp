/*
 * Turns a model file's raw bytes into reader text, then judges that text by the first field of its
 * lines: one known record line is enough to accept it, and a leading "passwd" marks it closed.
 */
#include "xview/document/model_text.h"

#include <array>
#include <cstring>

#include "common/scramble/peg_scramble.h"
#include "common/text/heap_string.h"

namespace {

// First fields the reader takes as a whole word, and those it takes by prefix.
constexpr std::array<const char*, 19> kWords = {"trunk",  "refer",   "set",     "atr",    "pose",
                                                "pose2",  "pose3",   "stage2",  "stage3", "{",
                                                "}",      "excoms",  "excomsend", "excom;", "pushref",
                                                "popref", "notreal", "real",    "passwd"};
constexpr std::array<const char*, 11> kPrefixes = {"box",      "zpoly", "hpoly", "poly",    "d3poly", "cylinder",
                                                   "ball",     "sui",   "hankyuu", "kaiten", "dup"};

// The length test comes first because a field is a view with no terminator of its own, so the
// comparison stays within its n characters.
bool same_nocase(std::string_view field, const char* word, bool prefix) {
  const std::size_t n = std::strlen(word);
  if (field.size() < n || (!prefix && field.size() != n)) return false;
  return str_compare_nocase_n(field.data(), word, static_cast<int>(n)) == 0;
}

// Leading tabs, spaces and commas are skipped, but only a tab or comma ends the field: "box1,5"
// gives "box1" and matches by prefix, while "trunk 1" stays one field and fails the whole-word
// test.
bool is_record(std::string_view line) {
  const std::size_t start = line.find_first_not_of("\t ,");
  if (start == std::string_view::npos) return false;
  line.remove_prefix(start);
  const std::string_view field = line.substr(0, line.find_first_of("\t,"));
  for (const char* word : kWords)
    if (same_nocase(field, word, false)) return true;
  for (const char* word : kPrefixes)
    if (same_nocase(field, word, true)) return true;
  return false;
}

}  // namespace

std::string model_text_of(std::string bytes, bool peg) {
  if (peg) peg_xor_fixed(bytes.data(), static_cast<int>(bytes.size()));
  // Added after the XOR so that the terminator itself stays zero; the length passed on leaves it
  // out.
  bytes.push_back('\0');
  const int length = peg_unscramble(bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(bytes.size()) - 1);
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

bool text_holds_model(std::string_view text) {
  bool blank = true;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (is_record(line)) return true;
    // Unknown text only rules out the empty model; a record on a later line still returns true.
    if (line.find_first_not_of("\t ,") != std::string_view::npos) blank = false;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return blank;
}

bool text_is_closed(std::string_view text) {
  // Nothing is skipped ahead of the field, so "\r\npasswd" has an empty first field and is not
  // closed; WriteModelFile relies on this when it puts a blank line first.
  return same_nocase(text.substr(0, text.find_first_of("\t,\r\n")), "passwd", true);
}
