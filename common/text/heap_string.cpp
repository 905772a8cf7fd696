/*
 * Builds, copies, searches and compares NUL-terminated texts held in malloc blocks. The allocating
 * functions funnel into block_assign, zeroed_block and append_to_block, which may move the block,
 * so the old pointer is dead once they return. The variants that fill a caller's buffer build a
 * temporary block and pass it to copy_out, which frees it. Lengths and positions count bytes;
 * str_find and the no-case comparisons also track Shift-JIS pairs, so that a second byte is not
 * taken for an ASCII character.
 */
#include "common/text/heap_string.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/text/heap_block.h"
#include "common/text/sjis_bytes.h"

namespace {

// The block resized to hold n bytes of src and a NUL; src may lie inside it.
char* block_assign(char* block, const char* src, std::size_t n) {
  // The bytes move to the front before the resize, because shrinking first could cut off or
  // relocate the source.
  if (lies_in_block(block, src)) {
    std::memmove(block, src, n);
    block[n] = '\0';
    return block_resize(block, n + 1);
  }
  block = block_resize(block, n + 1);
  std::memcpy(block, src, n);
  block[n] = '\0';
  return block;
}

char* zeroed_block(char* block, std::size_t n) {
  block = block_resize(block, n);
  std::memset(block, 0, n);
  return block;
}

char* append_to_block(char* block, const char* text2) {
  std::string tail(text2);  // text2 may lie inside the block
  std::size_t n = std::strlen(block);
  block = block_resize(block, n + tail.size() + 1);
  std::memcpy(block + n, tail.c_str(), tail.size() + 1);
  return block;
}

std::size_t length_of(const char* text) { return text == nullptr ? 0 : std::strlen(text); }

// Copies the block's text into the caller's buffer and frees the block.
char* copy_out(char* block, char* buffer, int size) {
  // The block is freed even when buffer is null. A size of 0 or less copies the whole text, so the
  // buffer must then hold all of it.
  str_copy_bounded(buffer, block, size);
  free_null(block);
  return buffer;
}

int fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Whether the byte after position i trails a double-byte character, given
// whether the byte at i does.
bool next_is_trail(std::string_view text, std::size_t i, bool trail) {
  // In 0x83 0x41 the second byte equals 'A' but belongs to one character; the trail state keeps it
  // from being folded to 'a'.
  return !trail && sjis_is_lead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
         sjis_is_trail(static_cast<unsigned char>(text[i + 1]));
}

// No-case comparison of at most n bytes; trail bytes compare exactly.
int compare_nocase(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  // Tracking a alone is enough: the loop goes on only while the bytes match, and folding never
  // alters a lead byte, so b has the same lead.
  bool trail = false;
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    int fx = trail ? x : fold(x);
    int fy = trail ? y : fold(y);
    if (fx != fy) return fx - fy;
    trail = next_is_trail(a, i, trail);
  }
  // With an equal common part the shorter text orders first: "ab" against "ABC" gives -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

char* str_set(char* old, const char* text, const char* text2, int size) {
  if (text == nullptr && text2 == nullptr && size <= 0) return free_null(old);
  if (text == nullptr) {
    if (size < 1) return free_null(old);
    return zeroed_block(old, static_cast<std::size_t>(size));
  }
  // Passing the old block as text keeps it as it is, so p = str_set(p, p, "x") just appends. Here
  // size plays no part.
  char* block = (old == text) ? old : block_assign(old, text, std::strlen(text));
  if (text2 != nullptr && text2[0] != '\0') block = append_to_block(block, text2);
  return block;
}

char* str_alloc_zeroed(char* old, int n) {
  return zeroed_block(old, n < 0 ? 1 : static_cast<std::size_t>(n) + 1);
}

char* mem_calloc(int n) { return zeroed_block(nullptr, n < 1 ? 1 : static_cast<std::size_t>(n)); }

char* str_mid(char* old, const char* text, int start, int count) {
  std::size_t n = length_of(text);
  if (count == 0 || start < 0 || static_cast<std::size_t>(start) >= n)
    return block_assign(old, "", 0);
  std::size_t rest = n - static_cast<std::size_t>(start);
  // For "abcdef" with start 2, count 3 gives "cde", while count 10 is limited to the 4 remaining
  // bytes and gives "cdef".
  std::size_t take = count < 0 ? rest : std::min(rest, static_cast<std::size_t>(count));
  return block_assign(old, text + start, take);
}

char* str_right(char* old, const char* text, int n) {
  int length = static_cast<int>(length_of(text));
  if (text == nullptr || n > length || n < 0) return block_assign(old, "", 0);
  // For "abcdef" and n = 2 the start is 4, giving "ef"; n = 0 starts at the end and gives "".
  return str_mid(old, text, length - n, -1);
}

char* str_mid_copy(const char* text, int start, int count, char* buffer, int size) {
  return copy_out(str_mid(nullptr, text, start, count), buffer, size);
}

char* str_right_copy(const char* text, int n, char* buffer, int size) {
  return copy_out(str_right(nullptr, text, n), buffer, size);
}

char* str_repeat_alloc(char* old, int count, const char* text) {
  // The unit is copied before the old block is cleared, so text may lie inside that block.
  std::string unit = text == nullptr ? std::string(" ") : std::string(text);
  std::size_t times = count < 0 ? 0 : static_cast<std::size_t>(count);
  // A result beyond what an int length can address is refused as empty.
  if (!unit.empty() && times > 0x7FFFFFFEu / unit.size()) times = 0;
  std::size_t total = times * unit.size();
  // The extra zero byte is not overwritten by the copies and ends the text.
  char* block = zeroed_block(old, total + 1);
  for (std::size_t i = 0; i < times; ++i) std::memcpy(block + i * unit.size(), unit.data(), unit.size());
  return block;
}

char* str_repeat(int count, const char* text, char* buffer, int size) {
  return copy_out(str_repeat_alloc(nullptr, count, text), buffer, size);
}

int str_copy_bounded(char* destination, const char* source, int size) {
  if (destination == nullptr) return 0;
  if (source == nullptr) source = "";
  if (size <= 0) {
    std::memmove(destination, source, std::strlen(source) + 1);
    return 1;
  }
  std::size_t n = ::strnlen(source, static_cast<std::size_t>(size));
  // With size 4, "abcdef" first copies "abcd" and the NUL then replaces the "d". The byte at size
  // - 1 is written for short texts too, so the buffer must really have size bytes.
  std::memmove(destination, source, std::min(n + 1, static_cast<std::size_t>(size)));
  destination[size - 1] = '\0';
  return 1;
}

int mem_copy_terminated(char* buffer, const char* source, int n) {
  if (buffer == nullptr) return 0;
  // The buffer needs at least one byte even when n is 0 or less, since it is emptied before n is
  // checked.
  buffer[0] = '\0';
  if (n <= 0 || source == nullptr || source[0] == '\0') return 0;
  std::size_t copied = ::strnlen(source, static_cast<std::size_t>(n - 1));
  std::memmove(buffer, source, copied);
  buffer[copied] = '\0';
  return 1;
}

char** str_array_free(char** array, int* count) {
  if (array != nullptr && count != nullptr) {
    // The strings go first, as their pointers are lost with the array; count is needed to reach
    // them.
    for (int i = 0; i < *count; ++i) array[i] = free_null(array[i]);
  }
  if (count != nullptr) *count = 0;
  return free_null(array);
}

int str_length(const char* text) { return static_cast<int>(length_of(text)); }

int str_find(int start, const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr || text[0] == '\0' || pattern[0] == '\0') return -1;
  int n = static_cast<int>(std::strlen(text));
  if (start < 0 || start >= n) return -1;
  std::size_t m = std::strlen(pattern);
  int i = start;
  // When start falls on the second byte of a pair, the search begins at the next character.
  if (i > 0 && sjis_pair_at(text + i - 1)) ++i;
  while (i < n) {
    if (std::strncmp(text + i, pattern, m) == 0) return i;
    // Stepping over whole pairs keeps a pattern such as "\" from matching the second byte of 0x83
    // 0x5C.
    i += sjis_pair_at(text + i) ? 2 : 1;
  }
  return -1;
}

