#pragma once
// Texts put into the fixed fields of the settings records: cut at a
// whole Shift-JIS character so a field never ends in half a character.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/sjis.h"

// The longest head of text of at most max_bytes that ends on a character.
inline std::string_view fit_sjis(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + platform::sjis_char_length(text, end);
    if (next > max_bytes) break;
    end = next;
  }
  return text.substr(0, end);
}

// Fills a NUL-terminated field with as much of text as fits.
template <std::size_t N>
void copy_to_field(char (&field)[N], std::string_view text) {
  const std::string_view fitted = fit_sjis(text, N - 1);
  std::memcpy(field, fitted.data(), fitted.size());
  field[fitted.size()] = '\0';
}

// A field's text; a field filled to its last byte ends there.
template <std::size_t N>
std::string_view field_text(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}
