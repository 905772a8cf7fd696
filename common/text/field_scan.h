#pragma once
// The field cut of the tokenizer for separators of one byte each, inline
// for the in-place field readers, which cut every field of every line a
// model holds; tok_next and tok_next_span cut through the same code.

#include "common/text/tokenizer.h"

namespace field_scan {

inline bool is_front_trim(char c) { return c == ' ' || c == '"' || c == '\t'; }
inline bool is_back_trim(char c) { return is_front_trim(c) || c == '\r' || c == '\n' || c == '\0'; }

// Narrows [*start, *end) as tok_trim_blanks describes.
inline void trim_blanks(const char* text, int* start, int* end) {
  int s = *start;
  int e = *end;
  while (s < e && is_front_trim(text[s])) ++s;
  while (e > s && is_back_trim(text[e - 1])) --e;
  if (s == e) s = e = *start;
  *start = s;
  *end = e;
}

// Whether the short scan below may cut for these separators: every one is
// one byte below 0x40 other than the quote (TokSeps::single_bytes), and
// there is one at all.
inline bool cuts(const TokSeps& seps) { return seps.single_bytes() && seps.count() > 0; }

// Only the separators, the quote and the NUL stop the scan: no trail byte
// can be one of them. The field's end (its separator or the NUL); *next
// gets the position behind the separator, -1 at the NUL.
inline int scan(const char* text, int start, const TokSeps& seps, int* next) {
  bool quoted = false;
  for (int i = start;; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x40 || !seps.stops(c)) continue;
    if (c == 0) {
      *next = -1;
      return i;
    }
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      *next = i + 1;
      return i;
    }
  }
}

// The field from *pos (not negative) trimmed into *pos and *len; the next
// field's position, -1 when the text ends there.
inline int cut(const char* text, int* pos, int* len, int field_end, int next) {
  int field_start = *pos;
  trim_blanks(text, &field_start, &field_end);
  *pos = field_start;
  *len = field_end - field_start;
  if (next >= 0 && text[next] == '\0') return -1;
  return next;
}

// tok_next_span for separators that cuts() accepts.
inline int cut_single_bytes(const char* text, int* pos, int* len, const TokSeps& seps) {
  int next = -1;
  const int field_end = scan(text, *pos, seps, &next);
  return cut(text, pos, len, field_end, next);
}

}  // namespace field_scan
