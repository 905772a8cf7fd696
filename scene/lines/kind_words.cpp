// The kind word of a line as an ObjectTypeCode, tested in a fixed order so
// that longer prefixes ("ba", "hp", "pu") win over their first letter.
#include <string_view>

#include "scene/record/cobjecta.h"

namespace {

struct KindPrefix {
  std::string_view prefix;
  bool whole_word;
  ObjectTypeCode kind;
};

constexpr KindPrefix kKindWords[] = {
    {"ba", false, kObjectBall},     {"b", false, kObjectBox},        {"c", false, kObjectCylinder},
    {"d", false, kObjectD3poly},    {"hp", false, kObjectHpoly},     {"h", false, kObjectHankyuu},
    {"k", false, kObjectKaiten},    {"pose2", true, kObjectPose},    {"pose", true, kObjectPose},
    {"pu", false, kObjectPutref},   {"p", false, kObjectPoly},       {"r", false, kObjectTrunk},
    {"t", false, kObjectTrunk},     {"stage2", true, kObjectStage},  {"stage", true, kObjectStage},
    {"s", false, kObjectSui},       {"z", false, kObjectZpoly},
};

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The words are plain ASCII: a text that matches one holds no two-byte
// character, so folding byte by byte compares as the Shift-JIS aware
// comparison would, without a call per kind word of every line read.
bool starts_with_word(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (fold(text[i]) != word[i]) return false;
  return true;
}

}  // namespace

int COBJECTA::SetTypeFromWord(const char* word) {
  const std::string_view text = word != nullptr ? word : "";
  // The words are lower case: a first letter that differs rules an entry
  // out before the comparison, as the comparison itself would.
  const char first = text.empty() ? '\0' : fold(text[0]);
  for (const KindPrefix& entry : kKindWords) {
    if (entry.prefix[0] != first) continue;
    const bool match = starts_with_word(text, entry.prefix) && (!entry.whole_word || text.size() == entry.prefix.size());
    if (match) {
      kind = entry.kind;
      return 1;
    }
  }
  kind = kObjectBox;
  return 0;
}
