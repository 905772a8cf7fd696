/*
 * Takes fields off the front of a line, shortening the caller's text in place so that repeated
 * calls walk through it. A comma after a field is turned into a blank, which the next call skips;
 * a comma met at the start of a call therefore means an empty field. A result of 0 can be an empty
 * field or the end of the text.
 */
#include "figure2d/text/field_tokenizers.h"

#include <cstring>
#include <string_view>

#include "figure2d/core/engine_utils.h"

namespace {

bool is_space(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\f'; }
bool ends_unquoted(char c) { return std::strchr(" ,\t\f\r\n\"", c) != nullptr; }

// The ranges overlap, hence memmove; the extra 1 carries the terminator along. count must not
// exceed the text's length.
void drop_front(char* text, std::size_t count) { std::memmove(text, text + count, std::strlen(text + count) + 1); }

constexpr unsigned kWideBlank = 0x8140;
constexpr unsigned kWideQuote = 0x8168;
constexpr unsigned kWideComma = 0x8143;
constexpr unsigned kWideStop = 0x8141;

// Lead byte high, trail byte low: 0x81 0x40 gives 0x8140. A lone last byte comes back as itself
// and so can't equal a wide code.
unsigned wide_at(const char* text, std::size_t i, std::size_t len) {
  if (i + 1 >= len) return i < len ? static_cast<unsigned char>(text[i]) : 0;
  return static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]);
}

void put_wide(char* text, std::size_t i, unsigned code) {
  text[i] = static_cast<char>(code >> 8);
  text[i + 1] = static_cast<char>(code & 0xFF);
}

}  // namespace

int next_field(char* text, char* field, int field_size) {
  if (field == nullptr || field_size < 1) return 0;
  field[0] = '\0';
  if (text == nullptr) return 0;
  std::size_t i = 0;
  while (is_space(text[i])) ++i;
  if (text[i] == '\0') {
    text[0] = '\0';
    return 0;
  }
  const bool quoted = text[i] == '"';
  if (quoted) ++i;
  const std::size_t begin = i;
  if (quoted) {
    while (text[i] != '\0' && text[i] != '"' && text[i] != '\r' && text[i] != '\n') ++i;
  } else if (text[i] != ',') {
    while (text[i] != '\0' && !ends_unquoted(text[i])) ++i;
  }
  const int length = copy_sjis_bounded(field, field_size, std::string_view(text + begin, i - begin));
  if (text[i] == '\0') {
    text[0] = '\0';
    return length;
  }
  if (quoted && text[i] == '"') text[i] = ' ';
  std::size_t p = i;
  while (text[p] == ' ' || text[p] == '\t' || text[p] == '\f') ++p;
  // Without this, "a ,b" would yield an empty field between a and b.
  if (text[p] == ',') text[p] = ' ';
  // Drops the delimiter too, which exists because the end of the text returned above: "a,b" leaves
  // "b".
  drop_front(text, i + 1);
  return length;
}

// Steps two bytes at a time, so a single-byte character would shift the pairing of those after it.
int next_wide_field(char* text, char* field, int field_size) {
  if (field == nullptr || field_size < 1) return 0;
  field[0] = '\0';
  if (text == nullptr) return 0;
  const std::size_t len = std::strlen(text);
  std::size_t i = 0;
  while (i < len && wide_at(text, i, len) == kWideBlank) i += 2;
  if (i >= len) {
    text[0] = '\0';
    return 0;
  }
  const bool quoted = wide_at(text, i, len) == kWideQuote;
  if (quoted) i += 2;
  const std::size_t begin = i;
  const unsigned first = wide_at(text, i, len);
  if (quoted) {
    while (i < len && wide_at(text, i, len) != kWideQuote) i += 2;
  } else if (first != kWideComma && first != kWideStop) {
    for (; i < len; i += 2) {
      const unsigned c = wide_at(text, i, len);
      if (c == kWideBlank || c == kWideComma || c == kWideStop || c == kWideQuote) break;
    }
  }
  // With an odd length the last step of two overshoots by one.
  if (i > len) i = len;
  const int length = copy_sjis_bounded(field, field_size, std::string_view(text + begin, i - begin));
  if (quoted && i + 1 < len && wide_at(text, i, len) == kWideQuote) put_wide(text, i, kWideBlank);
  for (std::size_t p = i; p + 1 < len; p += 2) {
    const unsigned c = wide_at(text, p, len);
    if (c == kWideComma || c == kWideStop) {
      put_wide(text, p, kWideBlank);
      // Only one comma is used up, so two in a row still give an empty field.
      break;
    }
    if (c != kWideBlank) break;
  }
  // The delimiter stays, by now a blank that the next call skips.
  drop_front(text, i);
  return length;
}

void trim_field(char* text) {
  if (text == nullptr) return;
  std::size_t front = 0;
  while (text[front] == ' ' || text[front] == '"') ++front;
  drop_front(text, front);
  // Measured again because the text has just moved forward.
  std::size_t len = std::strlen(text);
  while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '"' || text[len - 1] == '\n')) text[--len] = '\0';
}
