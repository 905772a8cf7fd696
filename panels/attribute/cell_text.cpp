/*
 * Converts attribute values between the stored "|" form and the edited line form, walking the text
 * one Shift-JIS character at a time.
 */
#include "panels/attribute/cell_text.h"

#include "platform/sjis.h"

namespace attribute {

std::string bars_to_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = platform::sjis_char_length(text, i);
    // The length test matters: 0x7C, the code of "|", can also be the second byte of a two-byte
    // character.
    if (n == 1 && text[i] == '|')
      out += "\r\n";
    else
      out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string breaks_to_bars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = platform::sjis_char_length(text, i);
    if (n == 1 && (text[i] == '\r' || text[i] == '\n')) {
      out += '|';
      // CR LF counts as one break, so "a\r\nb" gives "a|b".
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace attribute
