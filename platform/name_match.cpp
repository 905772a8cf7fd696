/*
 * Compares names as sequences of code points, so that "?" stands for one character however many
 * bytes it takes. Both entry points decode UTF-8 first and fold case character by character while
 * comparing.
 */
#include "platform/name_match.h"

#include <string>

namespace platform {
namespace {

// Decodes UTF-8 leniently: a malformed byte stands for itself.
std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = n != 0 && i + n <= s.size();
    for (std::size_t k = 1; ok && k < n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      ok = (t & 0xC0) == 0x80;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (!ok) {
      // Only this byte is used up; decoding resumes at the next one.
      out.push_back(c);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

char32_t fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= U'\uFF21' && c <= U'\uFF3A') return c + 32;  // full-width Ａ-Ｚ
  return c;
}

bool match(std::u32string_view p, std::u32string_view n) {
  // Iterative glob with single backtrack point: linear in practice.
  std::size_t pi = 0, ni = 0, star = std::u32string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == U'?' || fold(p[pi]) == fold(n[ni]))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == U'*') {
      // The star first matches nothing; its place and the name's are kept for a retry.
      star = pi++;
      mark = ni;
    } else if (star != std::u32string_view::npos) {
      // A mismatch makes the last star take one more character: for "*bc" on "abbc" it grows to
      // "a", then to "ab", and "bc" matches the end.
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  // The name is used up, so the pattern matches only if nothing but stars was left of it.
  return pi == p.size();
}

}  // namespace

bool names_equal_nocase(std::string_view a, std::string_view b) {
  const std::u32string x = decode(a), y = decode(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (fold(x[i]) != fold(y[i])) return false;
  return true;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") pattern = "*";
  return match(decode(pattern), decode(name));
}

}  // namespace platform
