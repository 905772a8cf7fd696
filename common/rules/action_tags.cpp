/*
 * Recognises bracketed action tags by keyword, turns them into integer kinds and applies this to
 * the action attribute of an item. The attribute is cut at "|" into entries, and each entry at ";"
 * into a key and, for the h keys, a tag whose kind is OR-ed into the result. Keys and keywords
 * match without regard to case.
 */
#include "common/rules/action_tags.h"

#include <cstring>
#include <string>

#include "common/text/heap_string.h"
#include "common/text/tokenizer.h"

namespace {

struct Keyword {
  const char* word;
  int kind;
};

constexpr int kJcomKind = -1;  // decided by the value

// The first word that is a prefix of the tag wins; the "=" keeps "wav=" from matching a "wavs="
// tag.
constexpr Keyword kKeywords[] = {
    {"file=", 1},        {"jump=", 1},     {"exec=", 3},     {"open=", 2},
    {"web=", 4},         {"explore=", 8},  {"wav=", 0x10},   {"wavs=", 0x20},
    {"pose=", 0x40},     {"stage=", 0x80}, {"jimaku=", 0x100}, {"stop]", 0x200},
    {"jcom=", kJcomKind}, {"excoms=", 0x2000}, {"excom=", 0x4000}, {"tovb=", 0x8000},
    {"atrtovb=", 0x10000}, {"viewrendou=", 5},
};

// 0x400 when the second ":" field of the value reads as 1, else 0x800.
int jcom_kind(const char* value) {
  int pos = 0, len = 0;
  int second = tok_next(value, &pos, &len, {":"});
  // A value with a single field has no second one to test.
  if (second < 0) return 0x800;
  return tok_next_int(value, &second, &len, {":"}) == 1 ? 0x400 : 0x800;
}

// Position after the first closing byte from the start of the tag, or -1.
int closing_end(const std::string& tag, const char* closing) {
  int found = str_find(0, tag.c_str(), closing);
  return found >= 0 ? found + 1 : -1;
}

}  // namespace

int action_tag_kind(const char* text, int pos, int len, int* value_start, int* end) {
  if (value_start != nullptr) *value_start = -1;
  if (end != nullptr) *end = pos;
  if (text == nullptr || pos < 0 || (text[pos] != '[' && text[pos] != '<')) return 0;
  // The tag as bounded by len (a copy, so the caller's text stays as it is).
  std::string tag(text + pos, ::strnlen(text + pos, len < 0 ? 0 : static_cast<std::size_t>(len)));
  const char* after = tag.c_str() + 1;
  int kind = 0;
  // An unknown keyword leaves kind 0 but a value position right after the bracket, which tells it
  // from no tag at all (-1).
  int value = pos + 1;
  for (const Keyword& k : kKeywords) {
    int n = static_cast<int>(std::strlen(k.word));
    if (str_compare_nocase_n(after, k.word, n) != 0) continue;
    kind = k.kind == kJcomKind ? jcom_kind(after + n) : k.kind;
    // For "[web=a]" at pos 4 the value starts at 4 + 1 + 4 = 9, and *end becomes 4 + 7 = 11.
    value = pos + 1 + n;
    break;
  }
  if (value_start != nullptr) *value_start = value;
  if (end != nullptr) {
    // "]" is preferred to ">" whichever bracket opened the tag.
    int close = closing_end(tag, "]");
    if (close < 0) close = closing_end(tag, ">");
    *end = close < 0 ? -1 : pos + close;
  }
  return kind;
}

void action_attr_parse(const char* text, int* entry_kind, int* tag_kinds, int* spare,
                       int* entry_number) {
  int kind = 0, number = 1, tags = 0;
  std::string all = text == nullptr ? std::string() : std::string(text);
  for (int pos = 0; pos >= 0 && !all.empty();) {
    int len = 0;
    // Moves pos to the start of this entry; the returned position is negative after the last
    // entry, which ends the loop.
    int next = tok_next(all.c_str(), &pos, &len, {"|"});
    std::string entry = all.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(len));
    pos = next;
    int field = 0, key_len = 0;
    int after_key = tok_next(entry.c_str(), &field, &key_len, {";"});
    std::string key = entry.substr(static_cast<std::size_t>(field), static_cast<std::size_t>(key_len));
    auto is = [&](const char* word) { return str_compare_nocase(key.c_str(), word) == 0; };
    if (is("m") || is("m1") || is("m2")) {
      kind = 1;
      number = is("m2") ? 2 : 1;
    } else if (is("h") || is("h1") || is("h2")) {
      kind = 2;
      number = is("h2") ? 2 : 1;
      if (after_key >= 0) {
        int tag_len = 0;
        tok_next(entry.c_str(), &after_key, &tag_len, {";"});
        // "m1|h2;[web=x]" ends with kind 2, number 2 and tags 4; a further m entry would change
        // kind and number but keep the tags.
        tags |= action_tag_kind(entry.c_str(), after_key, tag_len, nullptr, nullptr);
      }
    }
  }
  if (entry_kind != nullptr) *entry_kind = kind;
  if (tag_kinds != nullptr) *tag_kinds = tags;
  if (spare != nullptr) *spare = 0;
  if (entry_number != nullptr) *entry_number = number;
}