int str_colon_pos(const char* text) {
  int pos = str_find(0, text, ":");
  return pos >= 0 ? pos : str_length(text);
}

int str_find_char_nocase(int start, const char* text, int letter) {
  if (text == nullptr || start < 0) return -1;
  int n = static_cast<int>(std::strlen(text));
  // Both sides are folded, so 'A' and 'a' find the same positions. Pairs are not tracked here: a
  // second byte with the letter's value matches too.
  int lower = fold(static_cast<unsigned char>(letter));
  for (int i = start; i < n; ++i) {
    if (fold(static_cast<unsigned char>(text[i])) == lower) return i;
  }
  return -1;
}

int str_compare(const char* a, const char* b) {
  // A null on either side gives -1, even when both are null, so the sign tells no order in that
  // case.
  if (a == nullptr || b == nullptr) return -1;
  return std::strcmp(a, b);
}

int str_compare_nocase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return -1;
  return compare_nocase(a, b);
}

std::string str_fold_nocase(std::string_view text) {
  std::string folded(text);
  bool trail = false;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (!trail) folded[i] = static_cast<char>(fold(static_cast<unsigned char>(folded[i])));
    // The state is read from the unfolded text with the same helper as compare_nocase, which keeps
    // folds and comparisons in agreement.
    trail = next_is_trail(text, i, trail);
  }
  return folded;
}

int str_compare_nocase_n(const char* a, const char* b, int n) {
  if (a == nullptr || b == nullptr) return -1;
  if (n <= 0) return 0;
  auto limit = static_cast<std::size_t>(n);
  // Each text is cut to n bytes first, so "ABCx" and "abcy" are equal for n = 3.
  return compare_nocase(std::string_view(a, ::strnlen(a, limit)), std::string_view(b, ::strnlen(b, limit)));
}

int str_compare_before_colon(const char* a, const char* b) {
  // Unlike the other comparisons, null counts as an empty text here. "Key:1" and "KEY:2" compare
  // equal, while ":1" still orders after "" because only a wholly empty text is caught here.
  bool a_empty = a == nullptr || a[0] == '\0';
  bool b_empty = b == nullptr || b[0] == '\0';
  if (a_empty && b_empty) return 0;
  if (b_empty) return 1;
  if (a_empty) return -1;
  return compare_nocase(std::string_view(a, static_cast<std::size_t>(str_colon_pos(a))),
                        std::string_view(b, static_cast<std::size_t>(str_colon_pos(b))));
}
