/*
 * Builds strings on the heap and derives the fixed-buffer variants from them: the mid, right and
 * repeat functions call the xtob_new_ form with a null block, and copy_out cuts the result into
 * dest and frees it. A block passed to an xtob_new_ function is handed over, so the caller must go
 * on with the returned pointer, even a null one. Lengths and positions count bytes, though
 * xtob_instr steps by characters. For numbers, digits_text gives the magnitude and xtob_str_string
 * adds sign and width.
 */
#include "figure2d/text/string_functions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/text/free_swap.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/width_forms.h"

namespace {

int length_of(const char* s) { return static_cast<int>(std::strlen(s)); }

// Takes ownership of made and frees it even when dest is unusable; a null made gives an empty
// string.
char* copy_out(char* made, char* dest, int dest_size) {
  if (dest != nullptr && dest_size > 0) {
    const int n = made != nullptr ? static_cast<int>(std::strlen(made)) : 0;
    const int kept = n < dest_size - 1 ? n : dest_size - 1;
    if (kept > 0) std::memcpy(dest, made, static_cast<std::size_t>(kept));
    dest[kept] = '\0';
  }
  std::free(made);
  return dest;
}

// A heap copy of len bytes of text, or null when the heap refuses.
char* heap_copy(char* block, const char* text, std::size_t len) {
  // realloc leaves the old block alive when it fails, so it is freed here. text must lie outside
  // block, which may move.
  char* made = static_cast<char*>(std::realloc(block, len + 1));
  if (made == nullptr) {
    std::free(block);
    return nullptr;
  }
  std::memmove(made, text, len);
  made[len] = '\0';
  return made;
}

}  // namespace

int xtob_instr(int start, const char* string, const char* text) {
  if (string == nullptr || text == nullptr || text[0] == '\0' || string[0] == '\0') return -1;
  const int len = length_of(string);
  if (start < 0 || start >= len) return -1;
  const std::size_t tlen = std::strlen(text);
  auto step = [string](int i) { return sjis_char_class(string, i) == 2 && string[i + 1] != '\0' ? 2 : 1; };
  // Walks from the first byte so that a start inside a double-byte character moves on to the next
  // one: with such a character at 0, start 1 searches from 2.
  int i = 0;
  while (i < start) i += step(i);
  for (; i < len; i += step(i))
    if (std::strncmp(string + i, text, tlen) == 0) return i;
  return -1;
}

char* xtob_new_mid_string(char* block, const char* source, int start, int count) {
  if (source == nullptr) return heap_copy(block, "", 0);
  const int len = length_of(source);
  if (start < 0 || start >= len || count == 0) return heap_copy(block, "", 0);
  if (source >= block && block != nullptr && source < block + std::strlen(block) + 1) {
    // The source lies in the block being reused: copy it out first.
    std::string kept(source);
    return xtob_new_mid_string(block, kept.c_str(), start, count);
  }
  // A negative count means up to the end, and the 64-bit sum keeps a huge count from overflowing.
  // "abcdef" with start 2 and count 10 gives n = 4, "cdef".
  const int n = count < 0 || start + static_cast<long long>(count) >= len ? len - start : count;
  return heap_copy(block, source + start, static_cast<std::size_t>(n));
}

char* xtob_mid_string(const char* source, int start, int count, char* dest, int dest_size) {
  return copy_out(xtob_new_mid_string(nullptr, source, start, count), dest, dest_size);
}

char* xtob_new_right_string(char* block, const char* source, int n) {
  if (source == nullptr) return heap_copy(block, "", 0);
  const int len = length_of(source);
  // Asking for more bytes than there are gives an empty string, not the whole source.
  if (n <= 0 || n > len) return heap_copy(block, "", 0);
  return xtob_new_mid_string(block, source, len - n, n);
}

char* xtob_right_string(const char* source, int n, char* dest, int dest_size) {
  return copy_out(xtob_new_right_string(nullptr, source, n), dest, dest_size);
}

char* xtob_new_string_memory(char* block, int n) {
  const std::size_t size = n < 0 ? 1 : static_cast<std::size_t>(n) + 1;
  char* made = static_cast<char*>(std::realloc(block, size));
  if (made == nullptr) {
    std::free(block);
    return nullptr;
  }
  std::memset(made, 0, size);
  return made;
}

char* xtob_new_string_string(char* block, int count, const char* text) {
  if (count < 0) count = 0;
  // text is copied before block is resized, so it may point into block.
  const std::string unit = text != nullptr ? std::string(text) : std::string(" ");
  std::string repeated;
  repeated.reserve(unit.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) repeated += unit;
  return heap_copy(block, repeated.c_str(), repeated.size());
}

char* xtob_string_string(int count, const char* text, char* dest, int dest_size) {
  return copy_out(xtob_new_string_string(nullptr, count, text), dest, dest_size);
}

char* xtob_new_akcnv_string(char* old, const char* source) {
  // old is freed before source is read, so source must not point into it.
  old = free_null(old);
  if (source == nullptr) return nullptr;
  const int size = 2 * length_of(source) + 1;
  char* made = static_cast<char*>(std::malloc(static_cast<std::size_t>(size)));
  if (made != nullptr) to_full_width(source, made, size);
  return made;
}

char* xtob_new_kacnv_string(char* old, const char* source) {
  old = free_null(old);
  if (source == nullptr) return nullptr;
  const int size = length_of(source) + 1;
  char* made = static_cast<char*>(std::malloc(static_cast<std::size_t>(size)));
  if (made != nullptr) to_half_width(source, made, size);
  return made;
}

namespace {

// |x| as 15 significant digits and the point position k, |x| = 0.d1..d15 * 10^k.
std::string digits_text(double x) {
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.14e", std::fabs(x));
  std::string digits;
  digits += scientific[0];
  digits.append(scientific + 2, 14);
  // The exponent follows the "e" at index 16. 1234.5 prints as 1.23450000000000e+03, so k is 4 and
  // the point goes after four digits; 0.05 has k = -1 and gets one zero after "0.".
  const int k = std::atoi(scientific + 17) + 1;
  std::string text;
  if (k <= 0) {
    text = "0." + std::string(static_cast<std::size_t>(-k), '0') + digits;
  } else if (k < 15) {
    text = digits.substr(0, static_cast<std::size_t>(k)) + "." + digits.substr(static_cast<std::size_t>(k));
  } else {
    text = digits + std::string(static_cast<std::size_t>(k - 15), '0');
  }
  // Text without a point is a whole number whose trailing zeros carry its size, so they stay.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace

char* xtob_str_string(double x, int option, char* dest, int dest_size) {
  if (dest == nullptr || dest_size < 1) return dest;
  std::string text;
  // Non-finite, huge and tiny values take the plain %lf form and skip the option handling; 512
  // bytes hold even the largest double, about 317 characters.
  if (!std::isfinite(x) || x <= -1e100 || x >= 1e100 || (x != 0.0 && x >= -1e-100 && x <= 1e-100)) {
    char fixed[512];
    std::snprintf(fixed, sizeof fixed, "%lf", x);
    text = fixed;
  } else {
    text = (x < 0.0 ? "-" : " ") + digits_text(x);
    if (option != 0 && text[0] == ' ') text.erase(0, 1);
    if (option >= 2 && option <= 50) {
      // Fifty zeros in front give enough characters for the widest option. 12.5 with option 6
      // becomes "0012.5".
      const std::string filled = std::string(50, '0') + text;
      text = filled.substr(filled.size() - static_cast<std::size_t>(option));
    }
  }
  copy_sjis_bounded(dest, dest_size, text);
  return dest;
}
