#pragma once
// Byte rules of Shift-JIS (code page 932) text.

#include <cstddef>
#include <string_view>

namespace platform {

// A lead byte starts a two-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool is_sjis_lead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Bytes of the character at text[i]: 2 for a lead byte with a following
// byte, else 1 (a lone lead byte at the end stands alone).
constexpr std::size_t sjis_char_length(std::string_view text, std::size_t i) {
  return (is_sjis_lead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

}  // namespace platform
