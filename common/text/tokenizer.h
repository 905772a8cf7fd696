#pragma once
// Field tokenizer and line scanning over NUL-terminated Shift-JIS text.
// Positions are byte offsets; a negative position means nothing is left.
// Fields are reported by start and length so a whole file can be parsed in
// place; temporary terminators go through the process-wide cut stack.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// Up to seven separator strings (each at most 31 bytes), tried in the
// given order; the list ends at the first null entry.
class TokSeps {
 public:
  TokSeps(std::initializer_list<const char*> separators);
  TokSeps(const char* s1, const char* s2 = nullptr, const char* s3 = nullptr,
          const char* s4 = nullptr, const char* s5 = nullptr, const char* s6 = nullptr,
          const char* s7 = nullptr);

  int count() const { return count_; }
  std::string_view operator[](int i) const { return seps_[i]; }
  // True when some separator starts with this byte (or one is empty).
  bool may_start(unsigned char c) const { return (first_[c >> 6] >> (c & 63)) & 1u; }
  // True for bytes the field scan must look at: the end, a quote, a lead
  // byte or a possible separator start.
  bool stops(unsigned char c) const { return (stop_[c >> 6] >> (c & 63)) & 1u; }
  // True when every separator is one byte below 0x40 other than the quote:
  // no trail byte can be one, so the scan need not stop at lead bytes, and
  // a separator byte outside quotes ends the field at once.
  bool single_bytes() const { return single_bytes_; }

 private:
  void add(const char* s);
  std::array<std::string_view, 7> seps_{};
  std::array<std::uint64_t, 4> first_{};
  std::array<std::uint64_t, 4> stop_{};
  int count_ = 0;
  bool single_bytes_ = true;
};

// Shift-JIS byte classes: -1 negative position, 0 end of text, 1 single
// byte, 2 lead byte with a valid trail byte, 3 control, 4 anything else,
// 5 trail byte (only from sjis_char_type_ex).
int sjis_char_type(const char* text, int pos);
int sjis_char_type_ex(const char* text, int pos);

// Next field from *pos. On return *pos is the field's trimmed start and
// *len its length; the result is the next field's position or -1 when the
// text ends. A field shorter than the buffer is copied into it; an empty
// field puts the default text there; a longer field leaves "".
int tok_next(const char* text, int* pos, int* len, const TokSeps& seps, char* buffer = nullptr,
             int size = 0, const char* default_text = "");
// tok_next without the buffer, for readers that cut many fields in place:
// the same positions, lengths and result.
int tok_next_span(const char* text, int* pos, int* len, const TokSeps& seps);
double tok_next_double(const char* text, int* pos, int* len, const TokSeps& seps,
                       char* buffer = nullptr, int size = 0, double default_value = 0.0);
// tok_next_double for readers that refuse a number that is not finite:
// false for such a field, and for an empty one or none left (*len 0 then);
// *value is written only when true.
bool tok_next_finite(const char* text, int* pos, int* len, const TokSeps& seps, double* value);
int tok_next_int(const char* text, int* pos, int* len, const TokSeps& seps, char* buffer = nullptr,
                 int size = 0, int default_value = 0);
// Copies the next field into the buffer and advances *pos; 0, or -1 when
// *pos was already negative.
int tok_next_string(const char* text, int* pos, int* len, const TokSeps& seps, char* buffer,
                    int size, const char* default_text = "");

// The process-wide stack of temporary terminators.
constexpr int kTokCutDepth = 1024;
struct TokCutStack {
  std::array<char*, kTokCutDepth> address{};
  std::array<char, kTokCutDepth> saved{};
  int depth = 0;
  int refused = 0;  // cuts refused past the depth, undone by the next restores
};
TokCutStack& tok_cut_stack();

// Writes a NUL at the address, saving the byte; 0 (nothing written) when
// the stack is full.
int tok_cut(char* address);
// Undoes the last cut; returns the byte put back (0 for a refused cut or an
// empty stack).
int tok_restore();

// Cuts the first field off the text: the first separator in list order that
// occurs outside quotes decides. The field (trimmed, at most size - 1 bytes)
// goes to the buffer and the rest moves to the text's start. 1 when a
// separator was found, else 0 (the whole text is the field).
int tok_split_first(char* text, char* field, int field_size, const TokSeps& seps);

// Narrows [*start, *end) by blanks, double quotes and tabs at the front and
// blanks, quotes, CR, LF, tabs and NULs at the back.
void tok_trim_blanks(const char* text, int* start, int* end);
// Narrows (*start, *len) by tabs, commas and blanks at both ends; 0 and
// nothing changed when only such bytes are there.
int tok_trim_separators(const char* text, int* start, int* len);

int str_trim_separators_left(char* text);
int str_trim_separators_right(char* text);
int str_trim_separators(char* text);
void str_trim_blanks_quotes(char* text);

