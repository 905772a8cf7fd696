/*
 * Cuts fields out of Shift-JIS text at separators outside double quotes, mostly in place by
 * position and length. TokSeps turns the separator list into bit maps, which let the scan pass
 * over ordinary bytes with one test. The typed and string readers go through tok_next, which
 * shares cut_field with tok_next_span, so they agree on where fields lie. The cut stack is the one
 * piece of state shared between calls; its cuts and restores must pair up in last-in, first-out
 * order.
 */
#include "common/text/tokenizer.h"

#include <algorithm>
#include <cstring>

#include "common/text/decimal_parse.h"
#include "common/text/field_scan.h"
#include "common/text/sjis_bytes.h"

namespace {

// NUL, the double quote and the lead bytes 0x81-0x9F and 0xE0-0xFC.
constexpr std::array<std::uint64_t, 4> kScanStops = {
    (std::uint64_t{1} << 0) | (std::uint64_t{1} << '"'),
    0,
    0xFFFFFFFEull,                // 0x81-0x9F
    0x1FFFFFFFull << 32,          // 0xE0-0xFC
};

}  // namespace

TokSeps::TokSeps(std::initializer_list<const char*> separators) : stop_(kScanStops) {
  for (const char* s : separators) {
    if (s == nullptr || count_ == 7) break;
    add(s);
  }
  // The scan stops were preset with the lead bytes for the general case. With only single-byte
  // separators below 0x40 they are rebuilt from the separator starts, so two-byte characters no
  // longer interrupt the scan; NUL and the quote must be put back because first_ lacks them.
  if (single_bytes_) {
    stop_ = first_;
    stop_[0] |= (std::uint64_t{1} << 0) | (std::uint64_t{1} << '"');
  }
}

TokSeps::TokSeps(const char* s1, const char* s2, const char* s3, const char* s4, const char* s5,
                 const char* s6, const char* s7)
    : TokSeps({s1, s2, s3, s4, s5, s6, s7}) {}

// Keeps a view of the separator, not a copy, so the string must outlive the TokSeps. Text past 31
// bytes is ignored.
void TokSeps::add(const char* s) {
  std::string_view sep(s, ::strnlen(s, 31));
  seps_[count_++] = sep;
  if (sep.size() != 1 || static_cast<unsigned char>(sep[0]) >= 0x40 || sep[0] == '"') single_bytes_ = false;
  // An empty separator matches at every position, so every byte must count as a possible start.
  if (sep.empty()) {
    first_.fill(~std::uint64_t{0});
    stop_.fill(~std::uint64_t{0});
  } else {
    auto c = static_cast<unsigned char>(sep[0]);
    // The upper two bits pick the word and the lower six the bit: a comma, 0x2C, is bit 44 of word
    // 0.
    first_[c >> 6] |= std::uint64_t{1} << (c & 63);
    stop_[c >> 6] |= std::uint64_t{1} << (c & 63);
  }
}

int sjis_char_type(const char* text, int pos) {
  if (pos < 0) return -1;
  if (text == nullptr) return 0;
  auto c = static_cast<unsigned char>(text[pos]);
  if (c == 0) return 0;
  if (c < 0x20) return 3;
  // Tested before the single-byte ranges; a lead byte without a valid trail byte falls through to
  // 4.
  if (sjis_pair_at(text + pos)) return 2;
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xDF)) return 1;
  return 4;
}

int sjis_char_type_ex(const char* text, int pos) {
  int type = sjis_char_type(text, pos);
  if (type != 1 && type != 4) return type;
  // Looks only one byte back. For 0x83 0x41, position 1 is the letter A by itself (type 1) but the
  // trail byte of the pair, so the result is 5.
  if (pos > 0 && sjis_is_lead(static_cast<unsigned char>(text[pos - 1])) &&
      sjis_is_trail(static_cast<unsigned char>(text[pos])))
    return 5;
  return type;
}

namespace {

using field_scan::is_back_trim;
using field_scan::is_front_trim;
using field_scan::trim_blanks;

bool is_separator_byte(char c) { return c == '\t' || c == ',' || c == ' '; }

// Copies n bytes and a NUL when they fit in size bytes.
void copy_field(char* buffer, int size, const char* field, int n) {
  // A field that does not fit leaves the buffer alone; tok_next has already put "" there. A
  // default text, by contrast, is shortened to fit.
  if (buffer == nullptr || size <= 0 || n >= size) return;
  std::memmove(buffer, field, static_cast<std::size_t>(n));
  buffer[n] = '\0';
}

void copy_default(char* buffer, int size, const char* default_text) {
  if (buffer == nullptr || size <= 0 || buffer == default_text) return;
  if (default_text == nullptr) {
    buffer[0] = '\0';
    return;
  }
  std::size_t n = ::strnlen(default_text, static_cast<std::size_t>(size - 1));
  std::memmove(buffer, default_text, n);
  buffer[n] = '\0';
}

}  // namespace

void tok_trim_blanks(const char* text, int* start, int* end) { trim_blanks(text, start, end); }

