// The key=value form of a line: a kind word followed by fields key=value.
#include <cstring>
#include <string>
#include <string_view>

#include "common/files/path_text.h"
#include "common/rules/action_tags.h"
#include "common/text/sjis_bytes.h"
#include "scene/record/field_reader.h"
#include "scene/record/text_fields.h"
#include "scene/record/cobjecta.h"

namespace {

// First byte c outside double quotes, or null.
char* find_unquoted(char* text, char c) {
  bool quoted = false;
  for (char* p = text; *p != '\0'; p += sjis_pair_at(p) ? 2 : 1) {
    if (*p == '"') quoted = !quoted;
    else if (*p == c && !quoted) return p;
  }
  return nullptr;
}

// Trims [start, end) as the tokenizer trims a field and ends it with a NUL.
char* trimmed(char* start, char* end) {
  int s = 0;
  int e = static_cast<int>(end - start);
  tok_trim_blanks(start, &s, &e);
  start[e] = '\0';
  return start + s;
}

// Cuts the next field off *rest at the first separator outside quotes. A
// line holding a TAB outside quotes anywhere is cut at TABs only, so that
// the last field of a TAB line keeps its commas too ("color=255,0,0").
char* next_field(char** rest, char separator) {
  char* text = *rest;
  char* end = find_unquoted(text, separator);
  if (end == nullptr) {
    end = text + std::strlen(text);
    *rest = end;
  } else {
    *rest = end + 1;
  }
  return trimmed(text, end);
}

const TokSeps& group_separators() {
  static const TokSeps seps(";");
  return seps;
}

bool is_word(std::string_view key, std::string_view word) {
  return path_text::equal_nocase(key, word);
}

bool is_paste_key(std::string_view key) {
  return is_word(key, "paste") || is_word(key, "putup") || is_word(key, "petan");
}

constexpr std::string_view kPlacementKeys[] = {"dx",  "dy",  "dz",  "rx",  "ry",
                                               "rz",  "odx", "ody", "odz", "orx",
                                               "ory", "orz", "w",   "d",   "h"};

}  // namespace

void COBJECTA::ParseKeyValueLine(const char* line) { ReadKeyValueLine(line, false); }

void COBJECTA::ReadKeyValueLine(const char* line, bool with_defaults) {
  std::string copy(line != nullptr ? line : "");
  char* rest = copy.data();
  const char separator = find_unquoted(rest, '\t') != nullptr ? '\t' : ',';
  SetTypeFromWord(next_field(&rest, separator));
  if (with_defaults) {
    // Items not given a colour show white; a trunk's colour overrides
    // every item it holds, so a trunk not given one keeps none (0).
    if (kind != kObjectTrunk) material_color_set_rgb(&colour, 0xFFFFFF);
    dispmode = 1;
  }
  // A paste value means what the line's kind makes of it, and an "object"
  // key after it may still change the kind: it is read last. Each paste
  // value replaces the one before, so the last one given is kept.
  std::string paste_key;
  std::string paste_value;
  while (*rest != '\0') {
    char* field = next_field(&rest, separator);
    char* equals = std::strchr(field, '=');
    char* value = field + std::strlen(field);
    if (equals != nullptr) {
      value = trimmed(equals + 1, equals + 1 + std::strlen(equals + 1));
      *equals = '\0';
    }
    const char* key = trimmed(field, field + std::strlen(field));
    if (is_paste_key(key)) {
      paste_key = key;
      paste_value = value;
    } else {
      SetKeyValue(key, value);
    }
  }
  if (!paste_key.empty()) SetKeyValue(paste_key.c_str(), paste_value.c_str());
  DecodeDispMode();
}

int COBJECTA::SetKeyValue(const char* key_text, const char* value_text) {
  const std::string_view key = key_text != nullptr ? key_text : "";
  std::string scratch(value_text != nullptr ? value_text : "");
  const char* value = scratch.c_str();
  const double number = field_double(scratch);
  for (int i = 0; i < 15; ++i)
    if (is_word(key, kPlacementKeys[i])) {
      if (i < 12) SetParamByIndex(i + 1, number);
      else sizes[i - 12] = number;
      return i + 1;
    }
  if (is_word(key, "object")) {
    SetTypeFromWord(value);
    return 0;
  }
  if (is_word(key, "wtop")) {
    wtop = number;
    return 16;
  }
  if (is_word(key, "dtop")) {
    FieldReader group(scratch.data(), group_separators());
    dtop = group.NextDouble();
    for (double& extra : dtop_extras) extra = group.NextDouble();
    return 17;
  }
  struct NumberKey {
    std::string_view word;
    double* field;
    int result;
  };
  const NumberKey numbers[] = {
      {"div", &div, 18},           {"domebtm", &domebtm, 19},         {"btmangle", &btmangle, 56},
      {"dometop", &dometop, 20},   {"topangle", &topangle, 55},       {"dispmode", &dispmode, 21},
      {"ambient", &colour.ambient, 25}, {"diffuse", &colour.diffuse, 26},
      {"specular", &colour.specular, 27}};
  for (const NumberKey& entry : numbers)
    if (is_word(key, entry.word)) {
      *entry.field = number;
      return entry.result;
    }
  const std::string_view components[] = {"red", "green", "blue"};
  for (int i = 0; i < 3; ++i)
    if (is_word(key, components[i])) {
      SetParamByIndex(kParamRed + i, number);
      return kParamRed + i;
    }
  if (is_word(key, "color")) {
    const int rgb = rgb_parse(value);
    if (rgb >= 0) material_color_set_rgb(&colour, rgb);
    return -1;
  }
  if (path_text::starts_with_nocase(key, "trans")) {
    colour.trans = number;
    return kParamTrans;
  }
  if (is_word(key, "name") || is_word(key, "myname") || is_word(key, "me")) {
    name.SetField(scratch);
    return 29;
  }
  if (is_word(key, "elder") || is_word(key, "eldername") || is_word(key, "ani")) {
    elder_name = set_text_field(elder_name, scratch);
    return 30;
  }
  if (is_paste_key(key)) {
    if (kind == kObjectTrunk) ReadKeyValueTrunkAttributes(value);
    else ParsePasteList(value);
    return 31;
  }
  if (is_word(key, "fix")) {
    fix_flags_parse(value, fix_flags, &fix_mode);
    return 32;
  }
  struct TextKey {
    std::string_view word;
    char** field;
    int result;
  };
  const TextKey texts[] = {{"poldat", &poldat, 33}, {"limit", &limit, 34}, {"comment", &comment, 37}};
  for (const TextKey& entry : texts)
    if (is_word(key, entry.word)) {
      *entry.field = set_text_field(*entry.field, scratch);
      return entry.result;
    }
  if (is_word(key, "action")) {
    action = set_text_field(action, scratch);
    action_attr_parse(action, &action_trigger, &action_tag_bits, &action_spare, &action_mode);
    return 35;
  }
  if (is_word(key, "camera")) {
    ParseCameraValue(value);
    return 36;
  }
  if (is_word(key, "thick")) {
    thickness_switch = scratch.empty() ? 0 : 1;
    FieldReader group(scratch.data(), group_separators());
    thickness[0] = group.NextDouble();
    thickness[1] = group.NextDouble(thickness[0]);
    return 38;
  }
  if (is_word(key, "shadow")) {
    FieldReader group(scratch.data(), group_separators());
    shadow = group.NextInt();
    hit_setting = group.NextInt();
    return 39;
  }
  return -1;
}
