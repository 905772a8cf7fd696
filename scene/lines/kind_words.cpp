// The kind word of a line as an ObjectTypeCode, tested in a fixed order so
// that longer prefixes ("ba", "hp", "pu") win over their first letter.
#include <string_view>

#include "common/files/path_text.h"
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

}  // namespace

int COBJECTA::SetTypeFromWord(const char* word) {
  const std::string_view text = word != nullptr ? word : "";
  // The words are lower case: a first letter that differs rules an entry
  // out before the comparison, as the comparison itself would.
  const char first = text.empty() ? '\0' : (text[0] >= 'A' && text[0] <= 'Z' ? static_cast<char>(text[0] + 32) : text[0]);
  for (const KindPrefix& entry : kKindWords) {
    if (entry.prefix[0] != first) continue;
    const bool match = entry.whole_word ? path_text::equal_nocase(text, entry.prefix)
                                        : path_text::starts_with_nocase(text, entry.prefix);
    if (match) {
      kind = entry.kind;
      return 1;
    }
  }
  kind = kObjectBox;
  return 0;
}