namespace {

// The scan for any separators: the first in list order that starts at a
// byte outside quotes ends the field; two-byte characters are stepped over.
int scan_any(const char* text, int start, const TokSeps& seps, int* next) {
  bool quoted = false;
  int i = start;
  for (;;) {
    auto c = static_cast<unsigned char>(text[i]);
    if (!seps.stops(c)) {
      ++i;
      continue;
    }
    if (c == 0) break;
    if (c == '"') quoted = !quoted;
    if (!quoted && seps.may_start(c)) {
      int found = -1;
      // List order decides between separators that start at the same byte: with ":" before "::",
      // the text a::b is cut at the first colon and the next field starts at the second.
      for (int k = 0; k < seps.count() && found < 0; ++k) {
        std::string_view sep = seps[k];
        // The first byte is already known to match, so only the rest is compared; strncmp stops at
        // the text's NUL and does not read past it.
        if (sep.empty() || (static_cast<unsigned char>(sep[0]) == c &&
                            (sep.size() == 1 ||
                             std::strncmp(text + i + 1, sep.data() + 1, sep.size() - 1) == 0)))
          found = k;
      }
      if (found >= 0) {
        *next = i + static_cast<int>(seps[found].size());
        return i;
      }
    }
    // Stepping over the whole pair keeps a trail byte such as 0x5C from being taken for a
    // backslash separator.
    i += sjis_pair_at(text + i) ? 2 : 1;
  }
  *next = -1;
  return i;
}

// The field from *pos trimmed into *pos and *len; the next position.
inline int cut_field(const char* text, int* pos, int* len, const TokSeps& seps) {
  // Separators that field_scan::cuts accepts take its own scan; the others go through scan_any,
  // whose field end and next position are handed to field_scan::cut.
  if (field_scan::cuts(seps)) return field_scan::cut_single_bytes(text, pos, len, seps);
  int next = -1;
  const int field_end = scan_any(text, *pos, seps, &next);
  return field_scan::cut(text, pos, len, field_end, next);
}

}  // namespace

int tok_next(const char* text, int* pos, int* len, const TokSeps& seps, char* buffer, int size,
             const char* default_text) {
  *len = 0;
  // The previous field was the last one. The position is reset to 0 and the default copied, so a
  // loop must test the result, not *pos.
  if (*pos < 0) {
    *pos = 0;
    copy_default(buffer, size, default_text);
    return -1;
  }
  // Cleared before the end test: a null text or a position at the NUL gives "", not the default
  // text.
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  if (text == nullptr || text[*pos] == '\0' || seps.count() == 0) return -1;
  const int next = cut_field(text, pos, len, seps);
  if (*len > 0) {
    copy_field(buffer, size, text + *pos, *len);
  } else {
    copy_default(buffer, size, default_text);
  }
  return next;
}

int tok_next_span(const char* text, int* pos, int* len, const TokSeps& seps) {
  *len = 0;
  if (*pos < 0) {
    *pos = 0;
    return -1;
  }
  if (text == nullptr || seps.count() == 0) return -1;
  // A field at the NUL scans as empty, with no next field.
  return cut_field(text, pos, len, seps);
}

namespace {

// At most the first 110 bytes of the field, as the typed forms read it.
std::string_view typed_field(const char* text, int start, int len) {
  return std::string_view(text + start, static_cast<std::size_t>(std::min(len, 110)));
}

// Unlike tok_next, leaves *pos at the next field instead of the trimmed start, so calls can follow
// each other directly. After the last field *pos is -1, and the next call gives the default
// without touching the buffer. The value is converted from the text itself, so a field too long
// for the buffer is still read.
template <typename T, typename Convert>
T tok_next_typed(const char* text, int* pos, int* len, const TokSeps& seps, char* buffer,
                 int size, T default_value, Convert convert) {
  *len = 0;
  if (*pos < 0) return default_value;
  int start = *pos;
  int next = tok_next(text, &start, len, seps, buffer, size, "");
  T value = *len > 0 ? convert(typed_field(text, start, *len)) : default_value;
  *pos = next;
  return value;
}

}  // namespace

double tok_next_double(const char* text, int* pos, int* len, const TokSeps& seps, char* buffer,
                       int size, double default_value) {
  return tok_next_typed(text, pos, len, seps, buffer, size, default_value, text_to_double);
}

bool tok_next_finite(const char* text, int* pos, int* len, const TokSeps& seps, double* value) {
  double read = 0.0;
  // The result type here is bool: the converter's success is the value returned and false the
  // default, which covers empty fields. The number comes out through read, so *value stays
  // untouched on failure.
  const bool finite = tok_next_typed(text, pos, len, seps, nullptr, 0, false, [&read](std::string_view field) {
    return text_to_finite(field, &read);
  });
  if (finite) *value = read;
  return finite;
}

int tok_next_int(const char* text, int* pos, int* len, const TokSeps& seps, char* buffer, int size,
                 int default_value) {
  return tok_next_typed(text, pos, len, seps, buffer, size, default_value, text_to_int);
}

