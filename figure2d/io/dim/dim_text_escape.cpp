/*
 * Codes the bytes that would disturb a quoted text and decodes them again. Both directions step
 * over a two-byte character as a unit, because its second byte can have the value of a caret and
 * must not be taken for one.
 */
#include "figure2d/io/dim/dim_text_escape.h"

#include <cstdio>

namespace {

bool is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kOpen = "__^";
constexpr std::string_view kClose = "^__";
constexpr std::size_t kEscapeSize = 8;  // "__^HH^__"

}  // namespace

std::string escape_dim_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (is_lead_byte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      out.append(text.substr(i, 2));
      ++i;
      continue;
    }
    // The output is tested, not the input, because an escape itself ends in two underscores: a
    // quote followed by a caret becomes "__^22^__" and then "__^5E^__".
    const bool caret_after_underscores = c == '^' && out.size() >= 2 && out.ends_with("__");
    if (c == '"' || caret_after_underscores) {
      char code[kEscapeSize + 1];
      std::snprintf(code, sizeof code, "__^%02X^__", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

std::string unescape_dim_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      out.append(rest.substr(0, 2));
      ++i;
      continue;
    }
    // Both digits must be 0-9 or A-F; anything else that looks like an escape is copied as it
    // stands.
    if (rest.size() >= kEscapeSize && rest.starts_with(kOpen) && rest.substr(5, 3) == kClose) {
      const int high = hex_digit(rest[3]);
      const int low = hex_digit(rest[4]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        // The loop's own step adds the eighth byte.
        i += kEscapeSize - 1;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
