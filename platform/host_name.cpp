/*
 * Turns host name bytes into code page 932 text and back. Encoding tries the whole name first and
 * falls back to a pass character by character, in which bytes that would not survive become
 * private-use characters; decoding turns those back into single bytes. Both directions walk the
 * text with the same strict UTF-8 reader, so they agree on what counts as a character.
 */
#include "platform/host_name.h"

#include "platform/text_codec.h"

namespace platform {
namespace {

// U+E680 .. U+E6FF, which code page 932 writes as user-defined characters.
constexpr char32_t kCarryBase = 0xE680;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 character at s[i] (shortest form, no
// surrogates), else 0.
std::size_t utf8_length(std::string_view s, std::size_t i, char32_t& cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  // 0xC0 and 0xC1 could only start overlong forms, so they are not accepted as lead bytes.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (t & 0x3F);
  }
  // The lead byte alone does not rule out longer overlong forms: E0 80 AF decodes to 0x2F, below
  // 0x800, and is refused.
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return n;
}

bool is_carried(char32_t cp) { return cp >= kCarryBase && cp < kCarryBase + 0x80; }

std::string utf8_of(char32_t cp) {
  // Only the three-byte range of the carried characters is needed here.
  return {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
}

void carry_bytes(std::string_view bytes, std::string& out) {
  // Byte 0xE9 becomes U+E680 + 0x69 = U+E6E9. The bytes must be 0x80 or above, which holds because
  // ASCII is copied before this is reached.
  for (const char b : bytes) out += utf8_to_cp932(utf8_of(kCarryBase + (static_cast<unsigned char>(b) - 0x80)));
}

}  // namespace

std::string stored_from_host_name(std::string_view host) {
  // Most names go through whole: they read back as they were and hold no
  // character of the carrying range.
  std::string whole = utf8_to_cp932(host);
  if (cp932_to_utf8(whole) == host) {
    bool plain = true;
    char32_t cp = 0;
    for (std::size_t i = 0; i < host.size() && plain;) {
      const std::size_t n = utf8_length(host, i, cp);
      // A name can convert both ways and still hold a carrying character, which decoding would
      // shrink to one byte; such a name takes the slow pass below.
      plain = n != 0 && !is_carried(cp);
      i += n == 0 ? 1 : n;
    }
    if (plain) return whole;
  }
  std::string out;
  char32_t cp = 0;
  for (std::size_t i = 0; i < host.size();) {
    const std::size_t n = utf8_length(host, i, cp);
    if (n == 1) {
      out.push_back(host[i]);
      ++i;
      continue;
    }
    const std::string_view character = host.substr(i, n == 0 ? 1 : n);
    // An empty result sends the character to carry_bytes. So does a changed one: U+00A5, bytes C2
    // A5, is carried as U+E6C2 and U+E6A5.
    const std::string sjis = n == 0 || is_carried(cp) ? std::string() : utf8_to_cp932(character);
    if (!sjis.empty() && cp932_to_utf8(sjis) == character) {
      out += sjis;
    } else {
      carry_bytes(character, out);
    }
    i += character.size();
  }
  return out;
}

std::string host_name_from_stored(std::string_view stored) {
  const std::string utf8 = cp932_to_utf8(stored);
  std::string out;
  out.reserve(utf8.size());
  char32_t cp = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = utf8_length(utf8, i, cp);
    if (n == 3 && is_carried(cp)) {
      out.push_back(static_cast<char>(0x80 + (cp - kCarryBase)));
    } else {
      out.append(utf8, i, n == 0 ? 1 : n);
    }
    i += n == 0 ? 1 : n;
  }
  return out;
}

bool name_lost_in_decoding(std::string_view stored) {
  return host_name_from_stored(stored).find(kReplacement) != std::string::npos;
}

}  // namespace platform