// The result says whether a field was left when the call began, so the last field still gives 0;
// only the call after it gives -1.
int tok_next_string(const char* text, int* pos, int* len, const TokSeps& seps, char* buffer,
                    int size, const char* default_text) {
  if (*pos < 0) {
    *len = 0;
    copy_default(buffer, size, default_text);
    return -1;
  }
  int start = *pos;
  *pos = tok_next(text, &start, len, seps, buffer, size, default_text);
  return 0;
}

TokCutStack& tok_cut_stack() {
  static TokCutStack stack;
  return stack;
}

int tok_cut(char* address) {
  TokCutStack& s = tok_cut_stack();
  // Refused cuts are counted so that restores still pair up: at depth 1024, two more cuts make
  // refused 2, the next two restores only lower it, and the third puts a byte back.
  if (s.depth >= kTokCutDepth || s.refused > 0) {
    ++s.refused;
    return 0;
  }
  s.address[static_cast<std::size_t>(s.depth)] = address;
  s.saved[static_cast<std::size_t>(s.depth)] = *address;
  ++s.depth;
  *address = '\0';
  return 1;
}

int tok_restore() {
  TokCutStack& s = tok_cut_stack();
  if (s.refused > 0) {
    --s.refused;
    return 0;
  }
  if (s.depth <= 0) return 0;
  --s.depth;
  char byte = s.saved[static_cast<std::size_t>(s.depth)];
  *s.address[static_cast<std::size_t>(s.depth)] = byte;
  // Cast to unsigned so that bytes from 0x80 up come back positive, 0x83 as 131.
  return static_cast<unsigned char>(byte);
}

void str_trim_blanks_quotes(char* text) {
  if (text == nullptr) return;
  std::size_t n = std::strlen(text);
  std::size_t i = 0;
  while (i < n && !sjis_pair_at(text + i) && is_front_trim(text[i])) ++i;
  // The count n - i + 1 takes the NUL along; a text of nothing but trimmed bytes becomes "".
  std::memmove(text, text + i, n - i + 1);
  n -= i;
  while (n > 0 && is_back_trim(text[n - 1])) text[--n] = '\0';
}

int tok_split_first(char* text, char* field, int field_size, const TokSeps& seps) {
  if (field != nullptr && field_size > 0) field[0] = '\0';
  if (text == nullptr || text[0] == '\0') return 0;
  const std::size_t n = std::strlen(text);
  // The field must be copied before the rest is moved down over it. With rest equal to n only the
  // NUL moves, leaving the text "".
  auto take_field = [&](std::size_t field_len, std::size_t rest) {
    if (field != nullptr && field_size > 0) {
      std::size_t copied = std::min(field_len, static_cast<std::size_t>(field_size - 1));
      std::memmove(field, text, copied);
      field[copied] = '\0';
    }
    std::memmove(text, text + rest, n - rest + 1);
  };
  if (seps.count() == 0) {
    take_field(n, n);
    return 0;
  }
  // The whole text is searched for one separator before the next is tried, so list order beats
  // position: a,b;c with ";" listed before "," gives the field a,b and leaves c.
  for (int k = 0; k < seps.count(); ++k) {
    std::string_view sep = seps[k];
    bool quoted = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0 && sjis_char_type(text, static_cast<int>(i) - 1) == 2) continue;
      if (text[i] == '"') quoted = !quoted;
      if (!quoted && std::strncmp(text + i, sep.data(), sep.size()) == 0) {
        take_field(i, i + sep.size());
        str_trim_blanks_quotes(field);
        return 1;
      }
    }
  }
  take_field(n, n);
  str_trim_blanks_quotes(field);
  return 0;
}

// For two blanks, a, a comma and a blank (start 0, length 5) the result is start 2, length 1.
// These separators lie below 0x40 and cannot be trail bytes, so no pair test is needed.
int tok_trim_separators(const char* text, int* start, int* len) {
  int s = *start;
  int e = *start + *len;
  while (s < e && is_separator_byte(text[s])) ++s;
  while (e > s && is_separator_byte(text[e - 1])) --e;
  if (s == e) return 0;
  *start = s;
  *len = e - s;
  return 1;
}

int str_trim_separators_left(char* text) {
  if (text == nullptr) return 0;
  std::size_t n = std::strlen(text);
  std::size_t i = 0;
  while (i < n && is_separator_byte(text[i])) ++i;
  std::memmove(text, text + i, n - i + 1);
  return static_cast<int>(n - i);
}

int str_trim_separators_right(char* text) {
  if (text == nullptr) return 0;
  std::size_t n = std::strlen(text);
  while (n > 0 && is_separator_byte(text[n - 1])) text[--n] = '\0';
  return static_cast<int>(n);
}

// The right trim runs last because its result is the final length; null text gives 0.
int str_trim_separators(char* text) {
  str_trim_separators_left(text);
  return str_trim_separators_right(text);
}
