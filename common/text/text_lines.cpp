/*
 * Steps through NUL-terminated text by line or by semicolon field, handing back byte positions
 * that the caller passes in again until one is -1. Lines are found by line_length and
 * after_line_end together, so walking and copying split a text alike. Nothing is kept between
 * calls; the copy buffer and its capacity belong to the caller.
 */
#include "common/text/text_lines.h"

#include <cstdlib>
#include <cstring>

#include "common/text/sjis_bytes.h"

namespace {

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Start of the line after the line end at i, or -1 when nothing follows.
int after_line_end(const char* text, int i) {
  if (!is_line_end(text[i])) return -1;
  ++i;
  // Takes one more line-end byte of either kind: in CR LF CR LF the second pair is left as an
  // empty line, while LF LF counts as one end.
  if (is_line_end(text[i])) ++i;
  return text[i] == '\0' ? -1 : i;
}

int line_length(const char* text, int pos) {
  int i = pos;
  while (text[i] != '\0' && !is_line_end(text[i])) ++i;
  return i - pos;
}

}  // namespace

int text_next_line(const char* text, int pos, int* len) {
  *len = 0;
  if (text == nullptr || pos < 0) return -1;
  *len = line_length(text, pos);
  return after_line_end(text, pos + *len);
}

int text_find_semicolon(const char* text, int pos, int* len) {
  *len = 0;
  if (text == nullptr || pos < 0) return -1;
  bool quoted = false;
  int i = pos;
  while (text[i] != '\0') {
    if (sjis_pair_at(text + i)) {
      i += 2;
      continue;
    }
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == ';' && !quoted) {
      *len = i - pos;
      return i + 1;
    }
    ++i;
  }
  *len = i - pos;
  // The last field has no semicolon, yet its length is already set, so callers must use it before
  // stopping on -1.
  return -1;
}

void text_cut_line(char* text) {
  if (text == nullptr) return;
  for (int i = 0; i < 64000 && text[i] != '\0'; ++i) {
    if (sjis_is_lead(static_cast<unsigned char>(text[i]))) {
      if (text[++i] == '\0') return;
      continue;
    }
    if (is_line_end(text[i])) {
      text[i] = '\0';
      return;
    }
  }
}

char* text_copy_line(char* buffer, const char* text, int pos, int* next, int* capacity) {
  *next = -1;
  if (buffer == nullptr) *capacity = 0;
  if (buffer != nullptr) buffer[0] = '\0';
  if (text == nullptr || pos < 0) return buffer;
  int n = line_length(text, pos);
  // With capacity 1000 and n 995, 1005 bytes are needed and the buffer grows to 2000.
  if (n > 0 && *capacity < n + 10) {
    // Growth in steps of 1000 bytes keeps repeated copies from reallocating.
    int grown = *capacity + ((n + 10 - *capacity + 999) / 1000) * 1000;
    char* moved = static_cast<char*>(std::realloc(buffer, static_cast<std::size_t>(grown)));
    // The old block is still valid and holds ""; next stays -1, which ends the caller's loop.
    if (moved == nullptr) return buffer;
    buffer = moved;
    *capacity = grown;
  }
  if (n > 0) {
    std::memcpy(buffer, text + pos, static_cast<std::size_t>(n));
    buffer[n] = '\0';
  }
  *next = after_line_end(text, pos + n);
  return buffer;
}
